/*
 * Shows an object with the parts its save flags call for, and plays the sequence that unlocks the
 * next part. Init links each part to its record and shrinks it to zero, then shows the groups
 * already unlocked. Unlocking is a routine that moves from set to set, waiting for the camera, the
 * old part's exit and the new part's entry in turn. The new part itself saves the unlock when its
 * turn comes. Init must run before the rest, because it supplies the record and the tweener they
 * use.
 */
#include "game/economy/UpgradeableObjectHandler.h"

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "game/economy/UpgradeCameras.h"
#include "game/economy/UpgradeableObject.h"
#include "game/economy/UpgradeableObjectTweenerBase.h"

namespace game {

void SubObjectGroup::SubObjectSet::Reflect(eng::Fields<SubObjectSet>& f) {
  f("virtualCamera", &SubObjectSet::virtualCamera)("subObjectHandler", &SubObjectSet::subObjectHandler);
}
void SubObjectGroup::Reflect(eng::Fields<SubObjectGroup>& f) {
  f("subObjectID", &SubObjectGroup::subObjectID)("subObjectSets", &SubObjectGroup::subObjectSets);
}

ENG_REFLECT(UpgradeableObjectHandler, eng::Component) {
  f("objectID", &UpgradeableObjectHandler::objectID)("visualRoot", &UpgradeableObjectHandler::visualRoot)(
      "subObjectGroupsToUnlock", &UpgradeableObjectHandler::subObjectGroupsToUnlock)(
      "subObjectGroupsUnlocked", &UpgradeableObjectHandler::subObjectGroupsUnlocked)(
      "defaultScale", &UpgradeableObjectHandler::defaultScale);
}

ENG_REFLECT(UpgradeableSubObjectHandler, eng::Component) {}

// ---- parts -------------------------------------------------------------------

namespace {
void SetSetsActive(const SubObjectGroup& group, bool active) {
  for (const auto& set : group.subObjectSets)
    if (auto* part = set.SubObjectHandler()) part->SetActive(active);
}
} // namespace

// Stores the authored scale before zeroing it, so that CRUnlock has a size to grow to. It must run
// once per part: a second call would store 0 as the default.
void UpgradeableSubObjectHandler::Init(const UpgradeableSubObject* record) {
  upgradeableSubObject = record;
  defaultScale = transform().localScale;
  transform().localScale = glm::vec3(0);
}

eng::RoutineHandle UpgradeableSubObjectHandler::Unlock() {
  if (upgradeableSubObject) upgradeableSubObject->Unlock();
  // CRUnlock(false) animates only the scale, so the part has to be switched on here or it would
  // grow unseen.
  object().SetActive(true);
  return StartRoutine(CRUnlock(false));
}

eng::Routine UpgradeableSubObjectHandler::CRUnlock(bool isInstant) {
  co_await eng::EndOfFrame();
  if (isInstant) {
    object().SetActive(true);
    co_return;
  }
  // Stops tweens already running on this part, so that none competes with the grow over its scale.
  eng::Tweens::KillTarget(&object());
  co_await eng::Tweens::Scale(transform(), defaultScale, 0.2f).SetEase(eng::Ease::OutBack);
}

eng::Tween UpgradeableSubObjectHandler::Remove(bool isInstant) {
  // The callback tests this reference, since the part may be gone by the time the tween ends.
  eng::Ref<eng::SceneObject> part(&object());
  return eng::Tweens::Scale(transform(), 0, isInstant ? 0.0f : 0.25f).SetEase(eng::Ease::InBack).OnComplete([part] {
    if (part) part->SetActive(false);
  });
}

// ---- the object ----------------------------------------------------------------

void UpgradeableObjectHandler::Init(const UpgradeableObject* record) {
  upgradeableObject = record;
  // Every part is set up before any group is shown. A group whose id matches no sub-object gives
  // its parts a null record, and the next pass leaves them hidden.
  for (const auto& group : subObjectGroupsToUnlock)
    for (const auto& set : group.subObjectSets)
      if (auto* part = set.SubObjectHandler())
        part->Init(record ? record->GetSubObjectByID(group.subObjectID) : nullptr);
  for (const auto& group : subObjectGroupsToUnlock) {
    SetSetsActive(group, false);
    const UpgradeableSubObject* sub = record ? record->GetSubObjectByID(group.subObjectID) : nullptr;
    if (!sub || !sub->IsUnlocked()) continue;
    for (const auto& shown : subObjectGroupsUnlocked)
      if (shown.subObjectID == group.subObjectID) SetSetsActive(shown, false);
    // Added after the older groups are hidden, so if a later group has the same id, it hides this
    // one in turn and the last one shows.
    subObjectGroupsUnlocked.push_back(group);
    for (const auto& set : group.subObjectSets)
      if (auto* part = set.SubObjectHandler()) {
        part->SetActive(true);
        // Part Init left the scale at 0, so switching the part on would not be enough to make it
        // visible.
        part->SetDefaultScale();
      }
  }
  upgradeableObjectTweener = GetComponent<UpgradeableObjectTweenerBase>();
  if (upgradeableObjectTweener) upgradeableObjectTweener->Init();
}

// The instant path starts no routine and returns an empty handle; the other one grows over 0.2 s
// with a slight overshoot.
eng::RoutineHandle UpgradeableObjectHandler::SetDefaultScale(bool isInstant) {
  if (isInstant) {
    transform().localScale = defaultScale;
    return {};
  }
  return StartRoutine(CRScaleTo(defaultScale));
}

eng::Routine UpgradeableObjectHandler::CRScaleTo(glm::vec3 scale) {
  co_await eng::Tweens::Scale(transform(), scale, 0.2f).SetEase(eng::Ease::OutBack);
}

void UpgradeableObjectHandler::DestroySelf() { eng::Destroy(&object()); }

eng::Tween UpgradeableObjectHandler::Appear(float duration) {
  return upgradeableObjectTweener ? upgradeableObjectTweener->Appear(duration) : eng::Tween();
}

eng::Tween UpgradeableObjectHandler::Disappear(float duration) {
  return upgradeableObjectTweener ? upgradeableObjectTweener->Disappear(duration) : eng::Tween();
}

bool UpgradeableObjectHandler::CanUpgrade() const { return upgradeableObject && upgradeableObject->CanUpgrade(); }

eng::RoutineHandle UpgradeableObjectHandler::UnlockSubObject() { return StartRoutine(CRUnlockSubObject()); }

// With no locked part left, or no group for the next one, it ends before touching cameras or the
// save.
eng::Routine UpgradeableObjectHandler::CRUnlockSubObject() {
  co_await eng::EndOfFrame();
  const UpgradeableSubObject* target = upgradeableObject ? upgradeableObject->GetNextSubObjectToUnlock() : nullptr;
  if (!target) co_return;
  const SubObjectGroup* groupToUnlock = nullptr;
  for (const auto& group : subObjectGroupsToUnlock)
    if (group.subObjectID == target->subObjectID) {
      groupToUnlock = &group;
      break;
    }
  if (!groupToUnlock) co_return;
  const SubObjectGroup unlocking = *groupToUnlock; // the lists may grow meanwhile
  // Collects the groups that stand for the same part now; they leave set by set below, not all at
  // once.
  std::vector<SubObjectGroup> groupsToRemove;
  for (const auto& group : subObjectGroupsUnlocked)
    if (group.subObjectID == target->subObjectID) groupsToRemove.push_back(group);

  for (const auto& set : unlocking.subObjectSets) {
    if (auto* camera = set.VirtualCamera()) {
      // Cameras stay on until the whole group is done, so the view can pass from one set to the
      // next without returning to the room in between.
      UpgradeCameras::SetCameraEnabled(camera, true);
      openedCameras.emplace_back(camera);
    }
    // Gives the camera switch the rest of the frame to take effect before the blend is tested;
    // then come the blend and a 0.3 s pause.
    co_await eng::EndOfFrame();
    co_await eng::WaitWhile([] { return UpgradeCameras::IsBlending(); });
    co_await eng::WaitSeconds(0.3);
    // Old parts leave one after another, 0.25 s each. Sets without a camera match each other too,
    // as both sides compare as null.
    for (const auto& group : groupsToRemove)
      for (const auto& old : group.subObjectSets)
        if (old.virtualCamera.Get() == set.virtualCamera.Get())
          if (auto* part = old.SubObjectHandler()) co_await part->Remove(false);
    // The unlock is saved here, so a sequence stopped before the first new part leaves the
    // sub-object locked.
    if (auto* part = set.SubObjectHandler()) co_await part->Unlock();
  }
  // For one set with one old part the fixed times add up to 0.3 + 0.25 + 0.2 + 0.25 = 1 s, besides
  // blends and frame waits.
  co_await eng::WaitSeconds(0.25);
  for (auto& camera : openedCameras) UpgradeCameras::SetCameraEnabled(camera.Get(), false);
  openedCameras.clear();
  // Holds the routine until the view has blended back, so whoever waits on its handle continues
  // with the camera at rest.
  co_await eng::EndOfFrame();
  co_await eng::WaitWhile([] { return UpgradeCameras::IsBlending(); });
}

} // namespace game
