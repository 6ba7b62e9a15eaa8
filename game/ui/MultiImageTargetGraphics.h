#pragma once
// A list of graphics that a button's colour transitions address together.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace eng {
class Graphic;
}

namespace game {

class MultiImageTargetGraphics : public eng::Component {
public:
  ENG_TYPE(MultiImageTargetGraphics)

  std::vector<eng::Ref<eng::Graphic>> targetGraphics;

  const std::vector<eng::Ref<eng::Graphic>>& GetTargetGraphics() const { return targetGraphics; }
};

} // namespace game
