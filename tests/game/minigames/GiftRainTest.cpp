// Gift rain played from recorded touches: a player sliding the basket under
// the gifts and popping the balloons wins; one who chases the bombs loses.
#include <gtest/gtest.h>

#include "MiniGameFixture.h"
#include "game/minigames/giftcatch/CatchGiftsStep.h"

namespace {

class GiftRainTest : public minigame_tests::MiniGameFixture {};

TEST_F(GiftRainTest, CatchingTheGiftsAndPoppingTheBalloonsWins) {
  Load("gift_rain");
  ASSERT_NE(dynamic_cast<game::CatchGiftsStep*>(Step()), nullptr);
  const auto outcome = Play("gift_rain_win", true);
  ASSERT_TRUE(outcome.ended);
  EXPECT_TRUE(outcome.won);
  EXPECT_EQ(Game()->CurrentGameState(), game::GameState::Won);
}

TEST_F(GiftRainTest, ChasingTheBombsLosesTheHearts) {
  Load("gift_rain");
  const auto outcome = Play("gift_rain_fail", false);
  ASSERT_TRUE(outcome.ended);
  EXPECT_FALSE(outcome.won);
}

} // namespace
