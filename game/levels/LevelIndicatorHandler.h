#pragma once
// Shows "Level N" (N = story index + 1) on a label, set at the end of the
// frame in which the handler first becomes active, so the level service has
// chosen its story by then.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace game {

class LevelIndicatorHandler : public eng::Component {
public:
  ENG_TYPE(LevelIndicatorHandler)
  eng::Ref<eng::Text> levelText;

protected:
  void OnCreate() override;

private:
  eng::Routine CRShowLevel();
};

} // namespace game
