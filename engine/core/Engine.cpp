#include "engine/core/Engine.h"

#include <fmt/format.h>
#include <algorithm>
#include <atomic>
#include <exception>
#include <utility>

#include "engine/core/HookGuard.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {
namespace {
Engine* current = nullptr;

} // namespace

Engine::Activation::Activation(Engine* engine) : saved_(std::exchange(current, engine)) {}
Engine::Activation::~Activation() { current = saved_; }

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      assets_(std::make_unique<Assets>(config_.contentRoot)),
      scenes_(std::make_unique<SceneManager>(*this)),
      previous_(current) {
  current = this;
}

Engine::~Engine() {
  Engine* const outer = current == this ? previous_ : current;
  // An engine made after this one and still alive falls back past it.
  for (Engine* e = outer; e; e = e->previous_)
    if (e->previous_ == this) e->previous_ = previous_;
  current = this; // components that die below still reach their own engine
  quitting_ = true;
  scenes_->DestroyAll();
  RunDestroys();
  scheduler_.StopAll();
  while (!moduleOrder_.empty()) {
    const std::size_t slot = moduleOrder_.back();
    moduleOrder_.pop_back();
    std::shared_ptr<void> module = std::move(modules_[slot]); // gone from lookups before it dies
    module.reset();
  }
  scheduler_.StopAll(); // whatever still waits dies while this engine is current
  current = outer;
}

Engine& Engine::Current() {
  if (!current) {
    Log::Error("No engine exists: create an eng::Engine first");
    std::terminate();
  }
  return *current;
}

Engine* Engine::TryCurrent() { return current; }

std::size_t Engine::NextModuleSlot() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

void Engine::Frame(float unscaledDelta) {
  Activation active(this);
  RunHooks(Phase::Input);        // 1
  clock_.Advance(unscaledDelta); // 2
  RunHooks(Phase::Fixed);
  RunStarts();             // 3
  RunUpdates(false);       // 4
  scheduler_.RunDue();     // 5
  RunHooks(Phase::Tweens); // 6
  RunUpdates(true);        // 7
  RunHooks(Phase::Late);
  scenes_->Step();         // 8
  RunHooks(Phase::Render); // 9
  ++renderedFrames_;
  scheduler_.RunEndOfFrame(); // 10
  RunHooks(Phase::EndOfFrame);
  RunDestroys(); // 11
}

void Engine::RunFrames(int frames, float step) {
  for (int i = 0; i < frames && !quitRequested_; ++i) Frame(step);
}

void Engine::RunFor(double seconds, float step) {
  const double end = clock_.unscaledTime + seconds - step * 0.5;
  while (clock_.unscaledTime < end && !quitRequested_) Frame(step);
}

int Engine::AddHook(Phase phase, std::function<void()> hook) {
  hooks_.push_back({nextHook_, phase, std::move(hook)});
  return nextHook_++;
}

void Engine::RemoveHook(int id) {
  // While the frame walks its lists, a removed hook is only marked (id 0)
  // and swept once the walk is over.
  if (iterating_ > 0) {
    for (Hook& h : hooks_)
      if (h.id == id) h.id = 0;
    return;
  }
  std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Engine::RunHooks(Phase phase) {
  // A hook may add hooks (they run from the next phase on) or remove them
  // (they run no more): each is called from a copy of its function, as the
  // list may grow under it.
  struct Walk { // ends even when a hook throws
    int& depth;
    explicit Walk(int& d) : depth(d) { ++depth; }
    ~Walk() { --depth; }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;
  };
  {
    const Walk walk(iterating_);
    const std::size_t n = hooks_.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (hooks_[i].phase != phase || hooks_[i].id == 0) continue;
      const std::function<void()> fn = hooks_[i].fn;
      fn();
    }
  }
  if (iterating_ > 0) return;
  std::erase_if(hooks_, [](const Hook& h) { return h.id == 0; });
  updates_.Compact();
  lateUpdates_.Compact();
}

void Engine::RegisterLive(Component* c) {
  if (!(c->emptyHooks_ & Component::kEmptyUpdate)) updates_.Add(c);
  if (!(c->emptyHooks_ & Component::kEmptyLateUpdate)) lateUpdates_.Add(c);
}

void Engine::UnregisterLive(Component* c) {
  updates_.Remove(c);
  lateUpdates_.Remove(c);
  if (!iterating_) {
    updates_.Compact();
    lateUpdates_.Compact();
  }
}

void Engine::UpdateList::Add(Component* c) {
  c->*index = static_cast<std::int32_t>(items.size());
  items.push_back(c);
}

void Engine::UpdateList::Remove(Component* c) {
  if (c->*index < 0) return;
  items[static_cast<size_t>(c->*index)] = nullptr;
  c->*index = -1;
  ++holes;
}

void Engine::UpdateList::Compact() {
  // Holes cost a skip each until a fair share of the list is holes: packing
  // then costs a constant per removal, however long the list.
  if (holes == 0 || holes * 4 < items.size()) return;
  std::size_t out = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    Component* c = items[i];
    if (!c) continue;
    c->*index = static_cast<std::int32_t>(out);
    items[out++] = c;
  }
  items.resize(out);
  holes = 0;
}

void Engine::QueueStart(Component* c) { pendingStarts_.emplace_back(c); }

