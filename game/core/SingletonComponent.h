#pragma once
// A scene component of which one instance exists per process.
//
// The first component of type T to be created becomes the instance and runs
// Init(); a later one logs "Another instance of T already exists! Destroying
// self..." and is destroyed, so the first keeps its state. Instance() finds
// or creates the instance on demand. Once the instance is destroyed or the
// application quits, IsShuttingDown() stays true and HasInstance() false for
// the rest of the process: code that runs during teardown can ask
// HasInstance() to learn that the world around it is going away.
//
// Subclasses extend Init() and DeInit(); the creation, destruction and quit
// hooks are fixed so the bookkeeping cannot be skipped.
#include <mutex>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/ProcessState.h"

namespace game {

template <class T> class SingletonComponent : public eng::Component {
public:
  static T* Instance();
  static bool HasInstance() { return State().instance && !State().isShuttingDown; }
  static bool IsShuttingDown() { return State().isShuttingDown; }
  static bool IsInitialized() { return State().isInitialized; }

  virtual void Init() {}
  virtual void DeInit() {}

protected:
  void OnCreate() final;
  void OnDestroy() final;
  void OnApplicationQuit() final;

private:
  struct Statics {
    bool isInitialized = false;
    bool isShuttingDown = false;
    std::recursive_mutex lock; // Init of a new instance may ask for Instance again
    eng::Ref<T> instance;
  };
  static Statics& State() { return ProcessState<Statics>(); }
};

template <class T> T* SingletonComponent<T>::Instance() {
  Statics& s = State();
  if (s.isShuttingDown) {
    eng::Log::Warning(std::string("[Singleton] Instance '") + TypeNameOf<T>() + "' already destroyed. Returning null.");
    return nullptr;
  }
  std::lock_guard guard(s.lock);
  if (!s.instance) {
    if (T* found = eng::FindObjectOfType<T>()) {
      s.instance = found;
      if (!s.isInitialized) {
        s.isInitialized = true;
        found->Init();
      }
    } else {
      // The new component's creation hook makes it the instance and runs Init.
      auto* object = eng::SceneObject::Create(std::string(TypeNameOf<T>()) + " (Singleton)");
      object->AddComponent<T>();
    }
  }
  return s.instance.Get();
}

template <class T> void SingletonComponent<T>::OnCreate() {
  Statics& s = State();
  T* self = static_cast<T*>(this);
  if (!s.instance) {
    s.instance = self;
  } else if (s.instance.Get() != self) {
    eng::Log::Error(std::string("Another instance of ") + TypeName() + " already exists! Destroying self...");
    // Deferred to the end of the frame: the engine may be walking this
    // object's component list right now.
    eng::Destroy(this);
    return;
  }
  if (!s.isInitialized) {
    s.isInitialized = true;
    s.instance->Init();
  }
}

template <class T> void SingletonComponent<T>::OnDestroy() {
  Statics& s = State();
  if (s.instance.Get() != this) return; // a rejected duplicate leaves the real instance alone
  s.isShuttingDown = true;
  s.isInitialized = false;
  DeInit();
}

template <class T> void SingletonComponent<T>::OnApplicationQuit() {
  State().isShuttingDown = true;
  State().isInitialized = false;
}

} // namespace game
