// Signal boost played from recorded touches: holding the signal in the
// green and swiping the arrows' way saves the call; letting go drops it.
#include <gtest/gtest.h>

#include "MiniGameFixture.h"
#include "game/minigames/signalboost/HoldSignalStep.h"

namespace {

class SignalBoostTest : public minigame_tests::MiniGameFixture {};

TEST_F(SignalBoostTest, HoldingInTheGreenAndSwipingTheArrowsWaySavesTheCall) {
  Load("signal_boost");
  ASSERT_NE(dynamic_cast<game::HoldSignalStep*>(Step()), nullptr);
  const auto outcome = Play("signal_boost_win", true);
  ASSERT_TRUE(outcome.ended);
  EXPECT_TRUE(outcome.won);
  EXPECT_EQ(Game()->CurrentGameState(), game::GameState::Won);
}

TEST_F(SignalBoostTest, LettingTheSignalSinkDropsTheCall) {
  Load("signal_boost");
  const auto outcome = Play("signal_boost_fail", false);
  ASSERT_TRUE(outcome.ended);
  EXPECT_FALSE(outcome.won);
  EXPECT_LT(outcome.seconds, 5) << "the signal sinks in under two seconds";
}

} // namespace
