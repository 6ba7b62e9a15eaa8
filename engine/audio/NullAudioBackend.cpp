/*
 * Stands in for a sound device by tracking a playback position per voice. Play adds a voice to the
 * map and Advance moves it and erases it at its end, so a voice counts as finished once its id is
 * missing from the map. Calls with an unknown id do nothing or return 0 or null.
 */
#include "engine/audio/NullAudioBackend.h"

#include <cmath>

#include "engine/audio/AudioClip.h"

namespace eng {

VoiceId NullAudioBackend::Play(const AudioClip& clip, const VoiceSettings& settings, double startTime) {
  Voice v;
  v.length = clip.lengthSeconds();
  v.settings = settings;
  v.position = std::isfinite(startTime) && startTime > 0 ? startTime : 0;
  // Id 0 means no voice was started; real ids count up from 1.
  if (v.length <= 0 || (v.position >= v.length && !settings.loop)) return 0;
  const VoiceId id = next_++;
  voices_[id] = v;
  return id;
}

void NullAudioBackend::Update(VoiceId voice, const VoiceSettings& settings) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.settings = settings;
}

void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

double NullAudioBackend::Position(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0 : it->second.position;
}

void NullAudioBackend::Seek(VoiceId voice, double seconds) {
  // Seeking to the very end leaves the voice in the map until the next Advance ends or wraps it.
  if (auto it = voices_.find(voice); it != voices_.end() && std::isfinite(seconds))
    it->second.position = std::clamp(seconds, 0.0, it->second.length);
}

const VoiceSettings* NullAudioBackend::SettingsOf(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second.settings;
}

void NullAudioBackend::Advance(double seconds) {
  // Written as a negation so that NaN is turned away too.
  if (!(seconds > 0)) return;
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    if (!v.paused) v.position += seconds * double(v.settings.pitch);
    if (v.position >= v.length) {
      if (!v.settings.loop) {
        it = voices_.erase(it);
        continue;
      }
      // Keeps the overshoot: a 2 second loop at 2.3 continues from 0.3.
      v.position = std::fmod(v.position, v.length);
    }
    ++it;
  }
}

} // namespace eng
