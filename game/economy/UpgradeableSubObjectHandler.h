#pragma once
// One part of an object instance in the room (Init shrinks it away until
// its group shows). Unlock saves the part as unlocked and grows it back to
// its scale over 0.2 s; Remove shrinks it away over 0.25 s and switches it off.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"

namespace game {

struct UpgradeableSubObject;

class UpgradeableSubObjectHandler : public eng::Component {
public:
  ENG_TYPE(UpgradeableSubObjectHandler)

  const UpgradeableSubObject* upgradeableSubObject = nullptr; // the record; null when the object has no such part
  glm::vec3 defaultScale{1};

  void Init(const UpgradeableSubObject* record);
  void SetActive(bool active) { object().SetActive(active); }
  void SetDefaultScale() { transform().localScale = defaultScale; }
  eng::RoutineHandle Unlock();
  eng::Tween Remove(bool isInstant);

private:
  eng::Routine CRUnlock(bool isInstant);
};

} // namespace game
