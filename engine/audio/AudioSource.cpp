/*
 * Starts voices on the audio back end and keeps a list of them: at most one main voice from Play,
 * and one for each PlayOneShot. Pause, Stop and isPlaying work through that list. Sync drops the
 * finished voices and sends the others their current settings, so a changed field takes effect at
 * the next Sync. The back end is looked up on each call because the audio module may be absent,
 * and then nothing plays.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace eng {

ENG_REFLECT(AudioSource, Component) {
  f("clip", &AudioSource::clip);
  f("volume", &AudioSource::volume);
  f("pitch", &AudioSource::pitch);
  f("loop", &AudioSource::loop);
  f("mute", &AudioSource::mute);
  f("playOnAwake", &AudioSource::playOnAwake);
  f("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup);
}

// The module registers the WAV loader: it must exist before clip fields load.
AudioSource::AudioSource() = default;

AudioBackend* AudioSource::Backend() const {
  AudioSystem* audio = AudioSystem::Find();
  return audio ? &audio->backend() : nullptr;
}

VoiceSettings AudioSource::SettingsFor(const Voice& v) const {
  VoiceSettings s;
  AudioSystem* audio = AudioSystem::Find();
  const float group = audio ? audio->EffectiveVolume(outputAudioMixerGroup.get()) : 1.0f;
  // std::clamp would let NaN through, so non-finite values are caught first: volume falls to
  // silence, pitch to normal speed.
  const float gain = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  // A one-shot's scale may exceed 1, but the product may not: volume 0.5, scale 3 and group 0.5
  // give 0.75, while a group of 1 would give 1.5, cut to 1.
  s.volume = mute ? 0.0f : std::clamp(gain * v.scale * group, 0.0f, 1.0f);
  s.pitch = std::isfinite(pitch) ? std::clamp(pitch, 0.01f, 3.0f) : 1.0f;
  // A one-shot ignores `loop`; otherwise it would sound until Stop.
  s.loop = v.main && loop;
  return s;
}

void AudioSource::Play() {
  AudioBackend* backend = Backend();
  if (!backend || !isActiveAndEnabled()) return;
  // The old main voice ends before `clip` is checked, so Play with no clip silences it.
  for (auto& v : voices_)
    if (v.main) backend->Stop(v.id);
  std::erase_if(voices_, [](const Voice& v) { return v.main; });
  paused_ = false;
  // The pause covers the whole source, so one-shots that Pause held resume here too.
  for (auto& v : voices_) backend->SetPaused(v.id, false);
  if (!clip) return;
  Voice v{0, clip.shared(), 1, true};
  v.id = backend->Play(*v.clip, SettingsFor(v), 0);
  // Id 0 means the clip could not play, so there is no voice to keep.
  if (v.id) voices_.push_back(std::move(v));
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
  AudioBackend* backend = Backend();
  if (!backend || !oneShot || !isActiveAndEnabled()) return;
  Voice v{0, std::move(oneShot), std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 1.0f, false};
  v.id = backend->Play(*v.clip, SettingsFor(v), 0);
  if (v.id) voices_.push_back(std::move(v));
}

void AudioSource::Pause() {
  AudioBackend* backend = Backend();
  paused_ = true;
  if (backend)
    for (auto& v : voices_) backend->SetPaused(v.id, true);
}

void AudioSource::UnPause() {
  AudioBackend* backend = Backend();
  paused_ = false;
  if (backend)
    for (auto& v : voices_) backend->SetPaused(v.id, false);
}

void AudioSource::Stop() {
  if (AudioBackend* backend = Backend())
    for (auto& v : voices_) backend->Stop(v.id);
  voices_.clear();
  paused_ = false;
}

bool AudioSource::isPlaying() const {
  if (paused_) return false;
  AudioBackend* backend = Backend();
  if (!backend) return false;
  return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return !backend->IsFinished(v.id); });
}

double AudioSource::time() const {
  AudioBackend* backend = Backend();
  for (const auto& v : voices_)
    if (v.main && backend && !backend->IsFinished(v.id)) return backend->Position(v.id);
  return 0;
}

void AudioSource::SetTime(double seconds) {
  if (AudioBackend* backend = Backend())
    for (auto& v : voices_)
      if (v.main) backend->Seek(v.id, seconds);
}

void AudioSource::Sync(AudioBackend& backend) {
  // Dropping a finished voice also releases its hold on the clip.
  std::erase_if(voices_, [&](const Voice& v) { return backend.IsFinished(v.id); });
  for (const auto& v : voices_) backend.Update(v.id, SettingsFor(v));
}

void AudioSource::OnEnable() {
  Engine::Current().Module<AudioSystem>().Register(this);
  // awoken_ stays set when the source is disabled, so enabling it again doesn't replay the clip.
  if (playOnAwake && !awoken_) Play();
  awoken_ = true;
}

void AudioSource::OnDisable() {
  Stop();
  // Find, not Module as in OnEnable, because the audio module may be gone by now.
  if (AudioSystem* audio = AudioSystem::Find()) audio->Unregister(this);
}

} // namespace eng
