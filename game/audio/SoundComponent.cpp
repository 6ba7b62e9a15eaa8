/*
 * Drives one audio source from the component's own settings. SetDefaults copies them onto the
 * source, while SetVolume and the fades change the source alone, so another SetDefaults brings the
 * configured values back. While enabled, the component is entered in SoundService, which calls
 * Play, Pause, UnPause and Stop on it.
 */
#include "game/audio/SoundComponent.h"

#include "engine/audio/AudioTweens.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "game/audio/SoundService.h"

namespace game {

ENG_REFLECT(SoundComponent, eng::Component) {
  f("soundName", &SoundComponent::soundName)("addToService", &SoundComponent::addToService)(
      "volume", &SoundComponent::volume)("pitch", &SoundComponent::pitch)("loop", &SoundComponent::loop)(
      "clips", &SoundComponent::clips);
}

eng::AudioSource* SoundComponent::AudioSource() {
  // A found source is kept; while there is none, every call searches again.
  if (!audioSource) audioSource = GetComponent<eng::AudioSource>();
  return audioSource.Get();
}

void SoundComponent::OnEnable() {
  if (!addToService) return;
  if (auto* service = Pelno::FindService<SoundService>()) service->Add(this);
}

void SoundComponent::OnDisable() {
  if (!SingletonComponent<Pelno>::HasInstance()) return;
  auto* service = Pelno::TryGetService<SoundService>();
  // Has only asks whether some sound goes by this name. Remove then matches by pointer, so a sound
  // that was not registered cannot take out another one of the same name.
  if (service && service->Has(soundName)) service->Remove(this);
}

SoundComponent& SoundComponent::SetDefaults() {
  eng::AudioSource* source = AudioSource();
  if (!source) return *this;
  if (auto* service = Pelno::FindService<SoundService>()) source->outputAudioMixerGroup = service->SoundMixerGroup();
  source->playOnAwake = false;
  // With no clips the source's clip is cleared, replacing whatever was assigned to it.
  source->clip = clips.empty() ? eng::AssetRef<eng::AudioClip>() : clips.front();
  source->volume = volume;
  source->pitch = pitch;
  source->loop = loop;
  source->mute = false;
  return *this;
}

SoundComponent& SoundComponent::SetVolume(float value) {
  if (auto* source = AudioSource()) source->volume = value;
  return *this;
}

SoundComponent& SoundComponent::SetRandomClip() {
  if (!PickOtherClip()) eng::Log::Warning("You have only one clip in clips list. Can't set random clip!");
  return *this;
}

SoundComponent& SoundComponent::FadeToVolume(float value, float duration, std::function<void()> onComplete) {
  if (auto* source = AudioSource()) {
    // Has to come before the new tween starts, as both share the source as target. It also ends a
    // running pitch fade, just as FadeToPitch ends a volume fade, so the two cannot overlap.
    // Without a source, onComplete is not called.
    eng::Tweens::KillTarget(source);
    eng::Tweens::Volume(*source, value, duration).SetUpdate(true).OnComplete(std::move(onComplete));
  }
  return *this;
}

SoundComponent& SoundComponent::FadeToPitch(float value, float duration, std::function<void()> onComplete) {
  if (auto* source = AudioSource()) {
    eng::Tweens::KillTarget(source);
    eng::Tweens::Pitch(*source, value, duration).SetUpdate(true).OnComplete(std::move(onComplete));
  }
  return *this;
}

void SoundComponent::Play() {
  auto* service = Pelno::FindService<SoundService>();
  eng::AudioSource* source = AudioSource();
  // Without a service there is no switch to ask, so the sound plays. The switch is read only at
  // the start; sounds already playing are silenced by SoundService::StopAll.
  if (!source || (service && !service->IsSoundEnabled())) return;
  // A second Play on the source would start its clip over, so a repeat is laid on top as a
  // one-shot of the same clip.
  if (source->isPlaying()) source->PlayOneShot(source->clip.shared());
  else source->Play();
}

void SoundComponent::Pause() {
  if (auto* source = AudioSource()) source->Pause();
}
void SoundComponent::UnPause() {
  if (auto* source = AudioSource()) source->UnPause();
}
void SoundComponent::Stop() {
  if (auto* source = AudioSource()) source->Stop();
}

} // namespace game
