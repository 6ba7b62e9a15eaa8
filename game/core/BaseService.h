#pragma once
// The base of every service: a scene component, at most one per type T
// (T is the service class itself: class GameService : public
// BaseService<GameService>).
//
// When the component is created, or earlier when someone looks it up, the
// registration sequence runs once: register with Pelno, SetDefaults(), enter
// the defaults of the saved fields into the save table, load the saved
// fields, Initialize(). So a service is fully loaded before anyone can reach
// it. When it is destroyed while the registry is alive, it removes itself,
// copies its saved fields into the save table and runs DeInitialize(); while
// the application quits it does none of that.
//
// Services override SetDefaults, Initialize and DeInitialize (calling the base
// first); the creation and destruction hooks are fixed so the sequence
// cannot be skipped. A second service of a type already registered is
// rejected: it is never defaulted, loaded or initialised, and at its
// destruction it neither removes the first nor writes its fields over
// the first one's values in the table.
#include "engine/core/Component.h"
#include "game/core/ISavable.h"
#include "game/core/IService.h"
#include "game/core/Pelno.h"

namespace game {

namespace detail {
// The save service's side of a service's load and save, defined with it.
void SaveDefaultsOf(ISavable& source, const char* typeName);
void LoadSavedFields(ISavable& target, const char* typeName);
void SaveSavedFields(ISavable& source, const char* typeName);
} // namespace detail

template <class T> class BaseService : public eng::Component, public IService, public ISavable {
public:
  void Init() final;
  bool IsRegistered() const { return isRegistered_; }

  void Load() final { detail::LoadSavedFields(*this, TypeNameOf<T>()); }
  void Save() final { detail::SaveSavedFields(*this, TypeNameOf<T>()); }
  void Initialize() override {}
  void DeInitialize() override {}
  virtual void SetDefaults() {}

protected:
  void OnCreate() final { Init(); }
  void OnDestroy() final;

  bool isInitialized = false; // the registration sequence has run for this object

private:
  bool isRegistered_ = false; // this object holds the registry's entry for T
};

template <class T> void BaseService<T>::Init() {
  if (isInitialized) return;
  isInitialized = true;
  if (!Pelno::AddService<T>(static_cast<T*>(this))) return;
  isRegistered_ = true;
  SetDefaults();
  detail::SaveDefaultsOf(*this, TypeNameOf<T>());
  Load();
  Initialize();
}

template <class T> void BaseService<T>::OnDestroy() {
  if (!isRegistered_ || !SingletonComponent<Pelno>::HasInstance()) return;
  Pelno::RemoveService<T>(static_cast<T*>(this));
  Save();
  DeInitialize();
}

} // namespace game
