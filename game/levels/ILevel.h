#pragma once
// A self-contained piece of play a story can load by id (the mini-games).
#include <string>

namespace game {

class ILevel {
public:
  virtual ~ILevel() = default;
  virtual const std::string& ID() const = 0;
  virtual bool CanRepeat() const = 0;
};

} // namespace game
