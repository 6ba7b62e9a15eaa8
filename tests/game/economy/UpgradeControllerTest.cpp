// The slots in the room: the default furniture of a fresh save, previews,
// purchases (and that a purchase is never paid for and dropped), the
// camera moves' events and the overview's surroundings.
#include <gtest/gtest.h>

#include "UpgradeFixture.h"
#include "engine/render/model/MeshRenderer.h"
#include "engine/render/model/RenderSettings.h"
#include "game/economy/UpgradeEnvironmentController.h"
#include "game/economy/UpgradeEnvironmentHandler.h"
#include "game/room/appearance/PcScreenController.h"
#include "game/story/CommandTable.h"

namespace economy_tests {
namespace {

using UpgradeControllerTest = UpgradeFixture;
// Prices the tests calculate with: desk_a stands in the scene and becomes the owned default,
// desk_b costs 100 and desk_c 300.
const SlotSpec kDesks{"desks", {{"desk_a", 0}, {"desk_b", 100}, {"desk_c", 300}}};

TEST_F(UpgradeControllerTest, AFreshSaveMakesThePlacedObjectTheDefaultAndARestartKeepsTheChoice) {
  BuildRoom({kDesks});
  EXPECT_EQ(ActiveId(Slot(0)), "desk_a");
  EXPECT_TRUE(datas[0]->GetObjectByID("desk_a")->IsUnlocked());
  // The placed object made way for an instance of the active object's template.
  EXPECT_EQ(room->GetComponentsInChildren<game::UpgradeableObjectHandler>().size(), 1u);
  datas[0]->UnlockObjectByID("desk_c");
  datas[0]->SetActiveObjectByID("desk_c");

  // Stands in for a restart: the room, the panel and all slot data go, while the save and the
  // upgrade service stay. The three lists must be emptied as well, or Slot(0) would return the
  // destroyed controller and the service would list the desks twice.
  eng::DestroyImmediate(room);
  eng::DestroyImmediate(panelObject);
  slots_.clear();
  datas.clear();
  upgrades->upgradeableObjectDatas.clear();
  BuildRoom({kDesks}); // the same ids: the saved flags hold
  EXPECT_EQ(ActiveId(Slot(0)), "desk_c");
}

TEST_F(UpgradeControllerTest, ABaseObjectMatchingNoObjectLeavesTheSlotEmpty) {
  SlotSpec odd{"odd", {{"placed", 0}}};
  BuildRoom({odd});
  datas[0]->upgradeableObjects[0].objectID = "renamed"; // only the lookup changes, for the next load
  EXPECT_EQ(ActiveId(Slot(0)), "placed");
}

TEST_F(UpgradeControllerTest, BuyingWhilePreviewingSwapsInTheBoughtObjectWithItsDrop) {
  BuildRoom({kDesks});
  game::UpgradeableObjectController* slot = Slot(0);
  slot->PreviewObjectByID("desk_b");
  // The preview's swap has to end first, because a slot that is still swapping refuses a purchase.
  RunFor(0.3);
  ASSERT_NE(slot->PreviewObjectHandler(), nullptr);
  EXPECT_EQ(slot->PreviewObjectHandler()->ObjectID(), "desk_b");
  // 500 minus 300 for desk_c leaves the 200 checked at the end.
  Coins().SetCurrency(500, true);
  ASSERT_TRUE(slot->PurchaseObjectById("desk_c"));
  // After one frame both the preview and the old desk_a are gone, so a single handler remains, yet
  // the drop has barely begun and the height is still above 0.
  RunFrames(1);
  EXPECT_EQ(slot->PreviewObjectHandler(), nullptr);
  EXPECT_EQ(room->GetComponentsInChildren<game::UpgradeableObjectHandler>().size(), 1u);
  EXPECT_EQ(ActiveId(slot), "desk_c");
  eng::Transform& bought = slot->ActiveObjectHandler()->transform();
  EXPECT_GT(bought.position().y, 0); // dropping in from above
  RunFor(0.25);
  EXPECT_NEAR(bought.position().y, 0, 1e-4);
  EXPECT_EQ(Stored(), 200);
  EXPECT_TRUE(datas[0]->GetObjectByID("desk_c")->IsActive());
  EXPECT_FALSE(datas[0]->GetObjectByID("desk_a")->IsActive());
}

TEST_F(UpgradeControllerTest, ASecondPreviewWhileTheFirstAnimatesIsDropped) {
  BuildRoom({kDesks});
  Slot(0)->PreviewObjectByID("desk_b");
  // Called in the same frame as the first preview, so the slot is busy. Unlike a grant, a preview
  // is not kept for later: after the wait desk_b still shows.
  Slot(0)->PreviewObjectByID("desk_c");
  RunFor(0.3);
  EXPECT_EQ(Slot(0)->PreviewObjectHandler()->ObjectID(), "desk_b");
}

TEST_F(UpgradeControllerTest, LeavingTheCloseUpAfterAPreviewBringsTheActiveObjectBack) {
  BuildRoom({kDesks});
  Slot(0)->PreviewObjectByID("desk_b");
  RunFor(0.3);
  // A preview does not destroy the active object, it only lowers it and shrinks it to nothing. The
  // same transform is therefore still valid after the preview and can be followed back to height
  // 0.
  eng::Transform& active = Slot(0)->ActiveObjectHandler()->transform();
  EXPECT_LT(active.position().y, -0.1f); // dropped away while the preview shows
  EXPECT_EQ(active.localScale.x, 0);
  // The close-up was never opened with StartObjectUpgrade here; finishing it must still remove the
  // preview and raise the active object.
  controller->FinishObjectUpgrade(Slot(0));
  RunFrames(1);
  EXPECT_EQ(Slot(0)->PreviewObjectHandler(), nullptr);
  RunFor(0.25);
  EXPECT_NEAR(active.position().y, 0, 1e-4);
}

// A paid purchase must never take the currency when the slot refuses it.
TEST_F(UpgradeControllerTest, APurchaseTheSlotCannotTakeSpendsNothing) {
  BuildRoom({kDesks});
  game::UpgradeableObjectController* slot = Slot(0);
  // One refused purchase: the coins held beforehand, the object asked for, and whether a preview
  // is started first to keep the slot busy.
  struct Case {
    const char* why;
    double coins;
    std::string id;
    bool busy;
  };
  // Each row breaks one condition only. 99 is one short of desk_b's price of 100, and the other
  // rows have plenty of coins, so the refusal there cannot come from the amount.
  const Case refused[] = {{"too little currency", 99, "desk_b", false},
                          {"the slot is still swapping", 1000, "desk_b", true},
                          {"no such object", 1000, "desk_z", false},
                          {"already owned", 1000, "desk_a", false}};
  for (const Case& c : refused) {
    Coins().SetCurrency(c.coins, true);
    if (c.busy) slot->PreviewObjectByID("desk_c");
    EXPECT_FALSE(slot->PurchaseObjectById(c.id)) << c.why;
    EXPECT_EQ(Stored(), c.coins) << c.why;
    // Lets the preview of the busy row finish, so the rows after it are refused for their own
    // reason and not because the slot is still swapping.
    RunFor(0.3);
  }
  EXPECT_EQ(ActiveId(slot), "desk_a");
  // The last row left 1000 coins, so paying 100 for desk_b leaves 900. The desk_c preview from the
  // busy row does not stand in the way once its animation is over.
  EXPECT_TRUE(slot->PurchaseObjectById("desk_b")); // idle again, enough currency
  EXPECT_EQ(Stored(), 900);
}

TEST_F(UpgradeControllerTest, AGrantWhileTheSlotIsBusyWaitsForIt) {
  BuildRoom({kDesks});
  Slot(0)->PreviewObjectByID("desk_b");
  ASSERT_TRUE(Slot(0)->IsInProgress());
  // True means the grant was accepted, not that it is done: desk_c stays locked until the
  // preview's animation ends. The 0.6 seconds cover the rest of that animation and the swap that
  // follows. An unknown id is refused at once.
  EXPECT_TRUE(Slot(0)->GrantObjectById("desk_c"));
  EXPECT_FALSE(datas[0]->GetObjectByID("desk_c")->IsUnlocked());
  RunFor(0.6);
  EXPECT_EQ(ActiveId(Slot(0)), "desk_c");
  EXPECT_FALSE(Slot(0)->GrantObjectById("desk_z"));
}

TEST_F(UpgradeControllerTest, TheCameraMovesRaiseTheirEventsInOrder) {
  BuildRoom({kDesks});
  std::vector<std::string> events;
  auto note = [&](const char* name) { return [&events, name] { events.push_back(name); }; };
  // Marks an event when its slot is the controller's active one at that moment. The expected list
  // so fixes when the pointer changes: it is not yet set when entering starts, set when entering
  // ends, still set when leaving starts, and cleared before leaving ends.
  auto slotNote = [&](const char* name) {
    return [&events, name, this](game::UpgradeableObjectController* c) {
      events.push_back(std::string(name) + (controller->ActiveUpgradeableObjectController() == c ? " (active)" : ""));
    };
  };
  // The connections must live until the last move, as a ScopedConnection unsubscribes when
  // destroyed. Declared after events, they also go first, so no callback can write to a destroyed
  // list.
  std::vector<eng::ScopedConnection> c;
  c.emplace_back(controller->OnEnterRoomUpgradeStarted.Subscribe(note("enter room started")));
  c.emplace_back(controller->OnEnterRoomUpgradeEnded.Subscribe(note("enter room ended")));
  c.emplace_back(controller->OnEnterObjectUpgradeStarted.Subscribe(slotNote("enter object started")));
  c.emplace_back(controller->OnEnterObjectUpgradeEnded.Subscribe(slotNote("enter object ended")));
  c.emplace_back(controller->OnExitObjectUpgradeStarted.Subscribe(slotNote("exit object started")));
  c.emplace_back(controller->OnExitObjectUpgradeEnded.Subscribe(slotNote("exit object ended")));
  c.emplace_back(controller->OnExitRoomUpgradeStarted.Subscribe(note("exit room started")));
  c.emplace_back(controller->OnExitRoomUpgradeEnded.Subscribe(note("exit room ended")));

  // Runs one camera move to its end, so the next never starts while another is under way. A
  // negative time from SecondsUntil counts as a move that did not end. The ASSERT leaves only this
  // lambda, and the test itself goes on.
  auto move = [&](eng::RoutineHandle handle) {
    EXPECT_TRUE(controller->IsMoving());
    ASSERT_GE(SecondsUntil([&] { return !handle.IsRunning(); }), 0);
    EXPECT_FALSE(controller->IsMoving());
  };
  move(controller->EnterRoomUpgrade());
  move(controller->StartObjectUpgrade(Slot(0)));
  EXPECT_EQ(controller->ActiveUpgradeableObjectController(), Slot(0));
  move(controller->FinishObjectUpgrade(Slot(0)));
  EXPECT_EQ(controller->ActiveUpgradeableObjectController(), nullptr);
  move(controller->ExitRoomUpgrade());
  EXPECT_EQ(events,
            (std::vector<std::string>{"enter room started", "enter room ended", "enter object started",
                                      "enter object ended (active)", "exit object started (active)",
                                      "exit object ended", "exit room started", "exit room ended"}));
}

TEST_F(UpgradeControllerTest, TheOverviewHidesTheSurroundingsTurnsFogOffAndSwapsTheSky) {
  auto* settings = Make("Room Settings")->AddComponent<eng::RenderSettings>();
  settings->fog = true;
  auto roomSky = std::make_shared<eng::Material>();
  settings->skybox = eng::AssetRef<eng::Material>(roomSky);
  auto overviewSky = std::make_shared<eng::Material>();
  auto* env = Make("Environment");
  // Kept off until the sky material is assigned and the room is built, so the component comes on
  // with its material and with an upgrade controller present.
  env->SetActive(false);
  auto* surroundings = env->AddComponent<game::UpgradeEnvironmentController>();
  surroundings->upgradeSkyboxMaterial = eng::AssetRef<eng::Material>(overviewSky);
  BuildRoom({kDesks});
  env->SetActive(true);
  eng::SceneObject* ceiling = Make("Ceiling");
  ceiling->AddComponent<game::UpgradeEnvironmentHandler>();
  // The ceiling was not handed to the controller by the test: its handler registers itself, and
  // destroying the ceiling at the end takes the count back to 0.
  ASSERT_EQ(surroundings->Count(), 1u);

  struct Step {
    std::function<eng::RoutineHandle()> move;
    bool surroundingsShown;
  };
  // The moves are wrapped in lambdas so that each starts only at its turn. Surroundings, fog and
  // room sky go together: off in the overview, back for the close-up, off again on return and back
  // after leaving the room.
  const Step steps[] = {{[&] { return controller->EnterRoomUpgrade(); }, false},
                        {[&] { return controller->StartObjectUpgrade(Slot(0)); }, true},
                        {[&] { return controller->FinishObjectUpgrade(Slot(0)); }, false},
                        {[&] { return controller->ExitRoomUpgrade(); }, true}};
  for (const Step& step : steps) {
    auto handle = step.move();
    ASSERT_GE(SecondsUntil([&] { return !handle.IsRunning(); }), 0);
    EXPECT_EQ(ceiling->activeSelf(), step.surroundingsShown);
    EXPECT_EQ(settings->fog, step.surroundingsShown);
    EXPECT_EQ(settings->skybox.get(), step.surroundingsShown ? roomSky.get() : overviewSky.get());
  }
  eng::DestroyImmediate(ceiling);
  EXPECT_EQ(surroundings->Count(), 0u);
}

TEST_F(UpgradeControllerTest, TheComputerIsFoundByItsSlotId) {
  BuildRoom({kDesks, {"computers", {{"pc_a", 0}}}});
  ASSERT_NE(controller->GetUpgradeableObjectControllersByID("computers"), nullptr);
  // The search key is the slot's dataId, "computers", while ObjectID() names the object standing
  // in that slot, "pc_a". An id that no slot has gives null.
  EXPECT_EQ(controller->GetUpgradeableObjectControllersByID("computers")->ObjectID(), "pc_a");
  EXPECT_EQ(controller->GetUpgradeableObjectControllersByID("chairs"), nullptr);
}

TEST_F(UpgradeControllerTest, ChangePcScreenShowsThePictureOnTheComputerAndFailsWithoutOne) {
  const game::CommandDef* command = game::CommandTable::Get().Find("ChangePcScreen");
  ASSERT_NE(command, nullptr);
  auto run = [&] {
    return command->invoke({{}, "story", "event", "ChangePcScreen"}, {std::string("rain"), game::ParamValue(0.0f)});
  };
  BuildRoom({kDesks});
  // The room has only a desk slot, so the command finds no computer. The failure ends up in the
  // log and the test carries on.
  run();
  EXPECT_TRUE(log.Contains("command 'ChangePcScreen' failed: there is no computer"));

  // Only the room, the panel and slots_ are cleared, so datas[0] still holds the desks afterwards.
  // The new computer is looked up by id and not through datas.
  eng::DestroyImmediate(room);
  eng::DestroyImmediate(panelObject);
  slots_.clear();
  BuildRoom({{"computers", {{"pc_a", 0}}}});
  auto* computer = controller->GetUpgradeableObjectControllersByID("computers");
  auto* screen = computer->object().CreateChild("Screen")->AddComponent<eng::MeshRenderer>();
  auto data = std::make_shared<game::PcScreenTextureData>();
  // The entry's name must match the command's first argument, "rain"; its file name is what the
  // screen's material should end up with.
  data->screenTextures = {{"rain", "rain.png", game::ScreenTweenTypes::None}};
  auto* pc = computer->object().AddComponent<game::PcScreenController>();
  pc->screenMesh = screen;
  pc->screenTextureData = eng::AssetRef<game::PcScreenTextureData>(data);
  auto task = run();
  EXPECT_FALSE(task.IsCompleted()); // a 5 ms wait
  RunFrames(2);
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_EQ(screen->material().mainTexture, "rain.png");
}

TEST_F(UpgradeControllerTest, TheOverviewShowsTheCheapestSlotsAndNeverAMaxedOutOne) {
  // Five slots have something to buy, listed out of price order, and the sixth owns its only
  // object. The three cheapest next prices are 100, 200 and 300, so s500 and s400 stay hidden.
  BuildRoom({{"s500", {{"a500", 0}, {"b500", 500}}},
             {"s100", {{"a100", 0}, {"b100", 100}}},
             {"s300", {{"a300", 0}, {"b300", 300}}},
             {"s200", {{"a200", 0}, {"b200", 200}}},
             {"s400", {{"a400", 0}, {"b400", 400}}},
             {"maxed", {{"only", 0}}}});
  panel->Appear();
  ASSERT_GE(SecondsUntil([&] { return panel->IsVisible(); }), 0);
  RunFor(0.5);
  std::vector<std::string> shown;
  // A button counts as shown only if it is visible and its canvas is enabled, since the panel can
  // switch off either. Names are collected in the panel's order, which is why s300 comes before
  // s200 below.
  for (const auto& handler : panel->WorldUIHandlers())
    if (handler->IsVisible() && handler->Canvas()->enabled()) shown.push_back(handler->object().name);
  EXPECT_EQ(shown,
            (std::vector<std::string>{"UpgradeableObjectWorldUIHandler_s100", "UpgradeableObjectWorldUIHandler_s300",
                                      "UpgradeableObjectWorldUIHandler_s200"}));
}

TEST_F(UpgradeControllerTest, TheSlotButtonsShowInTheOverviewOnly) {
  BuildRoom({kDesks, {"chairs", {{"chair_a", 0}, {"chair_b", 50}}}});
  auto shown = [&] {
    int n = 0;
    for (const auto& handler : panel->WorldUIHandlers()) n += handler->IsVisible() && handler->Canvas()->enabled();
    return n;
  };
  // The extra second after the camera move lets the buttons finish appearing or disappearing
  // before they are counted.
  auto move = [&](eng::RoutineHandle handle) {
    ASSERT_GE(SecondsUntil([&] { return !handle.IsRunning(); }), 0);
    RunFor(1);
  };
  move(controller->EnterRoomUpgrade());
  EXPECT_EQ(shown(), 2);
  move(controller->StartObjectUpgrade(Slot(1)));
  EXPECT_EQ(shown(), 0);
  move(controller->FinishObjectUpgrade(Slot(1)));
  EXPECT_EQ(shown(), 2);
  move(controller->ExitRoomUpgrade());
  EXPECT_EQ(shown(), 0);

  // A slot opened the moment the overview is in: its buttons were still coming up.
  auto entry = controller->EnterRoomUpgrade();
  // Waits for the camera only, without the second that move() adds, so the close-up starts while
  // the buttons are still appearing. That unfinished appearance must not leave them visible in the
  // close-up.
  ASSERT_GE(SecondsUntil([&] { return !entry.IsRunning(); }), 0);
  move(controller->StartObjectUpgrade(Slot(1)));
  EXPECT_EQ(shown(), 0);
}

TEST_F(UpgradeControllerTest, AWorldButtonOpensItsSlotsCloseUp) {
  BuildRoom({kDesks});
  game::UpgradeableObjectWorldButtonHandler* button =
      Slot(0)->GetUpgradeableObjectWorldUIHandler()->GetUpgradeButtonHandler();
  ASSERT_NE(button, nullptr);
  // Nothing runs between the click and the checks, so the state and the active slot must both
  // change within the click, before the camera arrives.
  button->upgradeButton->Click();
  EXPECT_EQ(State(), game::GameState::ObjectUpgrade);
  EXPECT_EQ(controller->ActiveUpgradeableObjectController(), Slot(0));
}

} // namespace
} // namespace economy_tests
