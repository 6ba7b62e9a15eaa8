// The SDL_mixer back end on the dummy driver: voices start, layer, pause,
// seek and stop; WAV files (decoded off the frame) and synthesised clips
// both play; bad ids are harmless.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/SdlAudioBackend.h"
#include "support/EngineTest.h"
#include "support/TestFolder.h"

namespace {

class SdlAudioBackendTest : public ::testing::Test {
protected:
  // The comma expression sets the variable before TestConfig() runs and before the backend member
  // is built, so the mixer opens on the dummy driver. The last argument, 0, keeps a value already
  // in the environment, so a run can still pick another driver.
  SdlAudioBackendTest() : engine((setenv("SDL_AUDIODRIVER", "dummy", 0), testing_support::TestConfig())) {}
  // A fatal assertion here makes the framework skip the test body, so no test runs against a
  // backend that failed to open. The constructor could not do this, as ASSERT macros need a
  // function returning void.
  void SetUp() override { ASSERT_TRUE(backend.ok()) << "SDL_mixer does not open on the dummy driver"; }

  // Members are built in this order and destroyed in reverse, so the backend lives entirely within
  // the engine's lifetime.
  eng::Engine engine;
  eng::SdlAudioBackend backend;
  std::shared_ptr<eng::AudioClip> tone = eng::AudioClip::Tone(2.0f, 440);
};

TEST_F(SdlAudioBackendTest, OneShotsLayerOverAPlayingLoop) {
  const eng::VoiceId music = backend.Play(*tone, {0.5f, 1, true}, 0);
  const eng::VoiceId shot = backend.Play(*tone, {1, 1, false}, 0);
  // Id 0 means no voice was started; real ids are checked against it throughout.
  ASSERT_NE(music, 0u);
  ASSERT_NE(shot, 0u);
  EXPECT_NE(music, shot);
  EXPECT_FALSE(backend.IsFinished(music));
  EXPECT_FALSE(backend.IsFinished(shot));
  backend.Stop(shot);
  // Stop takes effect at once, with no Advance in between, and must reach only the channel of the
  // voice named.
  EXPECT_TRUE(backend.IsFinished(shot));
  EXPECT_FALSE(backend.IsFinished(music));
}

TEST_F(SdlAudioBackendTest, StartTimeSeekAndPauseKeepThePosition) {
  const eng::VoiceId v = backend.Play(*tone, {}, 1.5);
  ASSERT_NE(v, 0u);
  // The voice is already running, so its position may have moved on a little since Play; hence the
  // slack of 0.1 s.
  EXPECT_NEAR(backend.Position(v), 1.5, 0.1);
  backend.SetPaused(v, true);
  const double paused = backend.Position(v);
  backend.SetPaused(v, true); // twice is once
  // The comparison is exact because a paused clock must not move, and a second pause must not be
  // counted as a new one.
  EXPECT_DOUBLE_EQ(backend.Position(v), paused);
  backend.Seek(v, 0.25);
  // Seeking works while paused, and the tolerance is tighter here since no playing time adds to
  // the target.
  EXPECT_NEAR(backend.Position(v), 0.25, 0.01);
  EXPECT_FALSE(backend.IsFinished(v));
  backend.SetPaused(v, false);
  EXPECT_NEAR(backend.Position(v), 0.25, 0.1);
}

TEST_F(SdlAudioBackendTest, StartPastTheEndPlaysNothingUnlessLooped) {
  // Without looping, 5 s lies past the end of the 2 s tone, so no voice is made and the caller
  // gets 0.
  EXPECT_EQ(backend.Play(*tone, {}, 5), 0u);
  const eng::VoiceId loop = backend.Play(*tone, {1, 1, true}, 5); // 5 s into a 2 s loop is 1 s
  ASSERT_NE(loop, 0u);
  EXPECT_NEAR(backend.Position(loop), 1.0, 0.1);
}

TEST_F(SdlAudioBackendTest, UnknownVoicesAreHarmless) {
  // 0 is what a refused Play returns, so callers may hand it straight back; 999 has not been given
  // out here. Both count as finished, so code waiting for such a voice to end does not hang.
  for (eng::VoiceId id : {0u, 999u}) {
    backend.Update(id, {});
    backend.SetPaused(id, true);
    backend.Seek(id, 1);
    backend.Stop(id);
    EXPECT_TRUE(backend.IsFinished(id));
    EXPECT_EQ(backend.Position(id), 0);
  }
}

// `seconds` of 16-bit mono silence at 22.05 kHz, which the mixer converts.
std::string WriteSilentWav(const std::filesystem::path& path, double seconds) {
  // Two bytes for each mono sample: 2 s gives 44100 samples and 88200 bytes, 0.1 s gives 2205
  // samples and 4410 bytes.
  const std::uint32_t rate = 22050, samples = static_cast<std::uint32_t>(rate * seconds), bytes = samples * 2;
  // The stream is flushed and closed when the function returns, so the caller can read the file as
  // soon as it has the path.
  std::ofstream f(path, std::ios::binary);
  // The bytes go out in the host's order, which matches the little-endian fields of RIFF on a
  // little-endian host.
  auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f << "RIFF";
  // The RIFF size leaves out the 8 bytes written up to its own end: 4 for WAVE, 24 for the format
  // chunk and 8 for the data header make 36, plus the samples. For 2 s that is 88236.
  u32(36 + bytes);
  f << "WAVEfmt ";
  // Chunk length 16, PCM, one channel, sample rate, bytes per second (44100), bytes per frame and
  // bits per sample. The rate fields must agree with the samples written below.
  u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
  f << "data";
  u32(bytes);
  for (std::uint32_t i = 0; i < samples; ++i) u16(0);
  return path.string();
}

TEST_F(SdlAudioBackendTest, WavFilesDecodeOffTheFrameThenPlay) {
  const auto folder = testing_support::FreshTestFolder("audio_");
  auto clip = eng::AudioClip::FromWav(WriteSilentWav(folder / "beep.wav", 2), "beep.wav");
  ASSERT_NE(clip, nullptr);
  // Play gives a real id before the samples exist, so the caller can treat the voice like one that
  // is already sounding.
  const eng::VoiceId plain = backend.Play(*clip, {1, 1, false}, 0.5);
  const eng::VoiceId pitched = backend.Play(*clip, {1, 2, false}, 0); // resampled after decoding
  ASSERT_NE(plain, 0u);
  ASSERT_NE(pitched, 0u);
  // Waiting for its samples, a voice is unfinished and at its start.
  EXPECT_FALSE(backend.IsFinished(plain));
  // Exact, because the clock of a waiting voice does not run yet: it reports the start time it was
  // given.
  EXPECT_DOUBLE_EQ(backend.Position(plain), 0.5);
  // Brings the waiting voices to the point of playing without a frame loop or a sleep in the test.
  backend.FinishDecoding();
  EXPECT_FALSE(backend.IsFinished(plain));
  EXPECT_FALSE(backend.IsFinished(pitched));
  EXPECT_NEAR(backend.Position(plain), 0.5, 0.1);
  // Decoded once: the next voice of the clip starts at once.
  const eng::VoiceId again = backend.Play(*clip, {1, 1, false}, 0);
  EXPECT_NEAR(backend.Position(again), 0, 0.1);
  // A step of no length must not end a voice that has only just started.
  backend.Advance(0);
  EXPECT_FALSE(backend.IsFinished(again));
}

TEST_F(SdlAudioBackendTest, AWaitingVoiceKeepsWhatItIsToldAndLeavesOthersAlone) {
  const auto folder = testing_support::FreshTestFolder("audio_");
  auto clip = eng::AudioClip::FromWav(WriteSilentWav(folder / "music.wav", 2), "music.wav");
  ASSERT_NE(clip, nullptr);
  // This loop already holds a channel, so it would fall silent if an order for a waiting voice
  // reached a channel that voice does not own.
  const eng::VoiceId playing = backend.Play(*tone, {1, 1, true}, 0);
  const eng::VoiceId stopped = backend.Play(*clip, {}, 0);
  const eng::VoiceId paused = backend.Play(*clip, {}, 0);
  const eng::VoiceId sought = backend.Play(*clip, {}, 0);
  backend.Stop(stopped);
  backend.SetPaused(paused, true);
  backend.Seek(sought, 1.25);
  backend.Update(sought, {0.5f, 1, false});
  EXPECT_TRUE(backend.IsFinished(stopped));
  EXPECT_FALSE(backend.IsFinished(playing)); // no channel was halted for the waiting ones
  EXPECT_DOUBLE_EQ(backend.Position(sought), 1.25);
  backend.FinishDecoding();
  // The end of decoding must not bring back a voice that was stopped while it waited.
  EXPECT_TRUE(backend.IsFinished(stopped));
  EXPECT_FALSE(backend.IsFinished(paused));
  const double at = backend.Position(paused);
  backend.SetPaused(paused, true); // it started paused
  EXPECT_DOUBLE_EQ(backend.Position(paused), at);
  EXPECT_NEAR(backend.Position(sought), 1.25, 0.1);
  EXPECT_FALSE(backend.IsFinished(playing));
}

TEST_F(SdlAudioBackendTest, AFileThatDoesNotDecodeEndsItsVoiceWithTheReason) {
  const auto folder = testing_support::FreshTestFolder("audio_");
  const auto path = folder / "gone.wav";
  auto clip = eng::AudioClip::FromWav(WriteSilentWav(path, 0.1), "gone.wav");
  ASSERT_NE(clip, nullptr);
  std::filesystem::remove(path); // gone before its first voice
  eng::LogCapture log;
  const eng::VoiceId v = backend.Play(*clip, {}, 0);
  backend.FinishDecoding();
  // A failed decode finishes the voice instead of leaving it waiting for ever.
  EXPECT_TRUE(backend.IsFinished(v));
  // The match stops at the last colon, so the wording of the reason itself stays free.
  EXPECT_TRUE(log.Contains("gone.wav: cannot decode the sound: ")) << "no line says why";
}

TEST_F(SdlAudioBackendTest, VoicesBeyondTheChannelsAreRefused) {
  std::vector<eng::VoiceId> voices;
  // The 2 s tone outlasts this loop by far, so no channel comes free before the extra Play below.
  for (int i = 0; i < eng::SdlAudioBackend::kChannels; ++i) voices.push_back(backend.Play(*tone, {}, 0));
  for (eng::VoiceId v : voices) EXPECT_NE(v, 0u);
  // Every channel is busy: a new voice gets none, and the old ones play on.
  EXPECT_EQ(backend.Play(*tone, {}, 0), 0u);
  // The first voice is the oldest, the one a backend that took over channels would be likely to
  // cut off.
  EXPECT_FALSE(backend.IsFinished(voices.front()));
}

} // namespace
