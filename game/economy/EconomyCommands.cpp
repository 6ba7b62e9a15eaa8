// The economy's story commands: paying currency.
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/core/Pelno.h"
#include "game/economy/CurrencyService.h"
#include "game/story/CommandTable.h"

namespace game {
namespace {

// The stored amount rises at once; the counters count to it over a second.
eng::Task AddCurrency(CommandContext ctx, double amount) {
  auto* currencies = Pelno::GetService<CurrencyService>();
  PelnoCurrency* currency = currencies ? currencies->GetCurrency(0) : nullptr;
  if (!currency) {
    ctx.Fail("there is no currency to add to");
    co_return;
  }
  currency->AddCurrency(amount, false);
  eng::Log::Info("Currency Added " + eng::fmtnum::Plain(amount));
}

const bool registered = [] {
  CommandTable::Get().Add(MakeCommand<double>("AddCurrency", {{{"amount"}}}, &AddCurrency));
  return true;
}();

} // namespace
} // namespace game
