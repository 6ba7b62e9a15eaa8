#pragma once
// The service registry: one service object per service type, reached from
// anywhere with Pelno::GetService<T>(), and the application's settings asset.
//
// Services register themselves when they are created (BaseService<T>). A
// lookup of a service that has not registered yet finds it among the active
// objects of the loaded scenes and runs its registration on the spot, so no
// creation order among services is needed. A lookup that finds nothing logs
// "There is no service like : T" and returns null.
//
// The registry holds weak references: a service destroyed without removing
// itself (while the application quits) reads as absent, never as a dangling
// pointer. An interface type (ILevelService) is looked up among the
// registered services by what they implement. A lookup by service type is
// an index: every service type has a slot number for the process.
//
// All operations are static and work whether or not the Pelno component
// exists; they run on the main thread only.
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/IService.h"
#include "game/core/PelnoSettings.h"
#include "game/core/ProcessState.h"
#include "game/core/SingletonComponent.h"

namespace game {

class Pelno : public SingletonComponent<Pelno> {
public:
  ENG_TYPE(Pelno)

  static constexpr const char* kSettingsPath = "resources/PelnoSettings.json";

  // The settings asset, loaded on first read and cached; null (and retried on
  // the next read) when it cannot be loaded.
  static const PelnoSettings* Settings();
  // Replaces the cached settings (tools and tests that bring their own);
  // null makes the next read load the build's asset again.
  static void SetSettings(std::shared_ptr<const PelnoSettings> settings);

  // Adds `service` under T. A type already held by a live service keeps its
  // first registration: the call logs an error and returns false.
  template <class T> static bool AddService(T* service);
  template <class T> static T* GetService();
  // The registered service of type T, without the scene search or the log.
  template <class T> static T* TryGetService();
  // Like GetService, for a service that may rightly be absent: no log.
  template <class T> static T* FindService();
  // Removes the entry for T, whatever object it holds.
  template <class T> static void RemoveService(T* service);

  void Init() override {}

private:
  // The entry of one service type: `held` while `byType` has it.
  struct Slot {
    eng::Ref<eng::Component> service;
    bool held = false;
  };
  struct Table {
    std::unordered_map<std::type_index, eng::Ref<eng::Component>> byType; // walked for interfaces
    std::vector<Slot> bySlot;                                             // the same entries, by type slot
  };
  static Table& Services() { return ProcessState<Table>(); }
  static std::size_t NextSlot();
  template <class T> static std::size_t SlotOf() {
    static const std::size_t slot = NextSlot();
    return slot;
  }
  template <class T> static Slot& SlotIn(Table& services) {
    const std::size_t slot = SlotOf<T>();
    if (slot >= services.bySlot.size()) services.bySlot.resize(slot + 1);
    return services.bySlot[slot];
  }
  template <class T> static T* Registered();
};

template <class T> bool Pelno::AddService(T* service) {
  Table& services = Services();
  auto& entry = services.byType[std::type_index(typeid(T))];
  Slot& slot = SlotIn<T>(services);
  slot.held = true;
  if (entry) {
    eng::Log::Error(std::string("A service of type ") + TypeNameOf<T>() +
                    " is already registered; keeping the first one.");
    return false;
  }
  entry = eng::Ref<eng::Component>(service);
  slot.service = entry;
  return true;
}

template <class T> T* Pelno::Registered() {
  Table& services = Services();
  if constexpr (std::is_base_of_v<eng::Component, T>) {
    const std::size_t index = SlotOf<T>();
    if (index >= services.bySlot.size()) return nullptr;
    Slot& slot = services.bySlot[index];
    if (!slot.held) return nullptr;
    if (!slot.service) { // destroyed without removal
      services.byType.erase(std::type_index(typeid(T)));
      slot = {};
      return nullptr;
    }
    return static_cast<T*>(slot.service.Get());
  } else {
    for (auto& [type, ref] : services.byType)
      if (auto* match = dynamic_cast<T*>(ref.Get())) return match;
    return nullptr;
  }
}

template <class T> T* Pelno::TryGetService() { return Registered<T>(); }

template <class T> T* Pelno::GetService() {
  if (T* service = Registered<T>()) return service;
  T* found = eng::FindObjectOfType<T>();
  if (!found) {
    eng::Log::Error(std::string("There is no service like : ") + TypeNameOf<T>());
    return nullptr;
  }
  if constexpr (std::is_base_of_v<IService, T>) found->Init();
  else if (auto* service = dynamic_cast<IService*>(found)) service->Init();
  return Registered<T>();
}

template <class T> T* Pelno::FindService() {
  if (T* service = Registered<T>()) return service;
  return eng::FindObjectOfType<T>() ? GetService<T>() : nullptr;
}

template <class T> void Pelno::RemoveService(T*) {
  if constexpr (std::is_base_of_v<eng::Component, T>) {
    Table& services = Services();
    services.byType.erase(std::type_index(typeid(T)));
    SlotIn<T>(services) = {};
  }
}

} // namespace game
