/*
 * Finds a character's bones by id in a reflected list, searched in list order, so the first of two
 * records with equal ids wins.
 */
#include "game/room/characters/ObjectData.h"

namespace game {

void BoneDefination::Reflect(eng::Fields<BoneDefination>& f) {
  f("id", &BoneDefination::id)("bone", &BoneDefination::bone);
}

ENG_REFLECT(ObjectData, eng::Component) { f("boneDefinations", &ObjectData::boneDefinations); }

// A matching record with an empty bone reference ends the search too and gives null.
eng::SceneObject* ObjectData::GetObjectById(const std::string& id) const {
  for (const BoneDefination& definition : boneDefinations)
    if (definition.id == id) return definition.bone.Get();
  return nullptr;
}

} // namespace game
