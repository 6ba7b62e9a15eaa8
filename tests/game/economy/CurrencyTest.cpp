// The currency, its service and its counters.
#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "engine/core/Time.h"
#include "game/core/SaveService.h"
#include "game/economy/CurrencyPanelHandler.h"
#include "game/ui/LevelCompletePopup.h"

namespace economy_tests {
namespace {

using CurrencyTest = EconomyTest;

TEST_F(CurrencyTest, TheAmountLivesInTheSaveUnderTheApplicationAndKey) {
  // The key is the application identifier, the currency's key and a fixed ending, joined by
  // underscores. Changing any of them would leave amounts already saved under the old key unread.
  EXPECT_EQ(Coins().saveKey(), "com.test.app_coins_CurrencyKey");
  EXPECT_EQ(Coins().SetCurrency(120, false), 120);
  auto* save = game::Pelno::GetService<game::SaveService>();
  // The default of -1 tells a missing entry from a stored amount.
  EXPECT_EQ(save->Get<double>("com.test.app_coins_CurrencyKey", -1.0), 120);
}

TEST_F(CurrencyTest, StoringZeroOrLessStoresZeroButReportsTheRequestedChange) {
  Coins().SetCurrency(30, false);
  std::vector<double> changes;
  auto connection = Coins().OnVisibleCurrencyUpdate.Subscribe([&](double change, bool) { changes.push_back(change); });
  // 30 - 50 is -20, which is stored as 0. Listeners still hear the requested -50, not the -30 by
  // which the amount really fell.
  EXPECT_EQ(Coins().AddCurrency(-50, false), 0);
  EXPECT_EQ(Stored(), 0);
  EXPECT_EQ(changes, std::vector<double>{-50});
  // The listener holds a reference to the local list, so it is cut off before the list goes away.
  connection.Disconnect();
}

TEST_F(CurrencyTest, TheStartingCurrencyIsGivenOnceThreeFramesAfterStart) {
  auto* save = game::Pelno::GetService<game::SaveService>();
  // The fixture's service has already made its grant of nothing and set the flag, so it is
  // replaced and the flag cleared to get a true first start.
  eng::DestroyImmediate(&currencies->object());
  save->Set("Pelno.CurrencyService.IsStartingCurrencyGiven", false); // a fresh save
  currencies = MakeCurrencyService(50);
  RunFrames(2);
  EXPECT_EQ(Stored(), 0);
  RunFrames(1);
  EXPECT_EQ(Stored(), 50);
  EXPECT_TRUE(currencies->IsStartingCurrencyGiven());

  // The next game scene's service reads the flag back and gives nothing.
  eng::DestroyImmediate(&currencies->object());
  EXPECT_TRUE(save->Get<bool>("Pelno.CurrencyService.IsStartingCurrencyGiven", false));
  currencies = MakeCurrencyService(50);
  // Five frames go past the third, where the grant is made, so a second one would show up as 100.
  RunFrames(5);
  EXPECT_EQ(Stored(), 50);
}

TEST_F(CurrencyTest, LookupsByIndexKeyAndAsset) {
  EXPECT_EQ(currencies->GetCurrency(0), &Coins());
  EXPECT_EQ(currencies->GetCurrency(1), nullptr);
  EXPECT_EQ(currencies->GetCurrency(-1), nullptr);
  EXPECT_EQ(currencies->GetCurrency(std::string_view("coins")), &Coins());
  // Keys are compared with their case: "Coins" is not "coins".
  EXPECT_EQ(currencies->GetCurrency(std::string_view("Coins")), nullptr);
  EXPECT_EQ(currencies->GetCurrency(coins.get()), &Coins());
  // An asset that isn't in the service's list has no currency, even though it is a valid object.
  game::CurrencyScriptable other;
  EXPECT_EQ(currencies->GetCurrency(&other), nullptr);
}

TEST(CurrencyFormatTest, CountersWriteTheAmountAsTheCurrencyAsks) {
  struct Case {
    bool abbreviate, format;
    std::string special;
    double value;
    std::string text;
  };
  const Case cases[] = {
      {false, false, "", 0, "0"},              // "#" writes nothing for 0
      {false, false, "", 1234.6, "1235"},      // "#": whole, no groups
      {false, true, "", 1234567, "1,234,567"}, // "N0"
      {true, true, "", 12345, "12.3k"},        // abbreviation wins over the format
      {false, true, "{0} coins", 0, "0 coins"},
      {false, true, "  ", 5, "5"}, // a blank format is no format
  };
  for (const Case& c : cases) {
    game::CurrencyScriptable currency;
    currency.willAbbrivate = c.abbreviate;
    currency.willFormat = c.format;
    currency.specialFormat = c.special;
    EXPECT_EQ(currency.FormatAmount(c.value), c.text) << c.value << " '" << c.special << "'";
  }
}

TEST_F(CurrencyTest, ACounterCountsToAChangeOverOneSecondOfGameTime) {
  for (float speed : {1.0f, 2.0f}) {
    SCOPED_TRACE(speed);
    auto* counter = Counter();
    Show(counter);
    // The second pass starts from the 100 the first one left, so all limits are taken from the
    // stored amount.
    const double start = Stored();
    eng::Time::SetTimeScale(speed);
    Coins().AddCurrency(100, false);
    EXPECT_EQ(Stored(), start + 100); // stored at once
    // Dividing by the speed keeps the game time equal in both passes: at speed 2, 0.225 s of
    // running is 0.45 s of game time. An even count would then stand 45 above the start, and the
    // limits of 30 and 70 leave room for easing.
    RunFor(0.45 / speed);
    EXPECT_TRUE(counter->IsCounting());
    const double halfway = std::stod(Label(counter));
    EXPECT_GT(halfway, start + 30);
    EXPECT_LT(halfway, start + 70);
    // Brings the game time to 1.05 s, just past the end of the count.
    RunFor(0.6 / speed);
    EXPECT_FALSE(counter->IsCounting());
    EXPECT_EQ(Label(counter), eng::fmtnum::Hash(start + 100));
    // The time scale is global, so it is put back before the next pass, and the old counter is
    // removed so that only one follows the currency.
    eng::Time::SetTimeScale(1);
    eng::DestroyImmediate(&counter->object());
  }
}

TEST_F(CurrencyTest, ASecondChangeWithinTheSecondLandsTheFirstAndCountsOnFromThere) {
  auto* counter = Counter();
  Show(counter);
  Coins().SetCurrency(0, false);
  // Lets any count down to zero finish, so the next change starts from a settled counter.
  RunFor(1.1);
  Coins().AddCurrency(100, false);
  RunFor(0.3);
  Coins().AddCurrency(40, false);
  EXPECT_EQ(counter->ShownCurrency(), 100); // the first change landed
  RunFor(0.1);
  // A tenth of a second into the second count the label is already at 100 or more, so it counts
  // from 100 to 140 and not from wherever the first count had got to.
  EXPECT_GE(std::stod(Label(counter)), 100);
  RunFor(1);
  EXPECT_EQ(Label(counter), "140");
}

TEST_F(CurrencyTest, AChangeWhileTheCounterIsInactiveShowsAtOnceWhenItIsNextShown) {
  auto* counter = Counter();
  Show(counter);
  counter->object().SetActive(false);
  Coins().SetCurrency(75, false);
  counter->object().SetActive(true);
  Show(counter);
  // Show waits only for the appear to finish; the label must read 75 by then with no count
  // running.
  EXPECT_EQ(Label(counter), "75");
  EXPECT_FALSE(counter->IsCounting());
}

TEST_F(CurrencyTest, HidingACountingCounterLandsTheCount) {
  auto* counter = Counter();
  Show(counter);
  Coins().SetCurrency(0, false);
  RunFor(1.1);
  Coins().AddCurrency(60, false);
  RunFor(0.2);
  // At 0.2 s the count to 60 is far from done. Hiding must finish it at once, or the counter would
  // come back with a half-counted amount.
  counter->Disappear();
  EXPECT_FALSE(counter->IsCounting());
  EXPECT_EQ(counter->ShownCurrency(), 60);
}

TEST_F(CurrencyTest, ACounterOfAnUnknownCurrencyShowsAndFollowsNothing) {
  auto* counter = Counter();
  // A fresh asset is unknown to the service, so the counter finds no currency to follow.
  counter->currencyScriptable = eng::AssetRef<game::CurrencyScriptable>(std::make_shared<game::CurrencyScriptable>());
  // The dash is a marker: if it survives both the showing and the change, the label was never
  // written.
  counter->currencyText->SetText("-");
  Show(counter);
  Coins().AddCurrency(10, false);
  RunFor(1.2);
  EXPECT_EQ(Label(counter), "-");
  EXPECT_EQ(counter->Currency(), nullptr);
}

TEST_F(CurrencyTest, APanelCounterSizesItsBackgroundToTheLabel) {
  eng::SceneObject* o = Node("Panel");
  o->AddComponent<game::PelnoFlowHandler>();
  auto* panel = o->AddComponent<game::CurrencyPanelHandler>();
  panel->currencyScriptable = currencies->currencyScriptables[0];
  panel->widthModifier = 50;
  panel->backgroundRect = Node("Background", o)->GetComponent<eng::RectTransform>();
  eng::SceneObject* label = Node("Label", o);
  panel->currencyText = label->AddComponent<eng::Text>();
  label->GetComponent<eng::RectTransform>()->SetSizeDelta({120, 60});
  // The panel becomes active only after its label, background and currency are set.
  Activate(o);
  Show(panel);
  RunFrames(2);
  // The label's width of 120 plus the widthModifier of 50.
  EXPECT_FLOAT_EQ(panel->backgroundRect->size().x, 170);
}

} // namespace
} // namespace economy_tests
