/*
 * Plays one music track by fading the volume of its AudioSource. The component adds itself to
 * MusicService while enabled, and Play and Stop move it in and out of the service's active list.
 * previousVolume keeps the level a track should return to, so fading to silence does not lose it.
 * Each new fade first kills the tweens on the source, and the stop or pause itself waits for the
 * fade's completion.
 */
#include "game/audio/MusicComponent.h"

#include "engine/audio/AudioTweens.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "game/audio/AudioNames.h"
#include "game/audio/MusicService.h"

namespace game {

ENG_REFLECT(MusicComponent, eng::Component) {
  f("musicName", &MusicComponent::musicName)("volume", &MusicComponent::volume)("pitch", &MusicComponent::pitch)(
      "loop", &MusicComponent::loop)("persist", &MusicComponent::persist)("clips", &MusicComponent::clips);
}

namespace {
MusicService* Service() { return Pelno::FindService<MusicService>(); }
// Without a music service, music counts as on.
bool MusicOn() {
  auto* service = Service();
  return !service || service->IsMusicEnabled();
}
} // namespace

eng::AudioSource* MusicComponent::AudioSource() {
  // Looked up on first use and again while the reference is empty; the result is null when the
  // object has no source.
  if (!audioSource) audioSource = GetComponent<eng::AudioSource>();
  return audioSource.Get();
}

void MusicComponent::OnCreate() {
  // Only for a root object; a child lives and dies with its parent.
  if (persist && !object().parent()) eng::Engine::Current().scenes().DontDestroyOnLoad(&object());
  SetDefaults();
}

void MusicComponent::OnEnable() {
  if (auto* service = Pelno::FindService<MusicService>()) service->Add(this);
}

void MusicComponent::OnDisable() {
  // At shutdown Pelno can be gone before this component, and then there is no list to leave.
  if (!SingletonComponent<Pelno>::HasInstance()) return;
  if (auto* service = Pelno::TryGetService<MusicService>()) service->Remove(this);
}

MusicComponent& MusicComponent::SetDefaults() {
  previousVolume = volume;
  eng::AudioSource* source = AudioSource();
  if (!source) return *this;
  if (auto* service = Service()) source->outputAudioMixerGroup = service->MusicMixerGroup();
  source->playOnAwake = false;
  source->clip = clips.empty() ? eng::AssetRef<eng::AudioClip>() : clips.front();
  source->volume = 0; // tracks always fade in
  source->pitch = pitch;
  source->loop = loop;
  source->mute = false;
  return *this;
}

MusicComponent& MusicComponent::SetVolume(float value) {
  previousVolume = value;
  if (auto* source = AudioSource()) source->volume = value;
  return *this;
}

MusicComponent& MusicComponent::SetRandomClip() {
  PickOtherClip();
  return *this;
}

// Returns an empty tween when there is no source. Killing the running tweens first keeps two fades
// from pulling the volume in different directions.
eng::Tween MusicComponent::Fade(float to, float duration) {
  eng::AudioSource* source = AudioSource();
  if (!source) return {};
  eng::Tweens::KillTarget(source);
  return eng::Tweens::Volume(*source, to, duration).SetUpdate(true).SetEase(eng::Ease::Linear);
}

MusicComponent& MusicComponent::FadeToVolume(float value, float duration,
                                             std::function<void(MusicComponent*)> onComplete) {
  // Recorded before the fade starts, so a later Play or UnPause aims for this level even if the
  // fade is cut short.
  previousVolume = value;
  // The component may be destroyed before the fade ends; the reference then tests false and the
  // callback is skipped.
  eng::Ref<MusicComponent> self(this);
  Fade(value, duration).OnComplete([self, onComplete] {
    if (onComplete && self) onComplete(self.Get());
  });
  return *this;
}

MusicComponent& MusicComponent::FadeToPitch(float value, float duration,
                                            std::function<void(MusicComponent*)> onComplete) {
  eng::AudioSource* source = AudioSource();
  if (!source) return *this;
  eng::Tweens::KillTarget(source);
  eng::Ref<MusicComponent> self(this);
  eng::Tweens::Pitch(*source, value, duration).SetUpdate(true).OnComplete([self, onComplete] {
    if (onComplete && self) onComplete(self.Get());
  });
  return *this;
}

void MusicComponent::Play(bool stopAll, float crossFadeDuration) {
  auto* service = Service();
  // Done even with music off, so the service knows which track is wanted.
  if (service) service->Activate(this);
  if (stopAll && service) {
    for (MusicComponent* other : service->ActiveMusicList()) {
      // Tracks of the same name are spared, by the trimmed comparison of SameName.
      if (other == this || SameName(other->MusicName(), musicName)) continue;
      // With music off there is nothing audible to fade, so the other track only leaves the active
      // list.
      if (MusicOn()) other->Stop(crossFadeDuration);
      else service->Deactivate(other);
    }
  }
  if (!MusicOn()) return; // stays active and silent until music comes on
  eng::AudioSource* source = AudioSource();
  if (!source) return;
  Fade(previousVolume, crossFadeDuration);
  // A track still fading out is playing, so it rises again from where it is in the music instead
  // of restarting.
  if (!source->isPlaying()) {
    source->volume = 0;
    source->Play();
  }
  if (!loop && service) service->CleanUp();
}

// Leaves the active list at once, while the sound goes on until the fade ends.
void MusicComponent::Stop(float fadeOutDuration) {
  if (auto* service = Service()) service->Deactivate(this);
  eng::Ref<eng::AudioSource> source(AudioSource());
  Fade(0, fadeOutDuration).OnComplete([source] {
    if (source) source->Stop();
  });
}

// Unlike Stop, keeps the track in the active list and leaves previousVolume for UnPause to fade
// back to.
void MusicComponent::Pause(float fadeOutDuration) {
  eng::Ref<eng::AudioSource> source(AudioSource());
  Fade(0, fadeOutDuration).OnComplete([source] {
    if (source) source->Pause();
  });
}

void MusicComponent::UnPause(float fadeInDuration) {
  eng::AudioSource* source = AudioSource();
  if (!source) return;
  Fade(previousVolume, fadeInDuration);
  if (source->time() < 0.01) source->Play(); // never started: from the beginning
  else source->UnPause();
}

} // namespace game
