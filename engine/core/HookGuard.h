#pragma once
// No error escapes a component hook: an exception is logged with the hook,
// the component's type and its object's name, and the frame goes on.
#include <fmt/format.h>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace eng::detail {

template <class F> void GuardedHook(const Component& c, const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(fmt::format("{} of {} on '{}' failed: {}", hook, c.TypeName(), c.name(), e.what()));
  } catch (...) {
    Log::Error(fmt::format("{} of {} on '{}' failed", hook, c.TypeName(), c.name()));
  }
}

} // namespace eng::detail
