#pragma once
// One entry of a "what happens next" list: the event to fire, named by its id
// in the same story file, and the outcome that lets it run.
#include <memory>
#include <string>

#include "engine/core/Reflection.h"
#include "game/story/StoryEnums.h"

namespace game {

class ScripableObjectEvent;

struct NextActionDetail {
  std::string scriptable; ///< id of the event to fire, in the same story file
  ResultStatusType resultStatusType = ResultStatusType::OnBoth;

  // Resolved when the story loads; weak, so stories may loop back on themselves.
  std::weak_ptr<const ScripableObjectEvent> target;
  std::shared_ptr<const ScripableObjectEvent> Scriptable() const { return target.lock(); }

  static void Reflect(eng::Fields<NextActionDetail>& f) {
    f("scriptable", &NextActionDetail::scriptable)("resultStatusType", &NextActionDetail::resultStatusType);
  }
};

} // namespace game
