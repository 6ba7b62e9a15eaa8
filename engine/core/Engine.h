#pragma once
// The engine: owns the scenes, the scheduler and the asset cache, and runs
// the frame.
//
// The engine is the context of one run: everything that belongs to a run
// (its clock, its random generator, its scheduler, its modules) lives in it,
// never in a static, so two engines in one process share nothing. A new
// engine starts its clock at zero with no routines and no modules, and its
// generator where the current one stands (Random.h). The calls that take no
// engine (Time, Random, routines, modules found through Current()) act on
// the current engine:
// - the newest living engine is current, and its destruction makes the one
//   current before it current again;
// - while an engine runs a frame (or is destroyed) it is current, so an
//   outer engine may go on running while an inner one exists.
//
// A frame, in order:
//   1. Input hooks: platform events, fingers, pause and resume
//   2. Time: deltaTime = unscaled delta * timeScale, frame count
//      then fixed hooks (physics steps owed by the scaled time)
//   3. Pending OnStart calls
//   4. OnUpdate
//   5. Routines whose wait is over
//   6. Tween hooks
//   7. OnLateUpdate, then late hooks (UI layout)
//   8. Scene loading steps
//   9. Render hooks
//  10. Routines waiting for the end of the frame
//  11. Deferred destroys
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/routine/Scheduler.h"

namespace eng {

enum class Phase { Input, Fixed, Tweens, Late, Render, EndOfFrame };

struct EngineConfig {
  std::string contentRoot = "content"; // folder all content paths are relative to
  // Headless runs and tests wait at the loading step for a file being read
  // off the main thread, so a load takes the same number of frames on every
  // machine; the window keeps drawing frames instead.
  bool waitForLoads = false;
};

class Engine {
public:
  static constexpr float kFixedStep = 1.0f / 60.0f;

  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current(); // logs and stops the program when no engine exists
  static Engine* TryCurrent();

  FrameClock& clock() { return clock_; }
  const FrameClock& clock() const { return clock_; }
  Random::State& randomState() { return random_; }

  SceneManager& scenes() { return *scenes_; }
  Scheduler& scheduler() { return scheduler_; }
  Assets& assets() { return *assets_; }
  const EngineConfig& config() const { return config_; }

  void Frame(float unscaledDelta);
  void RunFrames(int frames, float step = kFixedStep);
  void RunFor(double seconds, float step = kFixedStep);
  std::int64_t renderedFrames() const { return renderedFrames_; }

  int AddHook(Phase phase, std::function<void()> hook);
  void RemoveHook(int id);

  void Destroy(SceneObject* object);
  void Destroy(Component* component);
  void DestroyImmediate(SceneObject* object);
  void DestroyImmediate(Component* component);

  // Application life: a phone pauses an app before it ends it; so do we.
  void SetApplicationPaused(bool paused);
  bool applicationPaused() const { return paused_; }
  void Quit(); // raises OnApplicationQuit on every component and asks the loop to stop
  bool quitRequested() const { return quitRequested_; }
  bool quitting() const { return quitting_; }

  // Engine-wide modules (object pool, tween manager, input...): one of each
  // type, made on first use, destroyed with the engine after its scenes.
  // Modules die in the reverse order of their making, each while the ones
  // made before it still exist (so a destructor may still find them).
  // A lookup is an index: every module type has a slot number for the process.
  template <class T> T& Module() {
    const std::size_t slot = ModuleSlot<T>();
    if (slot < modules_.size() && modules_[slot]) return *static_cast<T*>(modules_[slot].get());
    auto module = std::make_shared<T>(*this); // may make the modules it needs first
    T& ref = *module;
    if (slot >= modules_.size()) modules_.resize(slot + 1);
    modules_[slot] = std::move(module);
    moduleOrder_.push_back(slot);
    return ref;
  }
  template <class T> T* FindModule() const {
    const std::size_t slot = ModuleSlot<T>();
    return slot < modules_.size() ? static_cast<T*>(modules_[slot].get()) : nullptr;
  }

  // Calls fn for every component of every loaded scene, inactive ones too.
  void ForEachComponent(const std::function<void(Component&)>& fn);

  // Component side.
  void RegisterLive(Component* component);
  void UnregisterLive(Component* component);
  void QueueStart(Component* component);

private:
  static std::size_t NextModuleSlot();
  template <class T> static std::size_t ModuleSlot() {
    static const std::size_t slot = NextModuleSlot();
    return slot;
  }

  struct Hook {
    int id;
    Phase phase;
    std::function<void()> fn;
  };
  void RunHooks(Phase phase);
  void RunStarts();
  void RunUpdates(bool late);
  void RunDestroys();

  // Components that take one update hook, in the order they came alive;
  // null = removed (packed once holes are a fair share of the list).
  struct UpdateList {
    explicit UpdateList(std::int32_t Component::*place) : index(place) {}
    std::int32_t Component::*index; // where a component's place is kept
    std::vector<Component*> items;
    std::size_t holes = 0;
    void Add(Component* c);
    void Remove(Component* c);
    void Compact();
  };

  // Makes this engine current until the end of the scope.
  class Activation {
  public:
    explicit Activation(Engine* engine);
    ~Activation();
    Activation(const Activation&) = delete;
    Activation& operator=(const Activation&) = delete;

  private:
    Engine* saved_;
  };

  EngineConfig config_;
  FrameClock clock_;
  Random::State random_ = Random::GetState(); // where the current run's stands (see Random.h)
  Scheduler scheduler_{clock_};
  std::unique_ptr<Assets> assets_;
  std::unique_ptr<SceneManager> scenes_;
  std::vector<Hook> hooks_;
  int nextHook_ = 1;
  // Enabled components on active objects, less those whose hook is the empty default.
  UpdateList updates_{&Component::updateIndex_};
  UpdateList lateUpdates_{&Component::lateUpdateIndex_};
  int iterating_ = 0;
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Ref<Object>> pendingDestroys_;
  std::int64_t renderedFrames_ = 0;
  bool paused_ = false;
  bool quitRequested_ = false;
  bool quitting_ = false;
  Engine* previous_ = nullptr;                 // current when this one was made
  std::vector<std::shared_ptr<void>> modules_; // by slot; null = not made
  std::vector<std::size_t> moduleOrder_;       // slots in the order their modules were made
};

// ---- The calls game code uses --------------------------------------------------

inline void Destroy(SceneObject* object) { Engine::Current().Destroy(object); }
inline void Destroy(Component* component) { Engine::Current().Destroy(component); }
inline void DestroyImmediate(SceneObject* object) { Engine::Current().DestroyImmediate(object); }
inline void DestroyImmediate(Component* component) { Engine::Current().DestroyImmediate(component); }

template <class T> T* FindObjectOfType(bool includeInactive = false) {
  return Engine::Current().scenes().FindObjectOfType<T>(includeInactive);
}
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return Engine::Current().scenes().FindObjectsOfType<T>(includeInactive);
}

} // namespace eng
