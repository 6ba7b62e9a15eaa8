#pragma once
// A currency counter on a background that grows with its label: after every
// change of the text the background takes the label's width plus
// `widthModifier`, at the end of the frame (once the layout has measured it).
#include "engine/ui/RectTransform.h"
#include "game/economy/CurrencyHandler.h"

namespace game {

class CurrencyPanelHandler : public CurrencyHandler {
public:
  ENG_TYPE(CurrencyPanelHandler)

  eng::Ref<eng::RectTransform> backgroundRect;
  float widthModifier = 0; ///< Reference pixels added to the label's width. [any]

protected:
  void OnCurrencyUpdate(double value) override;

private:
  eng::Routine UpdateBackground();
};

} // namespace game
