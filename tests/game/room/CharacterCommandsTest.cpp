// The story commands on characters: their waits, the spawn and despawn
// rules, the tint's timing and the wait-while-walking step.
#include <glm/geometric.hpp>

#include "CharacterFixture.h"
#include "engine/anim/HeadAimRig.h"
#include "game/room/characters/CharacterAiController.h"
#include "game/room/characters/CharacterAnimationController.h"
#include "game/room/characters/MainCharacter.h"
#include "game/story/CommandTable.h"
#include "game/story/ResultActionCall.h"

namespace room_tests {
namespace {

using game::CharacterType;

class CharacterCommandsTest : public CharacterFixture {
protected:
  CharacterCommandsTest() {
    SpawnStreamer();
    RunFor(0.2);
  }
  // Runs a command with its arguments as authored texts; seconds until its task ends.
  double Run(const std::string& name, const std::vector<std::string>& args, double limit = 20) {
    const game::CommandDef* def = game::CommandTable::Get().Find(name);
    EXPECT_NE(def, nullptr) << name;
    if (!def) return -1;
    std::vector<game::ParamValue> values;
    for (std::size_t i = 0; i < def->params.size(); ++i) {
      auto value = game::ConvertParam(def->params[i].type, args.at(i));
      EXPECT_TRUE(value.has_value()) << name << " " << def->params[i].name;
      values.push_back(*value);
    }
    game::CommandContext ctx;
    ctx.runner = runner;
    ctx.storyId = "test";
    ctx.eventId = "test";
    ctx.command = name;
    eng::Task task = def->invoke(ctx, values);
    int frames = 0;
    while (!task.IsCompleted() && frames < limit * 60) {
      RunFrames(1);
      ++frames;
    }
    return frames / 60.0;
  }
  static constexpr double kFrame = 1.5 / 60;
};

TEST_F(CharacterCommandsTest, SetCharacterAnimationWaitsForTheAnimationOrItsStandAloneTime) {
  // animationName, preDelay, waitForAnimationEnd, standAloneTime, repeatCount, postDelay, character, animPostDelay
  EXPECT_NEAR(Run("SetCharacterAnimation", {"wave", "0", "false", "0.5", "1", "0", "0", "0"}), 0.5, kFrame);
  RunFor(2);
  const double whole = Run("SetCharacterAnimation", {"wave", "0.5", "true", "0", "1", "0.5", "0", "0"});
  EXPECT_GT(whole, 0.5 + 1.0 + 0.5 - kFrame); // pre-delay, the 1 s clip, post-delay
  EXPECT_LT(whole, 2.5);
}

TEST_F(CharacterCommandsTest, SetCharacterLoopAnimationLogsAndWaitsOneSecondWhenNotWaiting) {
  // animationName, loopTime, preDelay, waitForAnimationEnd, repeatCount, postDelay, character
  EXPECT_NEAR(Run("SetCharacterLoopAnimation", {"Loopy", "3", "0", "false", "1", "0", "0"}), 1.0, kFrame);
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "Character Animation changed to: Loopy"));
  const double looped = Run("SetCharacterLoopAnimation", {"loopy", "2", "0", "true", "1", "0", "0"});
  EXPECT_GT(looped, 2.0);
  EXPECT_LT(looped, 2.5);
}

TEST_F(CharacterCommandsTest, SpawnCharacterOfAPresentTypeSpawnsNoSecondOneButStillWaits) {
  EXPECT_NEAR(Run("SpawnCharacter", {"2", "door"}), 0.1, kFrame); // Mom = 2
  EXPECT_NEAR(Run("SpawnCharacter", {"2", "door"}), 0.1, kFrame);
  EXPECT_EQ(characters->SpawnedCharacters().size(), 1u);
  EXPECT_NEAR(Run("DespawnCharacter", {"2"}), 0.01, kFrame);
  RunFrames(1);
  EXPECT_TRUE(characters->SpawnedCharacters().empty());
}

TEST_F(CharacterCommandsTest, ChangeColorTintsAfterThePreDelayAndRevertsAfterTheDuration) {
  auto* main = dynamic_cast<game::MainCharacter*>(Streamer());
  eng::CharacterFigure* body = main->bodyMesh.Get();
  const eng::Color skin = body->skinColor;
  const game::CommandDef* def = game::CommandTable::Get().Find("ChangeColor");
  game::CommandContext ctx;
  ctx.runner = runner;
  eng::Task task = def->invoke(ctx, {1.0f, 2.0f}); // preDelay 1, duration 2
  RunFor(0.95);
  EXPECT_EQ(body->skinColor, skin);
  RunFor(0.6); // tinted over the target time (0.5 s)
  EXPECT_EQ(body->skinColor, main->colorData->TargetColor());
  RunFor(1.5); // reverted at 3 s, over the default time
  EXPECT_TRUE(task.IsCompleted());
  RunFor(0.6);
  EXPECT_EQ(body->skinColor, main->colorData->DefaultColor());
}

TEST_F(CharacterCommandsTest, BoostSpawnerWaitsWhileTheStreamerWalks) {
  int boosts = 0;
  stream->OnBoostSpawner.Subscribe([&](float, float) { ++boosts; });
  runner->StartRoutine(characters->SetAnimation("sitdesk", 0, true, 1, 0)); // a walk to the desk
  RunFrames(2);
  ASSERT_FALSE(Streamer()->IsReadyForAnimation);
  // waitWhileWalking, preDelay, duration, boostRate
  const double seconds = Run("BoostSpawner", {"true", "0", "5", "2"});
  EXPECT_EQ(boosts, 1);
  EXPECT_TRUE(Streamer()->IsReadyForAnimation);
  EXPECT_GT(seconds, 0.33);
  // Without the wait it boosts at once.
  EXPECT_LT(Run("BoostSpawner", {"false", "0", "5", "2"}), kFrame);
  EXPECT_EQ(boosts, 2);
}

TEST_F(CharacterCommandsTest, FaceLookAtAndSetCharacterSpeedReachTheirCharacters) {
  Run("SpawnCharacter", {"2", "door"});
  // boneID, from, to, preDelay, lookTime, postDelay
  EXPECT_NEAR(Run("FaceLookAt", {"head", "0", "2", "0.2", "1", "0.3"}), 0.5, kFrame);
  EXPECT_FLOAT_EQ(Streamer()->AnimationController()->headRig->weight, 1);
  Run("SetCharacterSpeed", {"0.7", "2"});
  EXPECT_FLOAT_EQ(Visitor()->AiController()->maxSpeed, 0.7f);
}

TEST_F(CharacterCommandsTest, ATypeTheStoryDoesNotDefineLeavesTheCommandWithoutEffect) {
  EXPECT_NEAR(Run("SpawnCharacter", {"12", ""}), 0.1, kFrame); // Intruder
  EXPECT_TRUE(characters->SpawnedCharacters().empty());
  // Only its two waits, a frame each.
  EXPECT_LT(Run("SetCharacterAnimation", {"wave", "0", "true", "0", "1", "0", "12", "0"}), 3.0 / 60);
}

} // namespace
} // namespace room_tests
