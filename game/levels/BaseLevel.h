#pragma once
// Base of the authored levels: a data asset with an id. Concrete kinds say
// what the level is (a scene, a template, a mini-game).
#include <string>

#include "engine/core/Assets.h"
#include "game/levels/ILevel.h"

namespace game {

class BaseLevel : public eng::DataAsset, public ILevel {
public:
  static constexpr const char* kTypeName = "BaseLevel";
  const char* TypeName() const override { return kTypeName; }
  static void Reflect(eng::Fields<BaseLevel>& f);

  std::string id;
  bool canRepeat = false;

  const std::string& ID() const override { return id; }
  bool CanRepeat() const override { return canRepeat; }
};

} // namespace game
