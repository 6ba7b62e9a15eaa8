#pragma once
// A prop the story shows and hides by key: the base of every prop template.
//
// An ObjectHandler copies the template, sets its key and calls Init; a
// removal by key lowers destroyIndex and, on the removal that brings it to
// 0, calls Destroy. `duration` is how long callers wait after either (each
// kind sets it in Init and may change it in Destroy). A character's
// ObjectTaker can pick a prop up and put it down; OnObjectTaken tells the
// handler that spawned it to let it go.
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/routine/Routine.h"

namespace game {

class BaseObject : public eng::Component {
public:
  ENG_TYPE(BaseObject)

  eng::Event<std::string> OnObjectTaken; ///< raised with the key when a taker picks the prop up
  int destroyIndex = 1;                  ///< removals by key the prop takes to go [>= 1]
  std::string key;                       ///< the key it was added under

  virtual void Init() = 0;
  virtual void Destroy() = 0;

  void SetKey(std::string value) { key = std::move(value); }
  // Re-parents the prop to `parent` keeping its world pose; setPos 0 then
  // snaps it to the local offset it had under its old parent.
  void TakeObject(eng::SceneObject& parent, int setPos);
  // Detaches to the scene root, world pose kept.
  void ReleaseObject();
  void MinusIndex() { --destroyIndex; }
  float GetTweenDuration() const { return duration; }

protected:
  // The kinds' shared moves: pop in (scale 0, after `delay` seconds 1) and
  // scale out with a tween before the object goes.
  void PopIn(float delay);
  void ScaleOutAndDestroy(float seconds);

  float duration = 0; ///< seconds callers wait after Init or Destroy [>= 0]
  glm::vec3 initialLocalPos{0};
  glm::quat initialLocalRot{1, 0, 0, 0};

private:
  eng::Routine CRPopIn(float delay);
};

} // namespace game
