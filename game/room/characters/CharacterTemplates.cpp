/*
 * Reads character templates as JSON, tolerating malformed entries by skipping them. The type is
 * looked for on the root object alone, whereas bone ids are gathered from the whole tree of
 * children.
 */
#include "game/room/characters/CharacterTemplates.h"

#include "game/room/characters/BaseCharacterHandler.h"

namespace game {

std::optional<CharacterType> TemplateCharacterType(const eng::TemplateAsset& character) {
  for (const eng::Json& component : character.root.value("components", eng::Json::array())) {
    if (!component.is_object()) continue;
    const eng::TypeInfo* info = eng::TypeRegistry::Get().Find(component.value("type", ""));
    // Accepts classes derived from the base handler too; the first such component decides, even if
    // its type string cannot be parsed.
    if (!info || !info->IsA(BaseCharacterHandler::kTypeName)) continue;
    const eng::Json type = component.value("characterType", eng::Json());
    if (type.is_string()) return eng::EnumNames<CharacterType>::Parse(type.get<std::string>());
    if (type.is_number_integer()) return static_cast<CharacterType>(type.get<int>());
    // A type neither string nor integer, or absent, gets the default a fresh handler has.
    return BaseCharacterHandler().characterType; // the handler's default
  }
  return std::nullopt;
}

namespace {

// Appends an object's own bones before its children's; duplicates are kept.
void CollectBones(const eng::Json& object, std::vector<std::string>& out) {
  if (!object.is_object()) return;
  for (const eng::Json& component : object.value("components", eng::Json::array()))
    if (component.is_object() && component.value("type", "") == "ObjectData")
      for (const eng::Json& bone : component.value("boneDefinations", eng::Json::array()))
        if (bone.is_object() && bone.value("id", eng::Json()).is_string()) out.push_back(bone["id"].get<std::string>());
  for (const eng::Json& child : object.value("children", eng::Json::array())) CollectBones(child, out);
}

} // namespace

std::vector<std::string> TemplateBoneIds(const eng::TemplateAsset& character) {
  std::vector<std::string> ids;
  CollectBones(character.root, ids);
  return ids;
}

} // namespace game
