#pragma once
// One currency of the game: its amount, kept in the save table (not in a
// field) under "{application id}_{key}_CurrencyKey", and the two ways a
// change reaches the counters on screen.
//
// - SetCurrency/AddCurrency with an `isAnimated` flag store the amount and
//   raise OnVisibleCurrencyUpdate(change, flag): every shown counter counts
//   to it (a true flag shows it at once).
// - The flow forms store the amount and hand the change to the one counter
//   holding the flow slot, whose pieces fly to it from `senderPos` and step
//   the counters up as they land; `onComplete` runs when the last lands.
//   With no counter in the slot the counters count as above and
//   `onComplete` runs at once, so a caller waiting for it (the reload after
//   a won story) never waits forever.
//
// A stored amount is never negative: storing zero or less stores 0. The
// change reported is always the requested amount minus the old one.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Event.h"
#include "game/economy/CurrencyScriptable.h"

namespace game {

enum class CurrencySetType { Animated = 0, Instant = 1, PelnoFlow = 2 };

class PelnoCurrency {
public:
  static constexpr const char* CurrencyKey = "CurrencyKey";
  // change, where the pieces start (root canvas units, (0, 0) at its centre),
  // what to run when the last piece lands, the piece count (0: by value).
  using FlowListener = std::function<void(double, glm::vec2, std::function<void()>, std::uint32_t)>;

  explicit PelnoCurrency(std::shared_ptr<const CurrencyScriptable> currencyScriptable);

  const CurrencyScriptable& Scriptable() const { return *currencyScriptable_; }
  const std::shared_ptr<const CurrencyScriptable>& ScriptableAsset() const { return currencyScriptable_; }
  std::string saveKey() const;

  // The stored amount; 0 without a save service.
  double Currency() const;

  double SetCurrency(double amount, bool isAnimated);
  double SetCurrency(double amount, glm::vec2 senderPos, std::function<void()> onComplete,
                     std::uint32_t pelnoFlowOverride);
  double AddCurrency(double amount, bool isAnimated) { return SetCurrency(Currency() + amount, isAnimated); }
  double AddCurrency(double amount, glm::vec2 senderPos, std::function<void()> onComplete,
                     std::uint32_t pelnoFlowOverride) {
    return SetCurrency(Currency() + amount, senderPos, std::move(onComplete), pelnoFlowOverride);
  }

  eng::Event<double, bool> OnVisibleCurrencyUpdate; ///< change, instant

  // The flow slot holds one listener; the last counter to take it holds it.
  void SetFlowListener(const void* owner, FlowListener listener);
  // Empties the slot only while `owner` holds it.
  void ClearFlowListener(const void* owner);
  bool HasFlowListener() const { return static_cast<bool>(flowListener_); }

private:
  void Store(double amount) const;

  std::shared_ptr<const CurrencyScriptable> currencyScriptable_;
  FlowListener flowListener_;
  const void* flowOwner_ = nullptr;
};

} // namespace game
