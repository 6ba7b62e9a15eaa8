#pragma once
// A behaviour attached to a scene object.
//
// Hooks, each empty by default, run in this order over a component's life:
//   OnCreate      once, when the component first exists on an active object
//   OnEnable      each time it becomes enabled on an active object
//   OnStart       once, before its first OnUpdate (in the frame after it was enabled)
//   OnUpdate / OnLateUpdate   every frame while enabled on an active object
//                 (a component that keeps the empty default of either is
//                 dropped from that frame step the first time it runs: an
//                 override never calls Component's own OnUpdate/OnLateUpdate)
//   OnDisable     each time it stops being enabled or its object deactivates
//   OnDestroy     once, when destroyed (only if OnCreate ran)
//   OnApplicationPause(bool), OnApplicationQuit   broadcast by the platform
// Routines started by a component stop when it is destroyed or its object
// deactivates (not when only the component is disabled). Connections made
// through Listen are cut when it is destroyed.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace eng {

class SceneObject;
class Transform;
class Scene;

class Component;
std::uint32_t UiRolesOf(const Component& c);

class Component : public Object {
public:
  Component() = default;
  ~Component() override;

  SceneObject& object() const { return *owner_; }
  Transform& transform() const;
  Scene* scene() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return live_; }
  bool started() const { return started_; }

  // The registered type name (reflection); "Component" when unregistered.
  virtual const char* TypeName() const { return "Component"; }

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;

  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle) { handle.Stop(); }
  void StopAllRoutines();

  // Subscribes for the component's lifetime.
  template <class... A, class F> void Listen(Event<A...>& event, F&& handler) {
    connections_.push_back(event.Subscribe(std::forward<F>(handler)));
  }
  void Track(Connection connection) { connections_.push_back(std::move(connection)); }

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnUpdate() { emptyHooks_ |= kEmptyUpdate; }
  virtual void OnLateUpdate() { emptyHooks_ |= kEmptyLateUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

private:
  friend class SceneObject;
  friend class Engine;
  friend class Scheduler;
  friend std::uint32_t UiRolesOf(const Component& c); // engine/ui/UiRoles.h

  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;   // OnCreate ran
  bool started_ = false;   // OnStart ran
  bool live_ = false;      // OnEnable ran without a matching OnDisable
  bool destroyed_ = false; // destruction begun
  // The empty default hooks seen so far: the frame no longer calls them.
  static constexpr std::uint8_t kEmptyUpdate = 1, kEmptyLateUpdate = 2;
  std::uint8_t emptyHooks_ = 0;
  std::int32_t updateIndex_ = -1;     // place in the engine's OnUpdate list
  std::int32_t lateUpdateIndex_ = -1; // place in its OnLateUpdate list
  std::uint32_t routineHead_ = 0;
  mutable std::uint32_t uiRoles_ = 0; // what it is to the UI walk, once asked (UiRoles.h)
  std::vector<Connection> connections_;
};

} // namespace eng

#include "engine/core/SceneObject.h"

namespace eng {
template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }
} // namespace eng
