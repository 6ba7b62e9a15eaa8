#pragma once
// Sound through SDL_mixer: each voice plays on a mixer channel (32 of
// them), so one-shots layer over a playing sound. WAV files are decoded by
// SDL_mixer on a thread of its own (converting a music file to the device's
// rate takes tens of milliseconds; an SDL thread, whose end frees what SDL
// keeps for it, such as its error text): a voice of a file not yet decoded waits,
// unfinished and at its start time, and starts on the first Advance() after
// its samples are there, or ends when the file does not decode. Synthesised
// clips are rendered at once to 16-bit samples; both are cached per clip. Volume follows every update (mixer groups and
// snapshots arrive already multiplied into it); pitch is applied when a
// voice starts, by resampling. Playback position is tracked from the real
// time the voice has played. Without a sound device (and no
// SDL_AUDIODRIVER=dummy) opening fails with a logged error: ok() is false
// and the caller keeps the null back end.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
struct SDL_Thread;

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
  // Starts the voices whose files have decoded.
  void Advance(double seconds) override;
  // Waits for every file being decoded, then starts its voices.
  void FinishDecoding();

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
    std::uint64_t waitsFor = 0;  // the samples' key while its file decodes (no channel yet)
    bool startPaused = false;    // paused while it waited
  };
  struct Decoded {
    std::shared_ptr<const Samples> samples; // none when the file does not decode
    std::string error;
  };
  // One file's decode: `result` is the thread's until `done`, then the caller's once joined.
  struct Decoding {
    std::string path;
    int pitchStep = 100;
    Decoded result;
    std::atomic<bool> done{false};
    SDL_Thread* thread = nullptr;
  };
  static std::uint64_t KeyOf(const AudioClip& clip, float pitch);
  static Decoded Decode(const std::string& path, int pitchStep);
  std::shared_ptr<const Samples> SamplesOf(const AudioClip& clip, float pitch);
  void TakeDecoded(std::uint64_t key, Decoded decoded);
  void Finish(std::uint64_t key); // joins the decode of `key` and starts its voices
  bool Start(Voice& v, double offset);
  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;
  double Elapsed(const Voice& v) const;

  bool open_ = false;
  VoiceId next_ = 1;
  std::unordered_map<VoiceId, Voice> voices_;
  std::vector<VoiceId> channelOwner_;                                       // which voice each channel plays
  std::unordered_map<std::uint64_t, std::shared_ptr<const Samples>> cache_; // clip id and pitch
  std::unordered_map<std::uint64_t, std::unique_ptr<Decoding>> decoding_;   // files on their threads
};

} // namespace eng
