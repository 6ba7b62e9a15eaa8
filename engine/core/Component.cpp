/*
 * Switches a component on and off, starts and stops its routines, and answers lookups through its
 * owner. The live flag pairs each OnEnable with one OnDisable, whatever the enabled flag does
 * while the object is inactive.
 */
#include "engine/core/Component.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/HookGuard.h"
#include "engine/core/Log.h"

namespace eng {

Component::~Component() {
  for (auto& c : connections_) c.Disconnect();
}

Transform& Component::transform() const { return owner_->transform(); }
Scene* Component::scene() const { return owner_->scene(); }
const std::string& Component::name() const { return owner_->name; }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Engine* engine = Engine::TryCurrent();
  if (!enabled && live_) {
    // Changed before the hook runs, so a hook that calls SetEnabled again finds the new state.
    live_ = false;
    if (engine) engine->UnregisterLive(this);
    detail::GuardedHook(*this, "OnDisable", [this] { OnDisable(); });
  } else if (enabled && !live_ && created_ && !destroyed_ && owner_->activeInHierarchy()) {
    live_ = true;
    if (engine) engine->RegisterLive(this);
    detail::GuardedHook(*this, "OnEnable", [this] { OnEnable(); });
    // OnStart runs once, so a component that has already started is not queued again.
    if (!started_ && engine) engine->QueueStart(this);
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (destroyed_ || !owner_->activeInHierarchy()) {
    Log::Error(fmt::format("Routine could not be started: '{}' is inactive or destroyed", owner_->name));
    return {};
  }
  return Engine::Current().scheduler().Start(std::move(routine), this);
}

void Component::StopAllRoutines() { Engine::Current().scheduler().StopOwned(this); }

} // namespace eng
