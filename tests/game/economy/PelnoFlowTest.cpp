// The flying pieces: how an amount is split, when pieces land, and how the
// counters follow them.
#include <gtest/gtest.h>

#include <algorithm>

#include "EconomyFixture.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "engine/pool/ObjectPool.h"
#include "game/ui/LevelCompletePopup.h"

namespace economy_tests {
namespace {

class PelnoFlowTest : public EconomyTest {
protected:
  PelnoFlowTest() {
    eng::SceneObject* o = Node("Flow");
    flow = o->AddComponent<game::PelnoFlowHandler>();
    // The piece is set before Activate, so the handler has its template when it becomes active.
    flow->SetPelnoPiece(PieceTemplate());
    Activate(o);
    target = Node("Target");
    target->GetComponent<eng::RectTransform>()->SetAnchoredPosition({0, 600});
    Activate(target);
    // Landings are written to the same list into which tests put "complete", so one list shows the
    // order of both.
    reach =
        flow->OnPelnoReach.Subscribe([this](double value) { order.push_back("value " + eng::fmtnum::Plain(value)); });
  }
  // Runs until `done` or ten seconds.
  void RunUntil(const std::function<bool()>& done) { ASSERT_GE(SecondsUntil(done), 0); }

  game::PelnoFlowHandler* flow = nullptr;
  eng::SceneObject* target = nullptr;
  std::vector<std::string> order;
  // Declared after `order`, so it is destroyed first and no landing can write to a list that is
  // gone.
  eng::ScopedConnection reach;
};

TEST(PelnoCountTest, PiecesByValueAreAtLeastOneAndAtMostTheCap) {
  struct Case {
    double total, perPiece;
    std::uint32_t cap, pieces;
  };
  // The count is the total divided by the value per piece, rounded down and then held between 1
  // and the cap: 35 / 10 gives 3, 5 / 10 is raised to 1, and 1000 / 10 is cut from 100 to 50. A
  // value of 0 per piece gives the cap instead of a division by zero.
  const Case cases[] = {{35, 10, 50, 3},   {5, 10, 50, 1},  {1000, 10, 50, 50}, {10, 10, 50, 1},
                        {19.9, 10, 50, 1}, {20, 10, 50, 2}, {100, 0, 50, 50}};
  for (const Case& c : cases)
    EXPECT_EQ(game::PelnoFlowHandler::PelnoCount(c.total, c.perPiece, c.cap), c.pieces) << c.total << "/" << c.perPiece;
}

TEST_F(PelnoFlowTest, TenInThreePiecesLandAsFourThreeThreeAndCompletesBeforeTheLastValue) {
  flow->SpawnPelnoFlow(10, 3u, glm::vec2(0, 0), target->transform(), [&] { order.push_back("complete"); });
  // Three values and one "complete" make four entries.
  RunUntil([&] { return order.size() == 4; });
  // Wobbles differ, so the pieces may land in any order; the flow's end
  // always comes just before the last value.
  EXPECT_EQ(order[2], "complete");
  // Index 2 is the completion, so the values are at 0, 1 and 3. Sorting them takes the landing
  // order out of the comparison.
  std::vector<std::string> values = {order[0], order[1], order[3]};
  std::sort(values.begin(), values.end());
  EXPECT_EQ(values, (std::vector<std::string>{"value 3", "value 3", "value 4"}));
  RunFor(0.3);
  EXPECT_EQ(eng::ObjectPool::Get().SpawnedCount(), 0u); // every piece faded back into the pool
}

TEST_F(PelnoFlowTest, AThousandAtTenAPieceIsFiftyPiecesOfTwenty) {
  double total = 0;
  int pieces = 0;
  auto count = flow->OnPelnoReach.Subscribe([&](double value) {
    total += value;
    ++pieces;
    // 1000 / 10 would be 100 pieces; the cap makes it 50, and each then carries 1000 / 50 = 20 so
    // that nothing of the total is lost.
    EXPECT_EQ(value, 20);
  });
  flow->SpawnPelnoFlow(1000, 10, 50, glm::vec2(0, -300), target->transform(), nullptr);
  // The pieces are all taken from the pool during the call, although they are released over time.
  EXPECT_EQ(eng::ObjectPool::Get().SpawnedCount(), 50u);
  RunUntil([&] { return pieces == 50; });
  EXPECT_EQ(total, 1000);
}

TEST_F(PelnoFlowTest, PiecesAreReleasedOneAfterAnotherOverTheFlowTime) {
  flow->SpawnPelnoFlow(30, 3u, glm::vec2(0, 0), target->transform(), nullptr);
  // Pieces waiting for their release already exist at scale 0, so counting objects would give 3
  // from the start; only those with a scale above 0 have been released.
  auto visible = [] {
    int n = 0;
    for (auto* piece : eng::FindObjectsOfType<game::PelnoFlowPiece>())
      if (piece->transform().localScale.x > 0) ++n;
    return n;
  };
  // The checks fall at 0.05, 0.217 and 0.384 s, each about 0.05 s after a release at 0, 0.167 and
  // 0.333 s.
  RunFor(0.05);
  EXPECT_EQ(visible(), 1); // the first starts at once
  RunFor(0.167);
  EXPECT_EQ(visible(), 2); // then every 0.5 s / 3
  RunFor(0.167);
  EXPECT_EQ(visible(), 3);
}

TEST_F(PelnoFlowTest, ACountOfZeroReleasesNothingAndNeverCompletes) {
  bool completed = false;
  flow->SpawnPelnoFlow(10, 0u, glm::vec2(0, 0), target->transform(), [&] { completed = true; });
  RunFor(2);
  // With no pieces there is no last landing to call the callback, so a caller must not wait on a
  // flow of zero pieces.
  EXPECT_FALSE(completed);
  EXPECT_TRUE(order.empty());
  EXPECT_EQ(eng::ObjectPool::Get().SpawnedCount(), 0u);
}

TEST_F(PelnoFlowTest, APieceReleasedAtItsTargetLandsAsItGrowsInWithTwoSoftTaps) {
  // Recording is switched on before the flow starts, so the taps of its first frame are counted.
  auto& haptics = engine.Module<eng::Haptics>().Record();
  flow->SpawnPelnoFlow(7, 1u, glm::vec2(0, 600), target->transform(), nullptr);
  // Start and target are the same point, so one frame is enough for the value to arrive.
  RunFrames(1);
  EXPECT_EQ(order, std::vector<std::string>{"value 7"});
  EXPECT_EQ(haptics.Count(eng::HapticType::SoftImpact), 2);
}

TEST_F(PelnoFlowTest, FlowsThatOverlapEachCompleteOnce) {
  int first = 0, second = 0;
  flow->SpawnPelnoFlow(30, 3u, glm::vec2(0, -500), target->transform(), [&] { ++first; });
  // At 0.2 s the first flow still has its third piece to release, so the two flows really overlap.
  RunFor(0.2);
  flow->SpawnPelnoFlow(20, 2u, glm::vec2(0, 0), target->transform(), [&] { ++second; });
  RunUntil([&] { return order.size() == 5; });
  // All five pieces have landed; the extra half second gives a wrong second completion time to
  // show.
  RunFor(0.5);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(PelnoFlowTest, APieceOverrideStepsTheCounterByEachPieceAndEndsOnTheStoredAmount) {
  auto* counter = Counter({0, 600});
  Show(counter);
  // No time runs between this and the label check below, so passing true must put 5 on the counter
  // without a count.
  Coins().SetCurrency(5, true);
  std::vector<double> shown;
  auto steps =
      Coins().OnVisibleCurrencyUpdate.Subscribe([&](double, bool) { shown.push_back(counter->ShownCurrency()); });
  bool completed = false;
  Coins().AddCurrency(
      10, glm::vec2(0, 0), [&] { completed = true; }, 3);
  // The full amount is stored at once; only what the counter shows waits for the landings.
  EXPECT_EQ(Stored(), 15);
  EXPECT_EQ(Label(counter), "5"); // the counter waits for the pieces
  RunUntil([&] { return shown.size() == 3; });
  EXPECT_TRUE(completed);
  EXPECT_EQ(shown.back(), 15);
  // 10 in three pieces is 4, 3 and 3 in any order. From 5, the first landing shows 8 or 9, the
  // second 11 or 12, and the last 15.
  for (double value : shown)
    EXPECT_TRUE(value == 8 || value == 9 || value == 11 || value == 12 || value == 15) << value;
  EXPECT_EQ(Label(counter), "15");
}

TEST_F(PelnoFlowTest, OnlyTheCounterShownLastReleasesPiecesAndBothStep) {
  auto* first = Counter({-200, 600});
  auto* second = Counter({200, 600});
  Show(first);
  Show(second);
  Coins().SetCurrency(0, true);
  int firstPieces = 0, secondPieces = 0;
  auto a = first->FlowHandler()->OnPelnoReach.Subscribe([&](double) { ++firstPieces; });
  auto b = second->FlowHandler()->OnPelnoReach.Subscribe([&](double) { ++secondPieces; });
  // An override of 0 leaves the number of pieces to the currency, which makes 3 of an amount of
  // 30.
  Coins().AddCurrency(30, glm::vec2(0, 0), nullptr, 0);
  EXPECT_EQ(eng::ObjectPool::Get().SpawnedCount(), 3u);
  RunUntil([&] { return first->ShownCurrency() == 30 && second->ShownCurrency() == 30; });
  // Both counters reach 30, but the pieces all come from the second one: if each released its own,
  // the amount would be seen to fly twice.
  EXPECT_EQ(firstPieces, 0);
  EXPECT_EQ(secondPieces, 3);
  a.Disconnect();
  b.Disconnect();
}

TEST_F(PelnoFlowTest, WithNoCounterTrackingTheFlowTheCallerStillGoesOn) {
  bool completed = false;
  Coins().AddCurrency(
      100, glm::vec2(0, 0), [&] { completed = true; }, 0);
  // No counter is shown, so no piece will ever land; the callback has to run inside the call or
  // the caller would be stuck.
  EXPECT_TRUE(completed);
  EXPECT_EQ(Stored(), 100);
}

TEST_F(PelnoFlowTest, TheLevelCompletePopupPaysThroughTheServiceAndReloadsWhenTheLastPieceLands) {
  auto* counter = Counter({0, 600});
  Show(counter);
  Coins().SetCurrency(0, true);
  // The pop-up pays through a static hook, which is filled while a currency service exists.
  ASSERT_TRUE(game::LevelCompletePopup::PayCompletionCurrency);
  bool reloaded = false;
  game::LevelCompletePopup::PayCompletionCurrency([&] { reloaded = true; });
  // The fixture's levelCompleteCurrency of 100 is stored at once, while the reload waits for the
  // pieces.
  EXPECT_EQ(Stored(), 100);
  EXPECT_FALSE(reloaded);
  RunUntil([&] { return reloaded; });
  // A flow completes just before its last value is reported, so a frame passes before the counter
  // is read.
  RunFrames(1);
  EXPECT_EQ(counter->ShownCurrency(), 100);
  eng::DestroyImmediate(&currencies->object());
  // Destroying the service empties the hook, so the pop-up can't call into a service that is gone.
  EXPECT_FALSE(game::LevelCompletePopup::PayCompletionCurrency);
}

} // namespace
} // namespace economy_tests
