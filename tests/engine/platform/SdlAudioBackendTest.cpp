// The SDL_mixer back end on the dummy driver: voices start, layer, pause,
// seek and stop; WAV files and synthesised clips both play; bad ids are
// harmless.
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/SdlAudioBackend.h"
#include "support/EngineTest.h"

namespace {

class SdlAudioBackendTest : public ::testing::Test {
protected:
  SdlAudioBackendTest() : engine((setenv("SDL_AUDIODRIVER", "dummy", 0), testing_support::TestConfig())) {}
  void SetUp() override { ASSERT_TRUE(backend.ok()) << "SDL_mixer does not open on the dummy driver"; }

  eng::Engine engine;
  eng::SdlAudioBackend backend;
  std::shared_ptr<eng::AudioClip> tone = eng::AudioClip::Tone(2.0f, 440);
};

TEST_F(SdlAudioBackendTest, OneShotsLayerOverAPlayingLoop) {
  const eng::VoiceId music = backend.Play(*tone, {0.5f, 1, true}, 0);
  const eng::VoiceId shot = backend.Play(*tone, {1, 1, false}, 0);
  ASSERT_NE(music, 0u);
  ASSERT_NE(shot, 0u);
  EXPECT_NE(music, shot);
  EXPECT_FALSE(backend.IsFinished(music));
  EXPECT_FALSE(backend.IsFinished(shot));
  backend.Stop(shot);
  EXPECT_TRUE(backend.IsFinished(shot));
  EXPECT_FALSE(backend.IsFinished(music));
}

TEST_F(SdlAudioBackendTest, StartTimeSeekAndPauseKeepThePosition) {
  const eng::VoiceId v = backend.Play(*tone, {}, 1.5);
  ASSERT_NE(v, 0u);
  EXPECT_NEAR(backend.Position(v), 1.5, 0.1);
  backend.SetPaused(v, true);
  const double paused = backend.Position(v);
  backend.SetPaused(v, true); // twice is once
  EXPECT_DOUBLE_EQ(backend.Position(v), paused);
  backend.Seek(v, 0.25);
  EXPECT_NEAR(backend.Position(v), 0.25, 0.01);
  EXPECT_FALSE(backend.IsFinished(v));
  backend.SetPaused(v, false);
  EXPECT_NEAR(backend.Position(v), 0.25, 0.1);
}

TEST_F(SdlAudioBackendTest, StartPastTheEndPlaysNothingUnlessLooped) {
  EXPECT_EQ(backend.Play(*tone, {}, 5), 0u);
  const eng::VoiceId loop = backend.Play(*tone, {1, 1, true}, 5); // 5 s into a 2 s loop is 1 s
  ASSERT_NE(loop, 0u);
  EXPECT_NEAR(backend.Position(loop), 1.0, 0.1);
}

TEST_F(SdlAudioBackendTest, UnknownVoicesAreHarmless) {
  for (eng::VoiceId id : {0u, 999u}) {
    backend.Update(id, {});
    backend.SetPaused(id, true);
    backend.Seek(id, 1);
    backend.Stop(id);
    EXPECT_TRUE(backend.IsFinished(id));
    EXPECT_EQ(backend.Position(id), 0);
  }
}

TEST_F(SdlAudioBackendTest, WavFilesPlayAndPitchIsAccepted) {
  // A tenth of a second of 16-bit mono silence.
  const std::string path = testing::TempDir() + "beep.wav";
  {
    const std::uint32_t rate = 22050, samples = rate / 10, bytes = samples * 2;
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f << "RIFF";
    u32(36 + bytes);
    f << "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    f << "data";
    u32(bytes);
    for (std::uint32_t i = 0; i < samples; ++i) u16(0);
  }
  auto clip = eng::AudioClip::FromWav(path, "beep.wav");
  ASSERT_NE(clip, nullptr);
  EXPECT_NE(backend.Play(*clip, {1, 1, false}, 0), 0u);
  EXPECT_NE(backend.Play(*clip, {1, 2, false}, 0), 0u); // pitched up, resampled
}

TEST_F(SdlAudioBackendTest, VoicesBeyondTheChannelsAreRefused) {
  std::vector<eng::VoiceId> voices;
  for (int i = 0; i < eng::SdlAudioBackend::kChannels; ++i) voices.push_back(backend.Play(*tone, {}, 0));
  for (eng::VoiceId v : voices) EXPECT_NE(v, 0u);
  // Every channel is busy: a new voice gets none, and the old ones play on.
  EXPECT_EQ(backend.Play(*tone, {}, 0), 0u);
  EXPECT_FALSE(backend.IsFinished(voices.front()));
}

} // namespace
