#pragma once
// Sound through SDL_mixer: each voice plays on a mixer channel (32 of
// them), so one-shots layer over a playing sound. WAV files are decoded by
// SDL_mixer, synthesised clips are rendered once to 16-bit samples; both
// are cached per clip. Volume follows every update (mixer groups and
// snapshots arrive already multiplied into it); pitch is applied when a
// voice starts, by resampling. Playback position is tracked from the real
// time the voice has played. Without a sound device (and no
// SDL_AUDIODRIVER=dummy) opening fails with a logged error: ok() is false
// and the caller keeps the null back end.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace eng {

class SdlAudioBackend : public AudioBackend {
public:
  static constexpr int kChannels = 32;
  static constexpr int kRate = 44100;

  SdlAudioBackend();
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  bool ok() const { return open_; }

  VoiceId Play(const AudioClip& clip, const VoiceSettings& settings, double startTime) override;
  void Update(VoiceId voice, const VoiceSettings& settings) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void Stop(VoiceId voice) override;
  bool IsFinished(VoiceId voice) const override;
  double Position(VoiceId voice) const override;
  void Seek(VoiceId voice, double seconds) override;

private:
  struct Samples {
    std::vector<std::int16_t> data; // interleaved stereo at kRate
    double seconds() const { return static_cast<double>(data.size()) / 2.0 / kRate; }
  };
  struct Voice {
    int channel = -1;
    std::shared_ptr<const Samples> samples;
    std::unique_ptr<Mix_Chunk> view; // points into samples, from the start offset
    VoiceSettings settings;
    double offset = 0;           // seconds into the clip where this view starts
    double played = 0;           // seconds played before the last resume
    std::uint64_t resumedAt = 0; // SDL ticks (ms) of the last start or resume; 0 while paused
  };
  std::shared_ptr<const Samples> SamplesOf(const AudioClip& clip, float pitch);
  bool Start(Voice& v, double offset);
  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;
  double Elapsed(const Voice& v) const;

  bool open_ = false;
  VoiceId next_ = 1;
  std::unordered_map<VoiceId, Voice> voices_;
  std::vector<VoiceId> channelOwner_;                                       // which voice each channel plays
  std::unordered_map<std::uint64_t, std::shared_ptr<const Samples>> cache_; // clip id and pitch
};

} // namespace eng
