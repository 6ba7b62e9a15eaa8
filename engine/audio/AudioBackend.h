#pragma once
// What plays sound: the SDL_mixer back end on a device, NullAudioBackend
// everywhere else. The audio module owns one and drives it; sources never
// talk to it directly. Voices are small ids (0 = none); a back end must
// accept any id, including ones it has already forgotten, without harm.
#include <cstdint>

namespace eng {

class AudioClip;

using VoiceId = std::uint32_t;

struct VoiceSettings {
  float volume = 1; ///< Final linear gain, mixer groups and mute applied. [0..1]
  float pitch = 1;  ///< Playback rate. [0.01..3]
  bool loop = false;
};

class AudioBackend {
public:
  virtual ~AudioBackend() = default;
  // Starts `clip` `startTime` seconds in; 0 when it cannot play.
  virtual VoiceId Play(const AudioClip& clip, const VoiceSettings& settings, double startTime) = 0;
  virtual void Update(VoiceId voice, const VoiceSettings& settings) = 0;
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  virtual void Stop(VoiceId voice) = 0;
  // True once a voice has ended (ran out, stopped, or unknown).
  virtual bool IsFinished(VoiceId voice) const = 0;
  // Seconds into the clip.
  virtual double Position(VoiceId voice) const = 0;
  virtual void Seek(VoiceId voice, double seconds) = 0;
  // Called once a frame with real seconds; a device back end may ignore it.
  virtual void Advance(double /*seconds*/) {}
};

} // namespace eng
