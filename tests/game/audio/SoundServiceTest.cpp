/*
 * Plays named sounds through the sound service and counts live voices in the null audio back end
 * to tell what is heard. Unlike music, a second sound of the same name joins the service, and
 * playing a sound again adds a voice instead of restarting it.
 */
#include <gtest/gtest.h>

#include "AudioTest.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"

namespace {

class SoundServiceTest : public game_tests::AudioTest {
protected:
  std::size_t Voices() {
    auto& backend = engine.Module<eng::AudioSystem>().backend();
    // The cast to a reference throws if another back end is in use, so a wrong set-up fails
    // instead of giving a false count.
    return dynamic_cast<eng::NullAudioBackend&>(backend).liveVoices();
  }
};

TEST_F(SoundServiceTest, SoundsAreFoundByTrimmedNameAndUnknownNamesOnlyLog) {
  auto* tap = Sound("  ButtonTap ");
  EXPECT_EQ(sounds->Get("ButtonTap"), tap);
  EXPECT_TRUE(sounds->Has(" ButtonTap"));
  EXPECT_FALSE(sounds->Has("buttontap")); // letters compare exactly

  sounds->Play("Nope");
  EXPECT_TRUE(log.Has(eng::LogLevel::Warning, "Can't find sound: Nope"));
  EXPECT_EQ(Voices(), 0u);
}

TEST_F(SoundServiceTest, PlayingASoundStillSoundingOverlapsIt) {
  auto* tap = Sound("ButtonTap", 0.5f);
  sounds->Play("ButtonTap");
  RunFor(0.2);
  sounds->Play("ButtonTap");
  RunFrames(1);
  EXPECT_EQ(Voices(), 2u);
  EXPECT_TRUE(tap->AudioSource()->isPlaying());
  // The second voice began at 0.2 and ends at 0.7; this runs to 0.8.
  RunFor(0.6);
  EXPECT_FALSE(tap->AudioSource()->isPlaying());
}

TEST_F(SoundServiceTest, SwitchingSoundOffStopsEverythingAndPlaysNothing) {
  auto* loop = Sound("Loop", 5);
  bool heard = true;
  sounds->OnSoundStatusChanged.Subscribe([&](bool on) { heard = on; });
  loop->Play();
  RunFrames(1);
  sounds->SetIsSoundEnabled(false);
  // No frame is run first: the event and the stop happen inside the call.
  EXPECT_FALSE(heard);
  EXPECT_FALSE(loop->AudioSource()->isPlaying());
  loop->Play();
  RunFrames(1);
  EXPECT_EQ(Voices(), 0u);
}

TEST_F(SoundServiceTest, TheSwitchSurvivesAServiceReload) {
  sounds->SetIsSoundEnabled(false);
  eng::DestroyImmediate(sounds);
  auto* again = EngineTest::Make("Audio2")->AddComponent<game::SoundService>();
  EXPECT_FALSE(again->IsSoundEnabled());
}

TEST_F(SoundServiceTest, SecondSoundOfANameIsRegisteredWithAWarning) {
  auto* first = Sound("Swoosh");
  Sound("Swoosh");
  EXPECT_TRUE(log.Has(eng::LogLevel::Warning, "Multiple sound items added: Swoosh"));
  EXPECT_EQ(sounds->Get("Swoosh"), first);
  first->object().SetActive(false); // disabled sounds leave the service
  EXPECT_NE(sounds->Get("Swoosh"), first);
}

TEST_F(SoundServiceTest, RandomClipNeverRepeatsTheCurrentOne) {
  auto* s = Make<game::SoundComponent>("Multi", 0.1f, 3);
  s->object().SetActive(true);
  for (int i = 0; i < 20; ++i) {
    const auto* before = s->AudioSource()->clip.get();
    s->SetRandomClip();
    // With three clips, a free pick would get through 20 rounds by luck about 3 times in 10,000.
    EXPECT_NE(s->AudioSource()->clip.get(), before);
  }
  Sound("Single")->SetRandomClip();
  EXPECT_TRUE(log.Has(eng::LogLevel::Warning, "You have only one clip in clips list. Can't set random clip!"));
}

} // namespace
