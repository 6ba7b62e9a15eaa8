/*
 * Checks how an audio source starts, pauses, loops and ends, and how volumes pass from the source
 * through its mixer groups to the voice that sounds. The fixture gives the tests one source with a
 * 0.5 s tone. They change the source, let engine time pass with RunFor or RunFrames, and then read
 * the source or the null backend, whose live voices and settings stand for the sound. Volume
 * changes need a frame before the backend shows them.
 */
#include "support/EngineTest.h"

#include "engine/audio/AudioMixerSnapshot.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Loader.h"

using testing_support::EngineTest;

namespace {

class AudioTest : public EngineTest {
protected:
  AudioTest() {
    source = Make("Speaker")->AddComponent<eng::AudioSource>();
    source->SetClip(eng::AudioClip::Tone(0.5f));
  }
  eng::AudioSystem& audio() { return engine.Module<eng::AudioSystem>(); }
  // The cast is unchecked, so it holds only while the test engine runs on the null backend.
  eng::NullAudioBackend& null() { return static_cast<eng::NullAudioBackend&>(audio().backend()); }
  eng::AudioSource* source;
};

TEST_F(AudioTest, NullSourceFinishesAfterTheClipLength) {
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  RunFor(0.25);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.25, 1e-3);
  // 0.25 s and 0.3 s pass the 0.5 s clip's end, which frees the voice and puts the time back to 0.
  RunFor(0.3);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0);
  EXPECT_EQ(null().liveVoices(), 0u);
}

TEST_F(AudioTest, PitchSpeedsPlaybackAndLoopsNeverEnd) {
  source->pitch = 2;
  source->Play();
  // At pitch 2 the 0.5 s tone is over after 0.25 s.
  RunFor(0.3);
  EXPECT_FALSE(source->isPlaying());
  source->pitch = 1;
  source->loop = true;
  source->Play();
  RunFor(2.1);
  EXPECT_TRUE(source->isPlaying());
  // 2.1 s are four passes of 0.5 s and 0.1 s of the fifth.
  EXPECT_NEAR(source->time(), 0.1, 1e-3);
}

TEST_F(AudioTest, PausedTimeStandsStillAndIsNotPlaying) {
  source->Play();
  RunFor(0.1);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  // Longer than the clip, so a pause that let time run on would end it.
  RunFor(1);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.1, 1e-3);
}

TEST_F(AudioTest, OneShotsOverlapTheMainClipAndStopEndsAll) {
  source->Play();
  RunFor(0.4);
  source->PlayOneShot(eng::AudioClip::Tone(0.5f), 0.5f);
  RunFor(0.2); // the main clip has ended, the one-shot still sounds
  EXPECT_TRUE(source->isPlaying());
  // time() follows the main clip only, while isPlaying() also counts one-shots.
  EXPECT_EQ(source->time(), 0);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(null().liveVoices(), 0u);
}

TEST_F(AudioTest, PlayRestartsFromTheBeginning) {
  source->Play();
  RunFor(0.3);
  source->Play();
  EXPECT_EQ(source->time(), 0);
  EXPECT_EQ(null().liveVoices(), 1u);
}

TEST_F(AudioTest, DisablingStopsAndDestroyingIsSafe) {
  source->Play();
  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  source->Play(); // a disabled source stays silent
  EXPECT_EQ(null().liveVoices(), 0u);
  source->SetEnabled(true);
  source->Play();
  eng::Destroy(&source->object());
  RunFrames(2);
  EXPECT_EQ(null().liveVoices(), 0u);
}

TEST_F(AudioTest, LoadedSourcePlaysAWavThroughItsMixerGroups) {
  auto templ = engine.assets().LoadTemplate("ui/Speaker.json");
  ASSERT_TRUE(templ);
  auto* speaker = eng::Instantiate(*templ)->GetComponent<eng::AudioSource>();
  ASSERT_TRUE(speaker && speaker->clip);
  EXPECT_TRUE(speaker->clip->isFile());
  EXPECT_FLOAT_EQ(speaker->clip->lengthSeconds(), 0.5f);
  EXPECT_EQ(speaker->clip->sampleRate(), 8000);
  EXPECT_TRUE(speaker->isPlaying()) << "plays on awake";
  RunFrames(1);
  EXPECT_FLOAT_EQ(audio().EffectiveVolume(speaker->outputAudioMixerGroup.get()), 0.4f);

  auto quiet = engine.assets().Load<eng::AudioMixerSnapshot>("ui/Quiet.json");
  ASSERT_TRUE(quiet);
  audio().TransitionToSnapshot(*quiet); // its own time: 1 s
  RunFor(0.5);
  EXPECT_NEAR(audio().GroupVolume(*speaker->outputAudioMixerGroup), 0.3f, 0.01f);
  // 1.1 s in all, just past the 1 s transition, so the volume stands exactly at the snapshot's
  // value.
  RunFor(0.6);
  EXPECT_FLOAT_EQ(audio().GroupVolume(*speaker->outputAudioMixerGroup), 0.1f);
  EXPECT_FALSE(audio().transitioning());
}

TEST_F(AudioTest, VolumeMuteAndGroupsReachTheVoiceEveryFrame) {
  auto group = std::make_shared<eng::AudioMixerGroup>();
  group->name = "Sfx";
  group->volume = 0.5f;
  source->outputAudioMixerGroup = eng::AssetRef<eng::AudioMixerGroup>(group);
  source->loop = true;
  source->Play();
  source->volume = 0.8f;
  RunFrames(1);
  // Voice 1 is the first one started. Its settings are looked up again after later frames.
  const eng::VoiceSettings* s = null().SettingsOf(1);
  ASSERT_NE(s, nullptr);
  // The source's 0.8 times the group's 0.5.
  EXPECT_FLOAT_EQ(s->volume, 0.4f);
  source->mute = true;
  audio().SetGroupVolume(*group, 2); // clamped to 1
  RunFrames(1);
  EXPECT_FLOAT_EQ(null().SettingsOf(1)->volume, 0);
  source->mute = false;
  RunFrames(1);
  // With the group clamped to 1 the source's own 0.8 is left.
  EXPECT_FLOAT_EQ(null().SettingsOf(1)->volume, 0.8f);
}

TEST_F(AudioTest, SynthesisedClipsComeFromTheirNumbers) {
  auto tone = engine.assets().Load<eng::AudioClip>("ui/Tone.json");
  ASSERT_TRUE(tone);
  EXPECT_FALSE(tone->isFile());
  const auto samples = tone->Synthesize(8000);
  // 2000 samples at 8000 per second are 0.25 s.
  ASSERT_EQ(samples.size(), 2000u);
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  EXPECT_NEAR(peak, 0.5f, 1e-4);
  EXPECT_EQ(tone->Synthesize(8000), samples) << "deterministic";
}

TEST_F(AudioTest, BrokenWavFilesGiveAClearError) {
  // A file that cannot be read gives an empty result and a logged line that starts with its path.
  EXPECT_FALSE(engine.assets().LoadAny("ui/not_a_sound.wav"));
  EXPECT_TRUE(log.Contains("ui/not_a_sound.wav: error:"));
  EXPECT_FALSE(engine.assets().LoadAny("ui/missing.wav"));
  EXPECT_TRUE(log.Contains("ui/missing.wav: error: cannot open the file"));
}

} // namespace
