#pragma once
// Owns the game's currencies, in the authored order (index 0 is the one the
// game earns and spends), the amount a won story pays and the amount a
// fresh save starts with.
//
// The starting amount is given once per save, three frames after the
// service starts: the flag that says so is saved with the service, so a
// deleted save grants it again. While it lives, the service pays the
// completion currency of the level-complete pop-up: the pieces fly from the
// middle of the screen and the game reloads when the last one lands.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/routine/Routine.h"
#include "game/core/BaseService.h"
#include "game/economy/PelnoCurrency.h"

namespace game {

class CurrencyService : public BaseService<CurrencyService> {
public:
  ENG_TYPE(CurrencyService)

  std::vector<eng::AssetRef<CurrencyScriptable>> currencyScriptables; ///< The order gives the indices.
  double startingCurrency = 0;      ///< Given once to a fresh save, currency 0. [>= 0]
  double levelCompleteCurrency = 0; ///< Paid by the level-complete pop-up, currency 0. [>= 0]

  // Null when there is no currency at `index`.
  PelnoCurrency* GetCurrency(int index) const;
  PelnoCurrency* GetCurrency(std::string_view key) const;
  PelnoCurrency* GetCurrency(const CurrencyScriptable* scriptable) const;
  double GetLevelCompleteCurrency() const { return levelCompleteCurrency; }
  bool IsStartingCurrencyGiven() const { return isStartingCurrencyGiven; }
  const std::vector<std::unique_ptr<PelnoCurrency>>& Currencies() const { return currencies; }

  void SetStartingCurrency();
  eng::Routine CRSetStartingCurrency();

  void Initialize() override;
  void DeInitialize() override;

private:
  void PayCompletionCurrency(std::function<void()> then);

  bool isStartingCurrencyGiven = false;
  SAVED_AS("Pelno.CurrencyService.IsStartingCurrencyGiven", isStartingCurrencyGiven);
  std::vector<std::unique_ptr<PelnoCurrency>> currencies;
  bool paysCompletion_ = false; // this service holds the level-complete pop-up's hook
};

} // namespace game
