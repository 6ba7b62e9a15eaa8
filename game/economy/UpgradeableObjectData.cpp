/*
 * Answers which objects and sub-objects of a slot are owned, active, affordable or next on offer.
 * The lists hold the authored values, while progress sits in SaveService as flags under keys built
 * from the normalised ids. Queries read those flags afresh, so a change shows in the next query
 * without any cache to update. It is also why the methods that unlock or activate are const: they
 * write to the save, not to the record. Returned pointers lead into the lists and last only while
 * these are not resized.
 */
#include "game/economy/UpgradeableObjectData.h"

#include <algorithm>

#include "engine/core/StdCompat.h"
#include "game/core/ExtensionHelpers.h"
#include "game/core/Pelno.h"
#include "game/core/SaveService.h"
#include "game/economy/CurrencyService.h"

namespace game {

namespace {
constexpr const char* kObjectPrefix = "com.pelnogames.halvora.upgradeableobjects.";
constexpr const char* kSubObjectPrefix = "com.pelnogames.halvora.upgradeablesubobjects.";

// A missing service or key reads as false, so an object never saved counts as locked and inactive.
bool ReadFlag(const std::string& key) {
  auto* save = Pelno::GetService<SaveService>();
  return save && save->Get<bool>(key, false);
}

// Without a save service the write is silently dropped, and the flag keeps reading as false.
void WriteFlag(const std::string& key, bool value) {
  if (auto* save = Pelno::GetService<SaveService>()) save->Set<bool>(key, value);
}

// The objects not yet owned, ordered by price (stable: equal prices keep list order).
std::vector<const UpgradeableObject*> LockedByPrice(const std::vector<UpgradeableObject>& objects, bool ascending) {
  std::vector<const UpgradeableObject*> locked;
  for (const auto& o : objects)
    if (!o.IsUnlocked()) locked.push_back(&o);
  // Descending order has its own comparison because reversing the ascending result would flip
  // ties. With A at 300, B at 100 and C at 300 all locked, ascending gives B, A, C and descending
  // gives A, C, B; the paid offer is then B and the rewarded one A.
  std::stable_sort(locked.begin(), locked.end(), [ascending](const auto* a, const auto* b) {
    return ascending ? a->price < b->price : a->price > b->price;
  });
  return locked;
}
} // namespace

// ---- UpgradeableSubObject ----------------------------------------------------

void UpgradeableSubObject::Reflect(eng::Fields<UpgradeableSubObject>& f) {
  f("subObjectID", &UpgradeableSubObject::subObjectID);
}

// The key depends on the id, so changing an id in a way that survives normalisation leaves the
// saved progress behind under the old key.
std::string UpgradeableSubObject::SafeSaveKeyPrefix() const {
  return kSubObjectPrefix + ExtensionHelpers::NormalizeId(subObjectID);
}
bool UpgradeableSubObject::IsUnlocked() const { return ReadFlag(SafeSaveKeyPrefix() + ".isunlocked"); }
void UpgradeableSubObject::SetIsUnlocked(bool unlocked) const {
  WriteFlag(SafeSaveKeyPrefix() + ".isunlocked", unlocked);
}

// ---- UpgradeableObject -------------------------------------------------------

void UpgradeableObject::Reflect(eng::Fields<UpgradeableObject>& f) {
  f("objectID", &UpgradeableObject::objectID)("objectTemplate", &UpgradeableObject::objectTemplate)(
      "previewSprite", &UpgradeableObject::previewSprite)("price", &UpgradeableObject::price)(
      "upgradeableSubObjects", &UpgradeableObject::upgradeableSubObjects);
}

// Ids that normalise to the same text share their flags. The separate prefix keeps an object apart
// from a sub-object with the same id.
std::string UpgradeableObject::SafeSaveKeyPrefix() const {
  return kObjectPrefix + ExtensionHelpers::NormalizeId(objectID);
}
bool UpgradeableObject::IsUnlocked() const { return ReadFlag(SafeSaveKeyPrefix() + ".isunlocked"); }
void UpgradeableObject::SetIsUnlocked(bool unlocked) const { WriteFlag(SafeSaveKeyPrefix() + ".isunlocked", unlocked); }
bool UpgradeableObject::IsActive() const { return ReadFlag(SafeSaveKeyPrefix() + ".isactive"); }
void UpgradeableObject::SetIsActive(bool active) const { WriteFlag(SafeSaveKeyPrefix() + ".isactive", active); }

// Concerns this object's parts, not the slot's other objects; an object without parts has nothing
// to upgrade.
bool UpgradeableObject::CanUpgrade() const {
  return std::ranges::any_of(upgradeableSubObjects, [](const auto& s) { return !s.IsUnlocked(); });
}

// A balance equal to the price is enough. Without the service or the currency nothing is
// affordable, not even at price 0.
bool UpgradeableObject::CanAfford() const {
  auto* currencies = Pelno::GetService<CurrencyService>();
  PelnoCurrency* currency = currencies ? currencies->GetCurrency(0) : nullptr;
  return currency && currency->Currency() >= price;
}

const UpgradeableSubObject* UpgradeableObject::GetSubObjectByID(const std::string& subObjectID) const {
  for (const auto& s : upgradeableSubObjects)
    if (s.subObjectID == subObjectID) return &s;
  return nullptr;
}

// List order is the unlock order, and a gap is filled first: with the first and third parts
// unlocked, the second is next.
const UpgradeableSubObject* UpgradeableObject::GetNextSubObjectToUnlock() const {
  for (const auto& s : upgradeableSubObjects)
    if (!s.IsUnlocked()) return &s;
  return nullptr;
}

// ---- UpgradeableObjectData ---------------------------------------------------

ENG_REFLECT(UpgradeableObjectData, eng::DataAsset) {
  f("dataId", &UpgradeableObjectData::dataId)("upgradeableObjects", &UpgradeableObjectData::upgradeableObjects);
}

// If several objects carry the active flag, the first in the list wins.
const UpgradeableObject* UpgradeableObjectData::GetActiveObject() const {
  for (const auto& o : upgradeableObjects)
    if (o.IsActive()) return &o;
  return nullptr;
}

const UpgradeableObject* UpgradeableObjectData::GetFirstUnlockedObject() const {
  for (const auto& o : upgradeableObjects)
    if (o.IsUnlocked()) return &o;
  return nullptr;
}

const UpgradeableObject* UpgradeableObjectData::GetFirstObject() const {
  return upgradeableObjects.empty() ? nullptr : &upgradeableObjects.front();
}

// Falls back from active to owned to merely listed, so the result is null only for an empty list
// and may be an object the player does not own.
const UpgradeableObject* UpgradeableObjectData::GetActiveOrFirstAvailableObject() const {
  if (const auto* active = GetActiveObject()) return active;
  if (const auto* unlocked = GetFirstUnlockedObject()) return unlocked;
  return GetFirstObject();
}

const eng::TemplateAsset* UpgradeableObjectData::GetActiveObjectTemplate() const {
  const auto* active = GetActiveObject();
  return active ? active->objectTemplate.get() : nullptr;
}

// Of several objects with the same id, only the first can be reached.
const UpgradeableObject* UpgradeableObjectData::GetObjectByID(const std::string& objectID) const {
  for (const auto& o : upgradeableObjects)
    if (o.objectID == objectID) return &o;
  return nullptr;
}

const UpgradeableObject* UpgradeableObjectData::GetObjectForCurrencyUpgrade() const {
  auto locked = LockedByPrice(upgradeableObjects, true);
  return locked.empty() ? nullptr : locked.front();
}

const UpgradeableObject* UpgradeableObjectData::GetObjectForRewardedUpgrade() const {
  auto locked = LockedByPrice(upgradeableObjects, false);
  return locked.empty() ? nullptr : locked.front();
}

// Counts whole objects, not their parts, and ignores prices. An empty list gives false, so
// IsMaxedOut is then true.
bool UpgradeableObjectData::CanUpgrade() const {
  return std::ranges::any_of(upgradeableObjects, [](const auto& o) { return !o.IsUnlocked(); });
}

bool UpgradeableObjectData::HasOnlyOneUpgradeLeft() const {
  return std::ranges::count_if(upgradeableObjects, [](const auto& o) { return !o.IsUnlocked(); }) == 1;
}

bool UpgradeableObjectData::HasUnlockedObject() const { return GetFirstUnlockedObject() != nullptr; }

// Does not make the object active; that takes SetActiveObjectByID. An unknown id changes nothing.
void UpgradeableObjectData::UnlockObjectByID(const std::string& objectID) const {
  if (const auto* o = GetObjectByID(objectID)) o->Unlock();
}

void UpgradeableObjectData::SetActiveObjectByID(const std::string& objectID) const {
  // Clearing must come first: done afterwards, it would wipe the flag just set.
  for (const auto& o : upgradeableObjects) o.SetActive(false);
  if (const auto* o = GetObjectByID(objectID)) o->SetActive(true);
}

// With a base of 100 and a step of 50, three objects get 100, 150 and 200. Owned objects are
// repriced too, as the position in the list alone decides.
void UpgradeableObjectData::SetPrices(int basePrice, int additionalPrice) {
  float price = static_cast<float>(basePrice);
  for (auto& o : upgradeableObjects) {
    o.price = price;
    price += static_cast<float>(additionalPrice);
  }
}

void UpgradeableObjectData::FillBlankIds() {
  // An id made only of whitespace counts as blank; other ids are left alone, which keeps their
  // save keys. Objects without a template are skipped. A root without a "name" passes an empty
  // string to NormalizeId.
  for (auto& o : upgradeableObjects)
    if (ExtensionHelpers::RemoveAllWhiteSpaces(o.objectID).empty() && o.objectTemplate)
      o.objectID = ExtensionHelpers::NormalizeId(o.objectTemplate->root.value("name", std::string()));
}

} // namespace game
