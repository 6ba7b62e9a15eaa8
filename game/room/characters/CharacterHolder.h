#pragma once
// The parent of every character in the character scene. When it becomes
// enabled it hands itself to the character service, which spawns the main
// character under it.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace game {

class CharacterHolder : public eng::Component {
public:
  ENG_TYPE(CharacterHolder)

protected:
  void OnEnable() override;
};

} // namespace game
