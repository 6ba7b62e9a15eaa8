#pragma once
// A room fixture that reacts to an animation (a door, a window), found by
// one of its reference ids. It registers with the InteractableObjectService
// while enabled. Interact starts the reaction as a routine on the fixture
// and returns at once with its handle.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/routine/Routine.h"

namespace game {

class InteractableObjectHandler : public eng::Component {
public:
  ENG_TYPE(InteractableObjectHandler)

  std::vector<std::string> referenceIds; ///< ids (animation ids) it answers to, compared exactly
  const std::vector<std::string>& ReferenceIDs() const { return referenceIds; }

  // preDelay: seconds before the reaction starts. [>= 0]
  virtual eng::RoutineHandle Interact(const std::string& animID, float preDelay = 0);
  virtual eng::Routine CRInteract(std::string animID, float preDelay) = 0;

  void OnEnable() override;
  void OnDisable() override;
};

} // namespace game
