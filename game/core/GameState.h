#pragma once
// Where the player is: the home screen, a running story, the room upgrade
// screens, or just after a story ended. Stored as int.
#include "engine/core/EnumNames.h"

namespace game {

enum class GameState {
  Ready = 0,             ///< home screen, no story running
  Playing = 1,           ///< a story (stream) is running
  Paused = 2,            ///< the running story is paused
  Won = 3,               ///< the story ended in a win
  Failed = 4,            ///< the story ended in a fail
  Skipped = 5,           ///< the story was skipped
  CharacterSelected = 6, ///< character chosen (no flow of the game enters it)
  RoomUpgrade = 7,       ///< room-upgrade overview
  ObjectUpgrade = 8,     ///< upgrading one room object
};

} // namespace game

ENG_ENUM_NAMES(game::GameState,
               {{game::GameState::Ready, "Ready"},
                {game::GameState::Playing, "Playing"},
                {game::GameState::Paused, "Paused"},
                {game::GameState::Won, "Won"},
                {game::GameState::Failed, "Failed"},
                {game::GameState::Skipped, "Skipped"},
                {game::GameState::CharacterSelected, "CharacterSelected"},
                {game::GameState::RoomUpgrade, "RoomUpgrade"},
                {game::GameState::ObjectUpgrade, "ObjectUpgrade"}});
