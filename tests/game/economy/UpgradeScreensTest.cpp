// The upgrade screens: the object menu's offers, the overview menu, and the
// home menu's upgrade button with its badge.
#include <gtest/gtest.h>

#include "UpgradeFixture.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "engine/ui/CanvasGroup.h"
#include "game/economy/ObjectUpgradeMenu.h"
#include "game/economy/RewardedAvailabilityChecker.h"
#include "game/economy/UpgradeButtonHandler.h"
#include "game/economy/UpgradeableObjectUIHandlerBase.h"
#include "game/publisher/PelnoFramework.h"
#include "game/publisher/ScriptedAdBackend.h"
#include "game/ui/DefaultButton.h"

namespace economy_tests {
namespace {

// Builds the template for one kind of offer. The JSON leaves the first component without a type,
// and kind fills it in, so both kinds of handler share one layout. References such as
// "@buy:DefaultButton" point at the child with that id and the component type on it, so ids and
// references have to change together. The path is made from kind too, which keeps the two
// templates under different names.
eng::TemplateRef OfferTemplate(const char* kind) {
  auto original = std::make_shared<eng::TemplateAsset>();
  original->root = eng::Json::parse(R"({ "name": "Offer", "rect": { "size": [300, 400] },
    "components": [ { "previewButton": "@preview:DefaultButton", "upgradeButton": "@buy:DefaultButton",
                      "priceText": "@price:Text" } ],
    "children": [
      { "name": "Preview", "id": "preview", "rect": {}, "components": [ { "type": "Button" }, { "type": "DefaultButton" } ] },
      { "name": "Buy", "id": "buy", "rect": {}, "components": [ { "type": "Button" }, { "type": "DefaultButton" } ] },
      { "name": "Price", "id": "price", "rect": {}, "components": [ { "type": "Text" } ] } ] })");
  original->root["components"][0]["type"] = kind;
  return eng::TemplateRef(std::string("ui/") + kind + ".json", original);
}

// A room with a single slot of three desks priced 0, 100 and 300, and an upgrade menu wired up by
// hand. The tests set the coin balance, tap the offers' buttons and let time run, then look at the
// balance, the active desk and the game state.
class UpgradeScreensTest : public UpgradeFixture {
protected:
  UpgradeScreensTest() {
    // The fixture keeps its own pointer to the backend, so a test can change how videos behave
    // after the framework has been given it, and read the recorded placements.
    ads = std::make_shared<game::ScriptedAdBackend>();
    game::PelnoFramework::SetAdBackend(ads);
    BuildRoom({{"desks", {{"desk_a", 0}, {"desk_b", 100}, {"desk_c", 300}}}});
    eng::SceneObject* o = Node("ObjectUpgradeMenu");
    content = o->AddComponent<eng::CanvasGroup>();
    menu = o->AddComponent<game::ObjectUpgradeMenu>();
    menu->contentTransform = content;
    menu->buttonsParentTransform = Node("Buttons", o)->GetComponent<eng::RectTransform>();
    menu->currencyUIHandlerTemplate = OfferTemplate("UpgradeableObjectCurrencyUIHandler");
    menu->rewardedUIHandlerTemplate = OfferTemplate("UpgradeableObjectRewardedUIHandler");
    // Activated last, once the content, the button parent and both templates are assigned.
    Activate(o);
  }

  // Opens the close-up of the desks as its world button does.
  void OpenDesks() {
    menu->Init(Slot(0));
    SetState(game::GameState::ObjectUpgrade);
    controller->StartObjectUpgrade(Slot(0));
    menu->Appear();
    RunFor(3);
  }
  // Each offer as "kind price", in the menu's order.
  std::vector<std::string> Offers() {
    std::vector<std::string> out;
    for (auto* offer : menu->Offers()) {
      // Only the currency handler counts as a coin offer; whatever else the menu lists is written
      // as "video".
      const bool paid = dynamic_cast<game::UpgradeableObjectCurrencyUIHandler*>(offer) != nullptr;
      out.push_back(std::string(paid ? "coins " : "video ") + offer->Offered()->objectID + " " +
                    offer->priceText->text());
    }
    return out;
  }
  // Looks the offer up in the menu's present list. A purchase rebuilds that list, so Offer(0) can
  // be another object after a tap, and a pointer held from before should not be used. An index
  // past the end throws and fails the test.
  game::UpgradeableObjectUIHandlerBase* Offer(std::size_t i) { return menu->Offers().at(i); }

