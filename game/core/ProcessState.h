#pragma once
// State the game keeps "for the whole process" (the service registry, the
// singleton flags, the list of savable objects, the cached settings).
//
// It lives in the running engine as a module rather than in C++ statics: the
// game runs one engine per process, so nothing changes for it, and a test
// that makes a fresh engine starts from a fresh process state instead of
// inheriting a registry full of destroyed services.
#include <typeinfo>

#include "engine/core/Engine.h"

namespace game {

template <class T> T& ProcessState() {
  struct Slot {
    explicit Slot(eng::Engine&) {}
    T value{};
  };
  return eng::Engine::Current().Module<Slot>().value;
}

// The registered type name of T ("GameService"), for log lines.
template <class T> constexpr const char* TypeNameOf() {
  if constexpr (requires { T::kTypeName; }) return T::kTypeName;
  else return typeid(T).name();
}

} // namespace game
