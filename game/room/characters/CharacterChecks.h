#pragma once
// streamer-lint's look at the character commands of a story (their
// CommandDef::checkInStory): each returns what is wrong, or "".
#include <string>

#include "game/senders/CharacterType.h"

namespace game {

class StoryData;

// The story must define a character of the type (Me: its main character).
std::string CheckCharacterDefined(const StoryData& story, CharacterType type);
// The animation (as authored; it plays normalised) must be a parameter of an
// animator the story installs on that type, or an id a room point serves
// (a walk with no clip).
std::string CheckAnimation(const StoryData& story, CharacterType type, const std::string& animation);
// Some room point must spawn under the id.
std::string CheckSpawnID(const std::string& spawnID);
// A character of the type must have the bone.
std::string CheckBone(const StoryData& story, CharacterType type, const std::string& boneID);

} // namespace game
