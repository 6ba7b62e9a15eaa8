#pragma once
// A counter of one currency: its icon and amount, counting to each change
// over one second of game time, and the landing place of the currency's
// flying pieces. It sits beside a PelnoFlowHandler.
//
// - While shown it follows the currency: a change counts from what the
//   label shows to the new amount; a second change within the second lands
//   the first at once and counts on from there; a change while the object
//   is inactive lands at once.
// - A shown counter of a currency that tracks the flow takes the
//   currency's flow slot (the last one shown holds it); each landing piece
//   then steps every shown counter of that currency up by its value.
// - Hiding or disabling it lands a running count at once and lets go of
//   the currency. A counter whose currency is not in the currency service
//   shows nothing and follows nothing.
#include <cstdint>
#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "game/economy/CurrencyScriptable.h"
#include "game/ui/BasePanel.h"

namespace eng {
class Image;
class Text;
} // namespace eng

namespace game {

class CurrencyService;
class PelnoCurrency;
class PelnoFlowHandler;

class CurrencyHandler : public BasePanel {
public:
  ENG_TYPE(CurrencyHandler)

  eng::AssetRef<CurrencyScriptable> currencyScriptable; ///< Which currency this counter shows.
  eng::Ref<eng::Text> currencyText;
  eng::Ref<eng::Image> currencyIcon;

  double ShownCurrency() const { return shownCurrency; }
  bool IsCounting() const { return currentRoutine.IsRunning(); }
  PelnoCurrency* Currency() const;
  PelnoFlowHandler* FlowHandler();

protected:
  void PreAppear() override;
  void PreDisappear() override;
  void OnDisable() override;
  // Puts the amount's text on the label.
  virtual void OnCurrencyUpdate(double value);

private:
  void Release();
  void LandRunningCount();
  void OnVisibleCurrencyUpdate(double change, bool isInstant);
  void OnCurrencyUpdatePelnoFlow(double change, glm::vec2 from, std::function<void()> onComplete,
                                 std::uint32_t pelnoFlowOverride);
  void OnPelnoReach(double amount);
  eng::Routine CurrencyUpdateRoutine(double targetCurrency);

  eng::Ref<PelnoFlowHandler> _flowHandler;
  eng::RoutineHandle currentRoutine;
  double shownCurrency = 0;           // what the label stands for when no count runs
  double animatingCurrency = 0;       // the change the running count shows
  eng::Ref<CurrencyService> service_; // whose currency `currencyIndex_` is
  int currencyIndex_ = -1;
  bool looked_ = false; // the currency was looked up once
  eng::ScopedConnection visibleConnection_, reachConnection_;
};

} // namespace game
