// Cable fix played from recorded touches: a player tracing the eight and
// plugging in wins; one who scribbles beside the eight runs out of time.
#include <gtest/gtest.h>

#include "MiniGameFixture.h"
#include "game/minigames/cablefix/PlugInStep.h"
#include "game/minigames/cablefix/TraceCableStep.h"

namespace {

class CableFixTest : public minigame_tests::MiniGameFixture {};

TEST_F(CableFixTest, TracingTheEightAndPluggingInWins) {
  Load("cable_fix");
  ASSERT_NE(dynamic_cast<game::TraceCableStep*>(Step()), nullptr);
  const auto outcome = Play("cable_fix_win", true);
  ASSERT_TRUE(outcome.ended);
  EXPECT_TRUE(outcome.won);
  EXPECT_LT(outcome.seconds, 40);
  EXPECT_EQ(Game()->CurrentGameState(), game::GameState::Won);
}

TEST_F(CableFixTest, ScribblingBesideTheEightRunsOutOfTime) {
  Load("cable_fix");
  const auto outcome = Play("cable_fix_fail", false);
  ASSERT_TRUE(outcome.ended);
  EXPECT_FALSE(outcome.won);
  EXPECT_EQ(Game()->CurrentGameState(), game::GameState::Failed);
}

} // namespace
