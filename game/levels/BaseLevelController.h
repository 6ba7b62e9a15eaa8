#pragma once
// A scene component that controls levels of type T. Initialize stores the
// level as CurrentLevel; a level of another type is an authoring fault: it
// is logged and CurrentLevel becomes null, so loading does nothing.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "game/levels/ILevel.h"
#include "game/levels/ILevelController.h"

namespace game {

template <class T> class BaseLevelController : public eng::Component, public ILevelController {
public:
  const T* CurrentLevel() const { return currentLevel_; }

  const std::type_info& LevelType() const override { return typeid(T); }
  void Initialize(const ILevel* level) override {
    currentLevel_ = dynamic_cast<const T*>(level);
    if (level && !currentLevel_)
      eng::Log::Error(std::string(TypeName()) + " cannot load level '" + level->ID() + "' of another kind");
  }

private:
  const T* currentLevel_ = nullptr;
};

} // namespace game