  std::shared_ptr<game::ScriptedAdBackend> ads;
  eng::CanvasGroup* content = nullptr;
  game::ObjectUpgradeMenu* menu = nullptr;
};

TEST_F(UpgradeScreensTest, TheOffersFollowWhatIsLeftAndWhatThePlayerCanPay) {
  struct Case {
    double coins;
    std::vector<std::string> owned;
    std::vector<std::string> offers;
  };
  // The rows share one slot and run in order, so unlocks carry over and the row that owns desk_b
  // has to come last. With 150 coins desk_b at 100 can be paid and the dearest, desk_c, is offered
  // for a video. With 50 neither can be paid. With 1000 desk_c at 300 could be paid, yet it stays
  // a video offer.
  const Case cases[] = {
      {150, {}, {"coins desk_b 100", "video desk_c Free"}},
      {50, {}, {"video desk_b Free", "video desk_c Free"}}, // unaffordable: the cheapest for a video too
      {1000, {"desk_b"}, {"video desk_c Free"}},            // one left: one video offer, whatever the coins
  };
  for (const Case& c : cases) {
    Coins().SetCurrency(c.coins, true);
    for (const auto& id : c.owned) datas[0]->UnlockObjectByID(id);
    menu->Init(Slot(0));
    menu->UpdateUI();
    EXPECT_EQ(Offers(), c.offers) << c.coins;
  }
}

TEST_F(UpgradeScreensTest, BuyingForCoinsSpendsThePriceAndRebuildsTheOffers) {
  // 150 covers desk_b at 100 but not desk_c at 300, and leaves 50 after the purchase.
  Coins().SetCurrency(150, true);
  OpenDesks();
  ASSERT_EQ(Offers(), (std::vector<std::string>{"coins desk_b 100", "video desk_c Free"}));
  EXPECT_FLOAT_EQ(content->alpha, 1);
  Offer(0)->upgradeButton->Tap();
  EXPECT_EQ(Stored(), 50);
  EXPECT_EQ(ActiveId(Slot(0)), "desk_b");
  EXPECT_EQ(Offers(), (std::vector<std::string>{"video desk_c Free"}));
}

TEST_F(UpgradeScreensTest, ATapOnAnOfferThePlayerCannotPayGivesTheWarningAndSpendsNothing) {
  Coins().SetCurrency(150, true);
  OpenDesks();
  auto& haptics = engine.Module<eng::Haptics>().Record();
  // The coin offer was built when 150 coins were there and is still on screen. The price therefore
  // has to be checked against the balance at the moment of the tap: 40 is less than 100.
  Coins().SetCurrency(40, true); // spent elsewhere since the menu opened
  Offer(0)->upgradeButton->Tap();
  EXPECT_EQ(Stored(), 40);
  EXPECT_EQ(haptics.Count(eng::HapticType::Warning), 1);
  EXPECT_EQ(ActiveId(Slot(0)), "desk_a");
}

TEST_F(UpgradeScreensTest, ACoinOfferTappedWhileThePreviewAnimatesSpendsNothing) {
  Coins().SetCurrency(150, true);
  OpenDesks();
  Offer(1)->previewButton->Tap(); // desk_c drops in for a look
  ASSERT_TRUE(Slot(0)->IsInProgress());
  // The 150 coins would pay for desk_b, so only the running preview can be the reason that this
  // tap is refused.
  Offer(0)->upgradeButton->Tap();
  EXPECT_EQ(Stored(), 150);
  EXPECT_FALSE(datas[0]->GetObjectByID("desk_b")->IsUnlocked());
  RunFor(0.3);
  Offer(0)->upgradeButton->Tap(); // the slot is idle again
  EXPECT_EQ(Stored(), 50);
  EXPECT_TRUE(datas[0]->GetObjectByID("desk_b")->IsActive());
}

TEST_F(UpgradeScreensTest, AWatchedVideoGivesTheDearestObjectWithItsPlacement) {
  // No coins are given here, so both offers are videos: index 0 is desk_b and index 1 is desk_c.
  OpenDesks();
  // A video that is not watched to the end must unlock nothing, and the offer must stay usable for
  // the second try.
  ads->watchRewarded = false;
  Offer(1)->upgradeButton->Tap();
  EXPECT_FALSE(datas[0]->GetObjectByID("desk_c")->IsUnlocked());
  ads->watchRewarded = true;
  Offer(1)->upgradeButton->Tap();
  // The placement carries the object's id. It is recorded when the video is asked for, so the
  // unrewarded try is in the list as well.
  EXPECT_EQ(ads->Placements(game::ScriptedAdBackend::Kind::Rewarded),
            (std::vector<std::string>{"upgrade_desk_c_rewarded", "upgrade_desk_c_rewarded"}));
  RunFor(0.3);
  EXPECT_EQ(ActiveId(Slot(0)), "desk_c");
  EXPECT_EQ(Stored(), 0);
}

TEST_F(UpgradeScreensTest, BuyingTheLastObjectHidesTheOffersAndGoesBackToTheOverview) {
  // Unlocked before the menu opens, which leaves desk_c as the only object still to get.
  datas[0]->UnlockObjectByID("desk_b");
  OpenDesks();
  ASSERT_EQ(Offers(), (std::vector<std::string>{"video desk_c Free"}));
  Offer(0)->upgradeButton->Tap();
  EXPECT_TRUE(Offers().empty());
  // The return has two stages. Half a second after the tap the offers have faded out but the
  // close-up is still the state; by 1.1 seconds the state is the overview.
  RunFor(0.5);
  EXPECT_FLOAT_EQ(content->alpha, 0);
  EXPECT_EQ(State(), game::GameState::ObjectUpgrade);
  RunFor(0.6);
  EXPECT_EQ(State(), game::GameState::RoomUpgrade);
}

TEST_F(UpgradeScreensTest, TheHomeBadgeShowsOnlyWhenSomethingIsAffordableAndThenPulses) {
  eng::SceneObject* o = Node("Upgrade");
  o->AddComponent<eng::Button>();
  auto* button = o->AddComponent<game::UpgradeButtonHandler>();
  eng::SceneObject* badge = Node("Badge", o);
  button->notificationParent = badge;
  Activate(o);
  // The cheapest locked desk costs 100, so 99 is just short and 100 is exactly enough. The
  // affordable amount comes last because the pulse below needs the badge showing.
  for (double coins : {99.0, 100.0}) {
    Coins().SetCurrency(coins, true);
    button->Init();
    RunFor(0.3);
    EXPECT_EQ(button->IsBadgeShown(), coins >= 100) << coins;
  }
  // The largest scale over 30 frames is kept, so the check does not depend on the frame at which
  // the pulse peaks.
  float largest = 1;
  for (int frame = 0; frame < 30; ++frame) {
    RunFrames(1);
    largest = std::max(largest, badge->transform().localScale.x);
  }
  EXPECT_GT(largest, 1.15f);
  button->Tap();
  EXPECT_EQ(State(), game::GameState::RoomUpgrade);
  EXPECT_TRUE(controller->IsMoving());
}

TEST_F(UpgradeScreensTest, TheRewardedCheckerShowsWhatFitsTheVideosAvailability) {
  eng::SceneObject* o = Node("Checker");
  auto* checker = o->AddComponent<game::RewardedAvailabilityChecker>();
  eng::SceneObject* on = Node("On", o);
  eng::SceneObject* off = Node("Off", o);
  checker->onRewardedObjects = {on};
  checker->offRewardedObjects = {off};
  // Set before activation, so that the checker finds no video available when it starts.
  ads->rewardedAvailable = false;
  Activate(o);
  RunFrames(2);
  EXPECT_FALSE(on->activeSelf());
  EXPECT_TRUE(off->activeSelf());
  // The backend still says that no video is available. The checker has to follow the value carried
  // by the event, and at once, since no frame runs before the checks.
  game::PelnoFramework::OnRewardedAvailabilityChanged().Raise(true);
  EXPECT_TRUE(on->activeSelf());
  EXPECT_FALSE(off->activeSelf());
}

} // namespace
} // namespace economy_tests
