#pragma once
// Who a character or a message sender is. Story commands pass it as an
// integer character index, story files may also spell the name.
#include "engine/core/EnumNames.h"

namespace game {

enum class CharacterType : int {
  Me = 0, // the player's character; always the main character
  Dad = 1,
  Mom = 2,
  Brother = 3,
  Sister = 4,
  Dog = 5,
  Cat = 6,
  Random = 7, // a made-up viewer, drawn anew each time
  News = 8,   // shows no sender
  None = 9,   // shows no sender; the default of story events
  Other = 10,
  Coruier = 11,
  Intruder = 12,
  Followers = 13,
  SpecialFollower = 14,
  Riri = 15,
};

} // namespace game

ENG_ENUM_NAMES(game::CharacterType,
               {{game::CharacterType::Me, "Me"},
                {game::CharacterType::Dad, "Dad"},
                {game::CharacterType::Mom, "Mom"},
                {game::CharacterType::Brother, "Brother"},
                {game::CharacterType::Sister, "Sister"},
                {game::CharacterType::Dog, "Dog"},
                {game::CharacterType::Cat, "Cat"},
                {game::CharacterType::Random, "Random"},
                {game::CharacterType::News, "News"},
                {game::CharacterType::None, "None"},
                {game::CharacterType::Other, "Other"},
                {game::CharacterType::Coruier, "Coruier"},
                {game::CharacterType::Intruder, "Intruder"},
                {game::CharacterType::Followers, "Followers"},
                {game::CharacterType::SpecialFollower, "SpecialFollower"},
                {game::CharacterType::Riri, "Riri"}});
