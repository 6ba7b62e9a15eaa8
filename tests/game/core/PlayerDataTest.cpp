// The player's profile and switches, and the score keeper.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreTest.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "game/core/DataService.h"
#include "game/core/IAppPlatform.h"
#include "game/core/ScoreService.h"

namespace {

// Records the haptics calls; everything else is a phone with defaults.
class RecordingPlatform : public game::IAppPlatform {
public:
  // One list for both haptics calls, so a test can check their order against each other.
  std::vector<std::string> calls;
  int ProcessorCount() const override { return 4; }
  int ScreenWidth() const override { return 1080; }
  std::vector<std::string> QualityLevelNames() const override { return {"Low", "Medium", "High"}; }
  int QualityLevel() const override { return 2; }
  void SetQualityLevel(int) override {}
  void SetTargetFrameRate(int) override {}
  void SetKeepAwake(bool) override {}
  void SetSimulateMouseWithTouches(bool) override {}
  void SetTweenCapacity(int, int) override {}
  void SetHapticsActive(bool active) override { calls.push_back(active ? "active" : "inactive"); }
  void StopAllHaptics() override { calls.push_back("stop"); }
};

class PlayerDataTest : public game_tests::CoreTest {
protected:
  PlayerDataTest() {
    game::AppPlatform::Install(platform); // for this engine's run only
    Add<game::SaveService>();
  }
  // Members are initialised before the constructor body runs, so the platform exists when
  // Install() is called. The fixture keeps its own pointer to read the calls back.
  std::shared_ptr<RecordingPlatform> platform = std::make_shared<RecordingPlatform>();
};

// The shipped platform, driving the engine's haptics module.
class HapticsSwitchTest : public game_tests::CoreTest {
protected:
  HapticsSwitchTest() { Add<game::SaveService>(); }
  eng::Haptics& haptics = engine.Module<eng::Haptics>();
  // Must stay below haptics, as members are initialised in the order they are declared. Recording
  // is on before a test adds its DataService, so what that service does at start-up is caught too.
  eng::RecordingHapticsBackend& device = haptics.Record();
};

} // namespace

TEST_F(HapticsSwitchTest, TurningHapticsOffStopsWhatPlaysAndNothingNewPlays) {
  auto* data = Add<game::DataService>();
  haptics.PlayContinuous(0.5f, 0.5f, 10.0f);
  RunFrames(1);
  // If nothing were playing, the checks on stopping below would prove nothing.
  ASSERT_TRUE(haptics.isContinuousPlaying());

  data->SetIsHapticEnabled(false);
  EXPECT_FALSE(haptics.isContinuousPlaying());
  ASSERT_FALSE(device.entries().empty());
  EXPECT_EQ(device.entries().back().kind, eng::RecordingHapticsBackend::Entry::Kind::Stop);
  // Drops the earlier entries, so anything in the list afterwards was played while haptics were
  // off.
  device.Clear();
  haptics.Play(eng::HapticType::Selection);
  haptics.PlayContinuous(1.0f, 1.0f, 1.0f);
  EXPECT_TRUE(device.entries().empty());
  EXPECT_FALSE(haptics.isContinuousPlaying());

  data->SetIsHapticEnabled(true);
  haptics.Play(eng::HapticType::Selection);
  EXPECT_EQ(device.Count(eng::HapticType::Selection), 1);
}

TEST_F(HapticsSwitchTest, ASavedSwitchOffKeepsHapticsOffFromTheStart) {
  // Has to be set before the DataService is added, because the service loads its fields when it
  // registers.
  Save()->Set("Pelno.DataService.IsHapticEnabled", false);
  Add<game::DataService>();
  haptics.Play(eng::HapticType::SoftImpact);
  EXPECT_FALSE(haptics.enabled());
  EXPECT_EQ(device.Count(eng::HapticType::SoftImpact), 0);
}

TEST_F(PlayerDataTest, HapticsFollowTheSavedSwitchAndTurningOffStopsWhatPlays) {
  Save()->Set("Pelno.DataService.IsHapticEnabled", false);
  auto* data = Add<game::DataService>();
  std::vector<bool> heard;
  data->OnHapticStatusChanged.Subscribe([&](bool on) { heard.push_back(on); });
  data->SetIsHapticEnabled(true);
  data->SetIsHapticEnabled(false);
  // The first "inactive" comes from the saved switch at registration, with no "stop" after it. The
  // two calls then give "active", and "inactive" followed by "stop".
  EXPECT_EQ(platform->calls, (std::vector<std::string>{"inactive", "active", "inactive", "stop"}));
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(PlayerDataTest, FollowerCountIsAnnouncedOtherFieldsAreOnlyStored) {
  auto* data = Add<game::DataService>();
  std::vector<int> heard;
  data->OnFollowerCountChange.Subscribe([&](int count) { heard.push_back(count); });
  data->SetFollowerCount(1200);
  data->SetUserName("Nova");
  data->SetUserTitle("Rising Star");
  data->SetIsNewUser(false);
  EXPECT_EQ(heard, std::vector<int>{1200});
  // Moves the fields into the save table that Get() reads. Each fallback below differs from the
  // value expected, so a key that was never stored fails.
  data->Save();
  EXPECT_EQ(Save()->Get("Pelno.DataService.UserDetails.FollowerCount", 0), 1200);
  EXPECT_EQ(Save()->Get("Pelno.DataService.UserDetails.UserName", ""), "Nova");
  EXPECT_EQ(Save()->Get("Pelno.DataService.IsNewUser", true), false);
}

TEST_F(PlayerDataTest, ScoreNeverGoesNegativeAndResetClearsTheBest) {
  auto* score = Add<game::ScoreService>();
  int added = 0, resets = 0;
  score->OnScoreAdded.Subscribe([&] { ++added; });
  score->OnScoreReset.Subscribe([&] { ++resets; });
  score->Add(30);
  // 30 - 50 would be -20, so the score is held at 0. The previous score becomes 30 and the best
  // stays at 30.
  score->Add(-50);
  EXPECT_EQ(score->CurrentScore(), 0);
  EXPECT_EQ(score->PreviousScore(), 30);
  EXPECT_EQ(score->FinalScore(), 0);
  EXPECT_EQ(score->BestScore(), 30);
  EXPECT_FALSE(score->HasNewBestScore());
  // The setter has the same floor of 0 as Add().
  score->SetCurrentScore(-5);
  EXPECT_EQ(score->CurrentScore(), 0);
  score->Reset();
  EXPECT_EQ(score->BestScore(), 0);
  EXPECT_EQ(score->PreviousScore(), 0);
  // Counts both Add() calls, the one held at 0 included. SetCurrentScore() and Reset() do not
  // raise this event.
  EXPECT_EQ(added, 2);
  EXPECT_EQ(resets, 1);
}
