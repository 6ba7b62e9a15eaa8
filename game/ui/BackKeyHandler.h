#pragma once
// The phone's back button (Escape on a desktop): closes the pop-up on top,
// as a tap on its background would. A pop-up without a background button
// (a dialog, which closes only through an answer) is left alone.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace game {

class BackKeyHandler : public eng::Component {
public:
  ENG_TYPE(BackKeyHandler)

  static constexpr const char* kBackKey = "Escape";

  void OnUpdate() override;
};

} // namespace game
