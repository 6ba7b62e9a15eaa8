// The upgradeable slot data: save keys, offers and their tie-breaks, and
// the count of affordable upgrades.
#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "game/core/SaveService.h"
#include "game/economy/UpgradeService.h"
#include "game/economy/UpgradeableObjectData.h"

namespace economy_tests {
namespace {

class UpgradeModelTest : public EconomyTest {
protected:
  // Builds slot data without a scene or templates. Every slot gets the same dataId, which does no
  // harm to the flags since they are saved by object id; tests therefore use different object ids
  // to stay apart.
  static std::shared_ptr<game::UpgradeableObjectData> Slot(std::vector<std::pair<std::string, float>> objects) {
    auto data = std::make_shared<game::UpgradeableObjectData>();
    data->dataId = "slot";
    for (auto& [id, price] : objects) {
      game::UpgradeableObject o;
      o.objectID = id;
      o.price = price;
      data->upgradeableObjects.push_back(o);
    }
    return data;
  }
  static std::string IdOf(const game::UpgradeableObject* o) { return o ? o->objectID : "none"; }
  // Dereferences without a check, so the save service must already exist when a test calls this.
  game::SaveService& Save() { return *game::Pelno::GetService<game::SaveService>(); }
};

TEST_F(UpgradeModelTest, FlagsAreSavedUnderTheNormalisedId) {
  auto data = Slot({{"My Desk", 100}});
  data->upgradeableObjects[0].upgradeableSubObjects.push_back({"Top Shelf"});
  data->UnlockObjectByID("My Desk");
  data->SetActiveObjectByID("My Desk");
  data->upgradeableObjects[0].upgradeableSubObjects[0].Unlock();
  // "My Desk" becomes "mydesk" in the key: lower case, without the space. The fallback is false,
  // so a flag saved under another key would fail here. Parts have a key group of their own, apart
  // from the objects.
  EXPECT_TRUE(Save().Get<bool>("com.pelnogames.halvora.upgradeableobjects.mydesk.isunlocked", false));
  EXPECT_TRUE(Save().Get<bool>("com.pelnogames.halvora.upgradeableobjects.mydesk.isactive", false));
  EXPECT_TRUE(Save().Get<bool>("com.pelnogames.halvora.upgradeablesubobjects.topshelf.isunlocked", false));
}

TEST_F(UpgradeModelTest, OffersAreTheCheapestAndTheDearestNotOwned) {
  // The objects of a slot, the ids already owned, and the expected offers: paid is the cheapest
  // object not owned, free the dearest.
  struct Case {
    std::vector<std::pair<std::string, float>> objects;
    std::vector<std::string> owned;
    std::string paid, free;
  };
  const Case cases[] = {
      {{{"A", 100}, {"B", 100}}, {}, "A", "A"},               // equal prices keep list order
      {{{"A", 50}, {"B", 200}, {"C", 100}}, {"A"}, "C", "B"}, // the owned one is skipped
      {{{"A", 300}, {"B", 10}, {"C", 300}}, {}, "B", "A"},
      {{{"A", 5}, {"B", 7}}, {"B"}, "A", "A"}, // one left: both offers name it
      {{{"A", 5}, {"B", 7}}, {"A", "B"}, "none", "none"},
  };
  int n = 0;
  for (const Case& c : cases) {
    auto data = Slot(c.objects);
    // Flags are saved by object id and outlast the data, so "A" unlocked in one case would be
    // owned in the next. The case number keeps them apart: A0, A1 and so on.
    for (auto& o : data->upgradeableObjects) o.objectID += std::to_string(n); // a fresh namespace per case
    for (const auto& id : c.owned) data->UnlockObjectByID(id + std::to_string(n));
    // The counter moves on only here, after the ids and the owned list have used the same number
    // as the suffix.
    const std::string suffix = std::to_string(n++);
    EXPECT_EQ(IdOf(data->GetObjectForCurrencyUpgrade()), c.paid == "none" ? "none" : c.paid + suffix);
    EXPECT_EQ(IdOf(data->GetObjectForRewardedUpgrade()), c.free == "none" ? "none" : c.free + suffix);
  }
}

TEST_F(UpgradeModelTest, ASlotWithEverythingOwnedIsMaxedOut) {
  auto data = Slot({{"x1", 1}, {"x2", 2}});
  EXPECT_TRUE(data->CanUpgrade());
  EXPECT_FALSE(data->HasOnlyOneUpgradeLeft());
  data->UnlockObjectByID("x1");
  EXPECT_TRUE(data->HasOnlyOneUpgradeLeft());
  data->UnlockObjectByID("x2");
  EXPECT_FALSE(data->CanUpgrade());
  EXPECT_TRUE(data->IsMaxedOut());
  // With nothing left this is false again: the query means exactly one, not at most one.
  EXPECT_FALSE(data->HasOnlyOneUpgradeLeft());
}

TEST_F(UpgradeModelTest, ActiveObjectQueriesAndTheUnknownIdThatClearsThem) {
  auto data = Slot({{"q1", 1}, {"q2", 2}, {"q3", 3}});
  EXPECT_EQ(IdOf(data->GetActiveOrFirstAvailableObject()), "q1"); // nothing owned: the first
  data->UnlockObjectByID("q2");
  EXPECT_EQ(IdOf(data->GetActiveOrFirstAvailableObject()), "q2"); // the first owned
  // q3 is not unlocked, yet it can be made active, and it then takes precedence over q2, the first
  // owned object.
  data->SetActiveObjectByID("q3");
  EXPECT_EQ(IdOf(data->GetActiveObject()), "q3");
  EXPECT_EQ(IdOf(data->GetActiveOrFirstAvailableObject()), "q3");
  // Unlocking an unknown id passes without effect on the slot, but activating one clears the
  // active flag of q3, so both the active object and its template come back null.
  data->UnlockObjectByID("nothing");
  data->SetActiveObjectByID("nothing");
  EXPECT_EQ(data->GetActiveObject(), nullptr);
  EXPECT_EQ(data->GetActiveObjectTemplate(), nullptr);
  EXPECT_EQ(IdOf(data->GetObjectByID("Q1")), "none"); // case-sensitive
}

TEST_F(UpgradeModelTest, PartsWithOneIdShareAFlagAcrossSlots) {
  auto first = Slot({{"s1", 1}});
  auto second = Slot({{"s2", 1}});
  first->upgradeableObjects[0].upgradeableSubObjects.push_back({"lights"});
  second->upgradeableObjects[0].upgradeableSubObjects.push_back({"lights"});
  second->upgradeableObjects[0].upgradeableSubObjects.push_back({"cables"});
  EXPECT_TRUE(first->upgradeableObjects[0].CanUpgrade());
  // A part's flag depends on its own id alone, not on the object or slot around it. Unlocking
  // "lights" in the first slot leaves that object without locked parts, and moves the second
  // slot's next part on to "cables".
  first->upgradeableObjects[0].upgradeableSubObjects[0].Unlock();
  EXPECT_TRUE(second->upgradeableObjects[0].upgradeableSubObjects[0].IsUnlocked());
  EXPECT_FALSE(first->upgradeableObjects[0].CanUpgrade());
  EXPECT_EQ(second->upgradeableObjects[0].GetNextSubObjectToUnlock()->subObjectID, "cables");
}

TEST_F(UpgradeModelTest, AffordingNeedsTheStoredAmountToReachThePrice) {
  auto data = Slot({{"p1", 120}});
  // The limit is inclusive: 119 is one short of the price of 120, and exactly 120 is enough.
  Coins().SetCurrency(119, true);
  EXPECT_FALSE(data->upgradeableObjects[0].CanAfford());
  Coins().SetCurrency(120, true);
  EXPECT_TRUE(data->upgradeableObjects[0].CanAfford());
}

TEST_F(UpgradeModelTest, TheServiceCountsLockedObjectsThePlayerCanPayFor) {
  auto* service = Make("Upgrades")->AddComponent<game::UpgradeService>();
  auto slot = Slot({{"c1", 0}, {"c2", 100}, {"c3", 300}});
  // c1 is unlocked below and so never counted, although its price of 0 could always be paid.
  slot->dataId = "chairs";
  service->upgradeableObjectDatas.push_back(eng::AssetRef<game::UpgradeableObjectData>(slot));
  slot->UnlockObjectByID("c1");
  Coins().SetCurrency(99, true);
  EXPECT_EQ(service->GetTotalUpgradeableObjectCount(), 0);
  EXPECT_FALSE(service->CanAffordAnyUpgrade());
  Coins().SetCurrency(300, true);
  // Each price is compared with the full amount on its own: c2 at 100 and c3 at 300 both count
  // with 300 coins, although buying the two would take 400.
  EXPECT_EQ(service->GetTotalUpgradeableObjectCount(), 2);
  // The lookup returns the registered object itself, not a copy, so changes made through it reach
  // the slot.
  EXPECT_EQ(service->GetUpgradeDataById("chairs"), slot.get());
  EXPECT_EQ(service->GetUpgradeDataById("desks"), nullptr);
}

// A plain TEST without the fixture: these two methods work on the data alone and need no services
// set up here.
TEST(UpgradeAuthoringTest, PricesStepAndBlankIdsTakeTheTemplateName) {
  game::UpgradeableObjectData data;
  data.upgradeableObjects.resize(3);
  // The first price is 100 and each later one is 50 higher, so the third is 100 + 2 * 50 = 200.
  data.SetPrices(100, 50);
  EXPECT_EQ(data.upgradeableObjects[2].price, 200);
  auto original = std::make_shared<eng::TemplateAsset>();
  original->root = eng::Json::parse(R"({ "name": "Gaming Chair 2" })");
  data.upgradeableObjects[0].objectTemplate = eng::TemplateRef("t.json", original);
  data.upgradeableObjects[1].objectID = "kept";
  // Only blank ids are filled, from the template's name in the normalised form: "Gaming Chair 2"
  // gives "gamingchair2". An id already set stays as it is.
  data.FillBlankIds();
  EXPECT_EQ(data.upgradeableObjects[0].objectID, "gamingchair2");
  EXPECT_EQ(data.upgradeableObjects[1].objectID, "kept");
  EXPECT_EQ(data.upgradeableObjects[2].objectID, ""); // no template, nothing to name it after
}

} // namespace
} // namespace economy_tests
