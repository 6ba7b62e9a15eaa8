/*
 * Checks the ids a story uses against its character definitions and the room vocabulary, and
 * explains a mismatch in words. DefinitionsOf narrows the story to the definitions of one type,
 * and the animation and bone checks search those. They return an empty string on success, and
 * report a missing character first, since nothing else can be checked without one.
 */
#include "game/room/characters/CharacterChecks.h"

#include <algorithm>
#include <vector>

#include "game/room/RoomVocabulary.h"
#include "game/room/characters/CharacterService.h"
#include "game/room/characters/CharacterTemplates.h"
#include "game/story/StoryData.h"

namespace game {
namespace {

// A value without an enum name is shown as its number, so the message still identifies it.
std::string TypeName(CharacterType type) {
  const char* name = eng::EnumNames<CharacterType>::Name(type);
  return name ? name : std::to_string(static_cast<int>(type));
}

// The definitions that give the type: the main one (both looks) for Me.
std::vector<const CharacterDefinition*> DefinitionsOf(const StoryData& story, CharacterType type) {
  // The pointers refer into the story, so they must not outlive it. Definitions without a
  // Character are left out, which lets TemplatesOf dereference it untested.
  std::vector<const CharacterDefinition*> out;
  if (type == CharacterType::Me) {
    if (story.MainCharacterDefination().Character) out.push_back(&story.MainCharacterDefination());
    return out;
  }
  for (const CharacterDefinition& definition : story.OtherCharacterDefinations())
    if (definition.Character && TemplateCharacterType(*definition.Character) == type) out.push_back(&definition);
  return out;
}

std::vector<const eng::TemplateAsset*> TemplatesOf(const CharacterDefinition& definition) {
  std::vector<const eng::TemplateAsset*> out{definition.Character.get()};
  if (definition.AlternateCharacter) out.push_back(definition.AlternateCharacter.get());
  return out;
}

} // namespace

std::string CheckCharacterDefined(const StoryData& story, CharacterType type) {
  if (!DefinitionsOf(story, type).empty()) return "";
  return type == CharacterType::Me
      ? "the story defines no main character (mainCharacterDefination)"
      : "the story defines no character of type " + TypeName(type) + " (otherCharacterDefinations)";
}

std::string CheckAnimation(const StoryData& story, CharacterType type, const std::string& animation) {
  const auto definitions = DefinitionsOf(story, type);
  if (definitions.empty()) return CheckCharacterDefined(story, type);
  const std::string id = CharacterService::NormalizeAnimationId(animation);
  // One matching definition is enough, even if others of the same type lack the parameter.
  for (const CharacterDefinition* definition : definitions)
    if (definition->Animator && definition->Animator->FindParameter(id) >= 0) return "";
  // A point serving the id is enough without an animator parameter, because the handler then walks
  // there and skips the trigger.
  if (RoomVocabulary::Shipped().pointIds.count(id)) return "";
  return "no animator of character type " + TypeName(type) + " has the animation '" + id + "'" +
      (id == animation ? "" : " (from '" + animation + "')") + ", and no room point serves it";
}

std::string CheckSpawnID(const std::string& spawnID) {
  return RoomVocabulary::Shipped().Unknown(RoomIdKind::SpawnId, spawnID);
}

// Passes as soon as one template has the bone, alternate looks included.
std::string CheckBone(const StoryData& story, CharacterType type, const std::string& boneID) {
  const auto definitions = DefinitionsOf(story, type);
  if (definitions.empty()) return CheckCharacterDefined(story, type);
  for (const CharacterDefinition* definition : definitions)
    for (const eng::TemplateAsset* character : TemplatesOf(*definition)) {
      const auto bones = TemplateBoneIds(*character);
      if (std::find(bones.begin(), bones.end(), boneID) != bones.end()) return "";
    }
  return "character type " + TypeName(type) + " has no bone '" + boneID + "'";
}

} // namespace game
