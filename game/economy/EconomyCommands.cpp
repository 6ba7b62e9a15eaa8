// The economy's story commands: paying currency and changing the picture
// on the computer, which is the object standing in the "computers" slot.
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/core/Pelno.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/EconomyChecks.h"
#include "game/economy/UpgradeController.h"
#include "game/economy/UpgradeableObjectHandler.h"
#include "game/room/appearance/PcScreenController.h"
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

eng::Task ChangePcScreen(CommandContext ctx, std::string textureID, float textureDelay) {
  auto* upgrades = Pelno::FindService<UpgradeController>();
  UpgradeableObjectHandler* computer = upgrades ? upgrades->GetUpgradeableObjectControllersByID("computers") : nullptr;
  auto* screen = computer ? computer->GetComponentInChildren<PcScreenController>(true) : nullptr;
  if (!screen) {
    ctx.Fail("there is no computer with a screen in the room");
    co_return;
  }
  screen->SetScreenTexture(textureID, textureDelay);
  co_await eng::Delay(5);
}

const bool economyCommandsAdded = [] {
  CommandTable::Get().Add(MakeCommand<double>("AddCurrency", {{{"amount"}}}, &AddCurrency));
  CommandDef changePcScreen =
      MakeCommand<std::string, float>("ChangePcScreen", {{{"textureID"}, {"textureDelay"}}}, &ChangePcScreen);
  changePcScreen.checkArgs = &CheckChangePcScreen;
  CommandTable::Get().Add(std::move(changePcScreen));
  return true;
}();

} // namespace
} // namespace game
