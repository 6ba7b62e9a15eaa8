/*
 * Shows one currency's amount and follows its visible changes. PreAppear finds the currency and
 * subscribes, and Release undoes this on disappear and disable. OnVisibleCurrencyUpdate either
 * jumps to the new amount or counts to it over a second. Changes with a flow go to the
 * PelnoFlowHandler, and what arrives comes back through OnPelnoReach as instant changes. During a
 * count, shownCurrency holds the starting amount and animatingCurrency the change still to be
 * added.
 */
#include "game/economy/CurrencyHandler.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Pelno.h"
#include "game/economy/CurrencyPanelHandler.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/PelnoFlowHandler.h"

namespace game {

ENG_REFLECT(CurrencyHandler, BasePanel) {
  f("currencyScriptable", &CurrencyHandler::currencyScriptable)("currencyText", &CurrencyHandler::currencyText)(
      "currencyIcon", &CurrencyHandler::currencyIcon);
}

ENG_REFLECT(CurrencyPanelHandler, CurrencyHandler) {
  f("backgroundRect", &CurrencyPanelHandler::backgroundRect)("widthModifier", &CurrencyPanelHandler::widthModifier);
}

// Null until PreAppear has found both the service and a matching currency, so callers test the
// result.
PelnoCurrency* CurrencyHandler::Currency() const {
  return service_ && currencyIndex_ >= 0 ? service_->GetCurrency(currencyIndex_) : nullptr;
}

PelnoFlowHandler* CurrencyHandler::FlowHandler() {
  if (!_flowHandler) _flowHandler = GetComponent<PelnoFlowHandler>();
  return _flowHandler.Get();
}

void CurrencyHandler::PreAppear() {
  BasePanel::PreAppear();
  if (!looked_) {
    looked_ = true;
    service_ = Pelno::FindService<CurrencyService>();
    if (service_ && currencyScriptable) {
      const auto& all = service_->Currencies();
      // Matched by address: the panel must refer to the very scriptable the service uses, not an
      // equal copy.
      for (std::size_t i = 0; i < all.size(); ++i)
        if (&all[i]->Scriptable() == currencyScriptable.get()) currencyIndex_ = static_cast<int>(i);
    }
  }
  PelnoCurrency* currency = Currency();
  if (!currency) return;
  Release(); // a second appear before a disappear subscribes once
  if (PelnoFlowHandler* flow = FlowHandler()) {
    reachConnection_ = flow->OnPelnoReach.Subscribe([this](double amount) { OnPelnoReach(amount); });
    flow->SetPelnoPiece(currency->Scriptable().pelnoPiece);
  }
  // Read afresh on each appear, so changes raised while the panel was unsubscribed are included.
  shownCurrency = currency->Currency();
  OnCurrencyUpdate(shownCurrency);
  visibleConnection_ = currency->OnVisibleCurrencyUpdate.Subscribe(
      [this](double change, bool instant) { OnVisibleCurrencyUpdate(change, instant); });
  if (currencyIcon && !currency->Scriptable().icon.empty()) {
    currencyIcon->SetSprite(currency->Scriptable().icon);
    currencyIcon->SetNativeSize();
  }
  if (currency->Scriptable().willTrackPelnoFlow)
    currency->SetFlowListener(
        this, [this](double change, glm::vec2 from, std::function<void()> onComplete, std::uint32_t count) {
          OnCurrencyUpdatePelnoFlow(change, from, std::move(onComplete), count);
        });
}

void CurrencyHandler::PreDisappear() {
  BasePanel::PreDisappear();
  Release();
}

void CurrencyHandler::OnDisable() {
  BasePanel::OnDisable();
  Release();
}

void CurrencyHandler::Release() {
  if (PelnoCurrency* currency = Currency()) currency->ClearFlowListener(this);
  visibleConnection_.Disconnect();
  reachConnection_.Disconnect();
  LandRunningCount();
}

// Ends a count early without losing its change: with 100 shown and 50 being added, stopping at 120
// on screen still leaves shownCurrency at 150. The text is not redrawn here.
void CurrencyHandler::LandRunningCount() {
  if (!currentRoutine.IsRunning()) return;
  currentRoutine.Stop();
  shownCurrency += animatingCurrency;
  currentRoutine = {};
}

void CurrencyHandler::OnCurrencyUpdate(double value) {
  const CurrencyScriptable* scriptable = currencyScriptable.get();
  if (currencyText && scriptable) currencyText->SetText(scriptable->FormatAmount(value));
}

void CurrencyHandler::OnVisibleCurrencyUpdate(double change, bool isInstant) {
  const bool active = object().activeInHierarchy();
  // Must come before animatingCurrency is overwritten, because it adds the old change. If 20
  // arrives during a count from 100 to 150, the new count runs from 150 to 170.
  LandRunningCount();
  animatingCurrency = change;
  if (active && !isInstant) {
    currentRoutine = StartRoutine(CurrencyUpdateRoutine(change));
    return;
  }
  shownCurrency += change;
  OnCurrencyUpdate(shownCurrency);
}

eng::Routine CurrencyHandler::CurrencyUpdateRoutine(double targetCurrency) {
  const double from = shownCurrency;
  const double to = shownCurrency + targetCurrency;
  constexpr float duration = 1;
  float timer = 0;
  do {
    timer += eng::Time::deltaTime();
    // The clamp stops a long last frame from overshooting: a timer of 1.03 still gives the target
    // amount.
    OnCurrencyUpdate(from + (to - from) * std::clamp(timer / duration, 0.0f, 1.0f));
    co_await eng::NextFrame();
  } while (timer < duration);
  shownCurrency += animatingCurrency;
  OnCurrencyUpdate(shownCurrency);
  currentRoutine = {};
  animatingCurrency = 0;
}

void CurrencyHandler::OnCurrencyUpdatePelnoFlow(double change, glm::vec2 from, std::function<void()> onComplete,
                                                std::uint32_t pelnoFlowOverride) {
  PelnoFlowHandler* flow = FlowHandler();
  PelnoCurrency* currency = Currency();
  if (!flow || !currency) {
    // Nothing to fly with: the counters count and the caller goes on.
    if (currency) currency->OnVisibleCurrencyUpdate.Raise(change, false);
    if (onComplete) onComplete();
    return;
  }
  const eng::Transform& target = currencyIcon ? currencyIcon->transform() : transform();
  const CurrencyScriptable& scriptable = currency->Scriptable();
  // Zero means no override: the scriptable's rate and maximum are passed instead of a fixed count.
  if (pelnoFlowOverride != 0) flow->SpawnPelnoFlow(change, pelnoFlowOverride, from, target, std::move(onComplete));
  else
    flow->SpawnPelnoFlow(change, scriptable.pelnoPerPoint, scriptable.maxPelnoAmount, from, target,
                         std::move(onComplete));
}

void CurrencyHandler::OnPelnoReach(double amount) {
  // Raised on the currency instead of applied here, so other panels subscribed to it move too.
  // Instant, so each arrival does not start a one-second count.
  if (PelnoCurrency* currency = Currency()) currency->OnVisibleCurrencyUpdate.Raise(amount, true);
}

void CurrencyPanelHandler::OnCurrencyUpdate(double value) {
  CurrencyHandler::OnCurrencyUpdate(value);
  if (object().activeInHierarchy()) StartRoutine(UpdateBackground());
}

eng::Routine CurrencyPanelHandler::UpdateBackground() {
  // The text was set just before; waiting lets its layout settle before the width is read.
  co_await eng::EndOfFrame();
  if (!backgroundRect || !currencyText) co_return;
  auto* label = currencyText->GetComponent<eng::RectTransform>();
  if (!label) co_return;
  backgroundRect->SetSizeAlong(0, label->size().x + widthModifier);
}

} // namespace game
