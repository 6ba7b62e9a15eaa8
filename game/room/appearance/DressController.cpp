/*
 * Puts an outfit on a figure by copying its cut flags and material colours into the figure's
 * fields. Trigger events find the changer prop and pass its key to ChangeDress, which looks the
 * outfit up in the clothe data. The isInDressChanger flag is set on entry and cleared on exit, so
 * the enter and exit events have to come in pairs.
 */
#include "game/room/appearance/DressController.h"

#include "engine/render/model/CharacterFigure.h"
#include "game/room/objects/DressChanger.h"

namespace game {

void ClotheMesh::Reflect(eng::Fields<ClotheMesh>& f) {
  f("longSleeves", &ClotheMesh::longSleeves)("skirt", &ClotheMesh::skirt)("cap", &ClotheMesh::cap);
}

void ClotheDef::Reflect(eng::Fields<ClotheDef>& f) {
  f("ID", &ClotheDef::ID)("clotheMesh", &ClotheDef::clotheMesh)("clotheMaterials", &ClotheDef::clotheMaterials);
}

ENG_REFLECT(ClotheData, eng::DataAsset) { f("clotheDefs", &ClotheData::clotheDefs); }

ENG_REFLECT(DressController, eng::Component) {
  f("clotheData", &DressController::clotheData)("mainClotheHolder", &DressController::mainClotheHolder)(
      "isInDressChanger", &DressController::isInDressChanger);
}

const ClotheDef* ClotheData::Find(const std::string& id) const {
  for (const auto& def : clotheDefs)
    if (def.ID == id) return &def;
  return nullptr;
}

eng::CharacterFigure* DressController::Holder() {
  // The figure found is kept in the field, so the search up the parents isn't repeated while it
  // lives.
  if (!mainClotheHolder) mainClotheHolder = GetComponentInParent<eng::CharacterFigure>();
  return mainClotheHolder.Get();
}

void DressController::ChangeDress(const std::string& id) {
  const ClotheDef* def = clotheData ? clotheData->Find(id) : nullptr;
  eng::CharacterFigure* figure = Holder();
  // Leaving before the first write keeps the old outfit whole and current_ unchanged.
  if (!def || !figure) return;
  figure->longSleeves = def->clotheMesh.longSleeves;
  figure->skirt = def->clotheMesh.skirt;
  figure->cap = def->clotheMesh.cap;
  // The order is that of clotheMaterials. With two materials, slots 0 and 1 are coloured and the
  // shoes and cap keep theirs; an unset material also leaves its slot alone, and a fifth is
  // ignored.
  eng::Color* slots[] = {&figure->shirtColor, &figure->pantsColor, &figure->shoeColor, &figure->capColor};
  for (std::size_t i = 0; i < def->clotheMaterials.size() && i < std::size(slots); ++i)
    if (const auto& material = def->clotheMaterials[i]) *slots[i] = material->baseColor;
  current_ = id;
}

void DressController::OnDressChangerEnter(const std::string& key) {
  if (isInDressChanger) return;
  ChangeDress(key);
  // Set even when the key named no outfit.
  isInDressChanger = true;
}

void DressController::OnDressChangerExit() { isInDressChanger = false; }

void DressController::OnTriggerEnter(eng::Collider& other) {
  // The search starts at the collider and goes up, so the collider may sit on a child of the prop.
  if (auto* changer = other.object().GetComponentInParent<DressChanger>()) OnDressChangerEnter(changer->key);
}

void DressController::OnTriggerExit(eng::Collider& other) {
  if (isInDressChanger && other.object().GetComponentInParent<DressChanger>()) OnDressChangerExit();
}

} // namespace game
