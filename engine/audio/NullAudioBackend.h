#pragma once
// Plays nothing, but keeps time like a device would: a voice advances by the
// frame's real seconds times its pitch, ends at its clip's length unless it
// loops, and stands still while paused. Headless runs and tests use it, so
// "has this sound finished?" logic behaves the same without a sound card.
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace eng {

class NullAudioBackend : public AudioBackend {
public:
  VoiceId Play(const AudioClip& clip, const VoiceSettings& settings, double startTime) override;
  void Update(VoiceId voice, const VoiceSettings& settings) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void Stop(VoiceId voice) override { voices_.erase(voice); }
  bool IsFinished(VoiceId voice) const override { return !voices_.count(voice); }
  double Position(VoiceId voice) const override;
  void Seek(VoiceId voice, double seconds) override;
  void Advance(double seconds) override;

  std::size_t liveVoices() const { return voices_.size(); }
  const VoiceSettings* SettingsOf(VoiceId voice) const;

private:
  struct Voice {
    double length = 0, position = 0;
    VoiceSettings settings;
    bool paused = false;
  };
  std::unordered_map<VoiceId, Voice> voices_;
  VoiceId next_ = 1;
};

} // namespace eng