void Engine::RunStarts() {
  if (pendingStarts_.empty()) return;
  auto starts = std::move(pendingStarts_);
  pendingStarts_.clear();
  for (auto& ref : starts) {
    Component* c = ref.Get();
    if (!c || c->started_ || !c->live_) continue;
    c->started_ = true;
    detail::GuardedHook(*c, "OnStart", [c] { c->OnStart(); });
  }
}

void Engine::RunUpdates(bool late) {
  ++iterating_;
  UpdateList& list = late ? lateUpdates_ : updates_;
  const std::uint8_t empty = late ? Component::kEmptyLateUpdate : Component::kEmptyUpdate;
  const std::size_t n = list.items.size(); // components enabled during the loop wait for their OnStart
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list.items[i];
    if (!c || !c->started_) continue;
    if (late) detail::GuardedHook(*c, "OnLateUpdate", [c] { c->OnLateUpdate(); });
    else detail::GuardedHook(*c, "OnUpdate", [c] { c->OnUpdate(); });
    // The empty default ran: the component has nothing to do in this step.
    // (A component its own hook destroyed has left the list first.)
    if (list.items[i] == c && (c->emptyHooks_ & empty)) list.Remove(c);
  }
  --iterating_;
  if (!iterating_) {
    updates_.Compact();
    lateUpdates_.Compact();
  }
}

void Engine::Destroy(SceneObject* object) {
  if (object) pendingDestroys_.emplace_back(object);
}

void Engine::Destroy(Component* component) {
  if (component) pendingDestroys_.emplace_back(component);
}

void Engine::RunDestroys() {
  while (!pendingDestroys_.empty()) {
    auto list = std::move(pendingDestroys_);
    pendingDestroys_.clear();
    for (auto& ref : list) {
      Object* o = ref.Get();
      if (!o) continue;
      if (auto* so = dynamic_cast<SceneObject*>(o)) DestroyImmediate(so);
      else if (auto* c = dynamic_cast<Component*>(o)) DestroyImmediate(c);
    }
  }
}

void Engine::DestroyImmediate(SceneObject* object) {
  if (!object || object->destroying_ || !object->IsAlive()) return;
  // Mark the whole tree first so hooks that run below cannot destroy it twice.
  std::function<void(SceneObject&)> mark = [&](SceneObject& o) {
    o.destroying_ = true;
    for (auto& child : o.children_) mark(*child);
  };
  mark(*object);
  if (object->activeInHierarchy()) object->ActivationChanged(false);
  std::function<void(SceneObject&)> destroyHooks = [&](SceneObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      Component* c = o.components_[i].get();
      if (c->destroyed_) continue;
      c->destroyed_ = true;
      scheduler_.StopOwned(c);
      if (c->created_) detail::GuardedHook(*c, "OnDestroy", [c] { c->OnDestroy(); });
      for (auto& conn : c->connections_) conn.Disconnect();
      c->connections_.clear();
    }
    for (std::size_t i = 0; i < o.children_.size(); ++i) destroyHooks(*o.children_[i]);
  };
  destroyHooks(*object);
  std::function<void(SceneObject&)> kill = [&](SceneObject& o) {
    o.MarkDestroyed();
    for (auto& c : o.components_) {
      // A dying hook may have woken part of the tree (SetActive(true)); nothing freed stays in the update list.
      if (c->live_) {
        c->live_ = false;
        UnregisterLive(c.get());
      }
      scheduler_.StopOwned(c.get());
      c->MarkDestroyed();
    }
    for (auto& child : o.children_) kill(*child);
  };
  kill(*object);
  auto owned = object->Detach(); // frees the tree
}

void Engine::DestroyImmediate(Component* c) {
  if (!c || c->destroyed_ || !c->IsAlive()) return;
  c->destroyed_ = true;
  if (c->live_) {
    c->live_ = false;
    UnregisterLive(c);
    detail::GuardedHook(*c, "OnDisable", [c] { c->OnDisable(); });
  }
  scheduler_.StopOwned(c);
  if (c->created_) detail::GuardedHook(*c, "OnDestroy", [c] { c->OnDestroy(); });
  for (auto& conn : c->connections_) conn.Disconnect();
  c->connections_.clear();
  c->MarkDestroyed();
  auto& list = c->owner_->components_;
  std::erase_if(list, [c](const auto& p) { return p.get() == c; });
}

void Engine::ForEachComponent(const std::function<void(Component&)>& fn) {
  std::vector<Ref<Component>> all;
  scenes_->ForEachObject(
      [&](SceneObject& o) {
        for (auto& c : o.components()) all.emplace_back(c.get());
        return true;
      },
      true);
  for (auto& ref : all)
    if (Component* c = ref.Get()) fn(*c);
}

void Engine::SetApplicationPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  ForEachComponent([paused](Component& c) {
    if (c.created_) detail::GuardedHook(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); });
  });
}

void Engine::Quit() {
  if (quitRequested_) return;
  // A phone sends an app to the background before it ends it, and the game
  // saves on pause: quitting does the same so nothing set since the last write is lost.
  SetApplicationPaused(true);
  quitRequested_ = true;
  ForEachComponent([](Component& c) {
    if (c.created_) detail::GuardedHook(c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); });
  });
}

} // namespace eng
