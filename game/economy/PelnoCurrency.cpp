/*
 * Keeps the amount in the save service and reports each change either to all counters through an
 * event or to the one flow listener. Both setters read the old amount, store the new one, then
 * notify, so listeners already find the new amount.
 */
#include "game/economy/PelnoCurrency.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/render/model/Platform.h"
#include "game/core/Pelno.h"
#include "game/core/SaveService.h"

namespace game {

PelnoCurrency::PelnoCurrency(std::shared_ptr<const CurrencyScriptable> currencyScriptable)
    : currencyScriptable_(std::move(currencyScriptable)) {}

// Changing any of the three parts makes amounts saved before unreachable.
std::string PelnoCurrency::saveKey() const {
  const std::string& application = eng::Engine::Current().Module<eng::Platform>().applicationIdentifier();
  return fmt::format("{0}_{1}_{2}", application, currencyScriptable_->key, CurrencyKey);
}

double PelnoCurrency::Currency() const {
  auto* save = Pelno::GetService<SaveService>();
  return save ? save->Get<double>(saveKey(), 0.0) : 0.0;
}

void PelnoCurrency::Store(double amount) const {
  if (auto* save = Pelno::GetService<SaveService>()) save->Set<double>(saveKey(), amount > 0 ? amount : 0.0);
}

double PelnoCurrency::SetCurrency(double amount, bool isAnimated) {
  // Must be read before Store, or the change would come out near 0. Setting -20 over 30 stores 0,
  // reports -50 and returns 0.
  const double old = Currency();
  Store(amount);
  OnVisibleCurrencyUpdate.Raise(amount - old, isAnimated);
  return Currency();
}

double PelnoCurrency::SetCurrency(double amount, glm::vec2 senderPos, std::function<void()> onComplete,
                                  std::uint32_t pelnoFlowOverride) {
  const double old = Currency();
  Store(amount);
  if (flowListener_) {
    FlowListener listener = flowListener_; // the listener may hand the slot on
    listener(amount - old, senderPos, std::move(onComplete), pelnoFlowOverride);
  } else {
    OnVisibleCurrencyUpdate.Raise(amount - old, false);
    if (onComplete) onComplete();
  }
  return Currency();
}

// Replaces the former listener without telling it.
void PelnoCurrency::SetFlowListener(const void* owner, FlowListener listener) {
  flowOwner_ = owner;
  flowListener_ = std::move(listener);
}

void PelnoCurrency::ClearFlowListener(const void* owner) {
  // If counter B took the slot after A, hiding A must not remove B's listener.
  if (flowOwner_ != owner) return;
  flowOwner_ = nullptr;
  flowListener_ = nullptr;
}

} // namespace game
