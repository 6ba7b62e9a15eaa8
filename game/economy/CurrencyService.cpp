/*
 * Builds the currencies from their authored assets, finds them by index, key or asset, and pays
 * into the first one. Initialize fills the list before it starts the delayed starting grant and
 * hooks itself into the level-complete pop-up; DeInitialize takes the hooks out again.
 */
#include "game/economy/CurrencyService.h"

#include "game/ui/LevelCompletePopup.h"

namespace game {

ENG_REFLECT(CurrencyService, eng::Component) {
  f("currencyScriptables", &CurrencyService::currencyScriptables)(
      "startingCurrency", &CurrencyService::startingCurrency)("levelCompleteCurrency",
                                                              &CurrencyService::levelCompleteCurrency);
}

void CurrencyService::Initialize() {
  BaseService::Initialize();
  currencies.clear();
  // Empty entries are skipped and the later ones move up: with an empty first entry, the second
  // asset becomes index 0.
  for (const auto& scriptable : currencyScriptables)
    if (scriptable) currencies.push_back(std::make_unique<PelnoCurrency>(scriptable.shared()));
  SetStartingCurrency();
  paysCompletion_ = true;
  // Both hooks capture this service, so they must not outlive it.
  LevelCompletePopup::PayCompletionCurrency = [this](std::function<void()> then) {
    PayCompletionCurrency(std::move(then));
  };
  LevelCompletePopup::CompletionCurrencyText = [this] {
    PelnoCurrency* currency = GetCurrency(0);
    return "+" +
        (currency ? currency->Scriptable().FormatAmount(levelCompleteCurrency)
                  : std::to_string(static_cast<long long>(levelCompleteCurrency)));
  };
}

void CurrencyService::DeInitialize() {
  // A service that holds no hooks leaves them alone, as they may belong to another.
  if (paysCompletion_) {
    LevelCompletePopup::PayCompletionCurrency = nullptr;
    LevelCompletePopup::CompletionCurrencyText = nullptr;
  }
  paysCompletion_ = false;
  BaseService::DeInitialize();
}

PelnoCurrency* CurrencyService::GetCurrency(int index) const {
  if (index < 0 || index >= static_cast<int>(currencies.size())) return nullptr;
  return currencies[static_cast<std::size_t>(index)].get();
}

PelnoCurrency* CurrencyService::GetCurrency(std::string_view key) const {
  for (const auto& currency : currencies)
    if (currency->Scriptable().key == key) return currency.get();
  return nullptr;
}

PelnoCurrency* CurrencyService::GetCurrency(const CurrencyScriptable* scriptable) const {
  // Compares addresses, so a different asset object with the same key does not match.
  for (const auto& currency : currencies)
    if (&currency->Scriptable() == scriptable) return currency.get();
  return nullptr;
}

void CurrencyService::SetStartingCurrency() { StartRoutine(CRSetStartingCurrency()); }

eng::Routine CurrencyService::CRSetStartingCurrency() {
  for (int i = 0; i < 3; ++i) co_await eng::EndOfFrame();
  // Tested after the wait, so of two overlapping routines only the first pays.
  if (isStartingCurrencyGiven) co_return;
  isStartingCurrencyGiven = true;
  // Adds to what is stored: 5 saved and 100 to start with gives 105.
  if (PelnoCurrency* currency = GetCurrency(0)) currency->SetCurrency(currency->Currency() + startingCurrency, false);
}

void CurrencyService::PayCompletionCurrency(std::function<void()> then) {
  PelnoCurrency* currency = GetCurrency(0);
  if (!currency) {
    if (then) then();
    return;
  }
  currency->AddCurrency(levelCompleteCurrency, glm::vec2(0, 0), std::move(then), 0);
}

} // namespace game
