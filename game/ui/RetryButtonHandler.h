#pragma once
// Reloads the game scene, once per instance (the reloaded scene brings a
// fresh one). It answers the platform button on its own object.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace game {

class RetryButtonHandler : public eng::Component {
public:
  ENG_TYPE(RetryButtonHandler)

  void OnRetryButtonClick();
  bool IsClicked() const { return isClicked; }

protected:
  void OnCreate() override;

private:
  bool isClicked = false;
};

} // namespace game
