#pragma once
// The root of an object template: what stands in a slot. Init(record) sets
// up its parts: each group of a part already unlocked shows (in place of
// the groups standing for that part before), every other part's group
// stays hidden; then the tweener, if any, takes its "away" state.
//
// UnlockSubObject unlocks the next locked part: per set of its group, the
// set's camera frames it, the old parts seen by the same camera shrink
// away, the new part grows in; the cameras switch off 0.25 s after the last.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/economy/SubObjectGroup.h"

namespace game {

struct UpgradeableObject;
class UpgradeableObjectTweenerBase;

class UpgradeableObjectHandler : public eng::Component {
public:
  ENG_TYPE(UpgradeableObjectHandler)

  std::string objectID; ///< The object this template shows (the slot's default object).
  eng::Ref<eng::SceneObject> visualRoot;
  std::vector<SubObjectGroup> subObjectGroupsToUnlock; ///< Groups that show once their part is unlocked.
  std::vector<SubObjectGroup> subObjectGroupsUnlocked; ///< Groups shown in place of their part (the look before).
  glm::vec3 defaultScale{1};                           ///< The scale SetDefaultScale restores.

  eng::SceneObject* VisualRoot() const { return visualRoot.Get(); }
  const std::string& ObjectID() const { return objectID; }
  const UpgradeableObject* GetUpgradeableObject() const { return upgradeableObject; }
  UpgradeableObjectTweenerBase* Tweener() const { return upgradeableObjectTweener.Get(); }

  void Init(const UpgradeableObject* record);
  eng::RoutineHandle SetDefaultScale(bool isInstant);
  void DestroySelf();
  // The tweener's tween; none (an inactive handle) without a tweener.
  eng::Tween Appear(float duration);
  eng::Tween Disappear(float duration);
  eng::RoutineHandle UnlockSubObject();
  bool CanUpgrade() const;

private:
  eng::Routine CRUnlockSubObject();
  eng::Routine CRScaleTo(glm::vec3 scale);

  const UpgradeableObject* upgradeableObject = nullptr;
  eng::Ref<UpgradeableObjectTweenerBase> upgradeableObjectTweener;
  std::vector<eng::Ref<eng::VirtualCamera>> openedCameras;
};

} // namespace game
