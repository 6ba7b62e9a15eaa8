#pragma once
// Loads and unloads levels of one kind. The level service hands the current
// level to its first controller and forwards LoadLevel/UnloadLevel to it.
#include <typeinfo>

namespace game {

class ILevel;

class ILevelController {
public:
  virtual ~ILevelController() = default;
  virtual const std::type_info& LevelType() const = 0;
  virtual void Initialize(const ILevel* level) = 0;
  virtual void LoadLevel() = 0;
  virtual void UnloadLevel() = 0;
};

} // namespace game
