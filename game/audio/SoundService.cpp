/*
 * Keeps the registered sounds in the order they were added and passes calls on to them, either to
 * one found by name or to all. SoundComponent adds and removes itself as it is enabled and
 * disabled. The references can go empty, so reads go through Live, and Add and Remove clear out
 * the empty ones.
 */
#include "game/audio/SoundService.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StdCompat.h"
#include "game/audio/AudioNames.h"
#include "game/audio/SoundComponent.h"

namespace game {

ENG_REFLECT(SoundService, eng::Component) { f("soundMixerGroup", &SoundService::soundMixerGroup); }

std::vector<SoundComponent*> SoundService::Live() const {
  std::vector<SoundComponent*> live;
  for (const auto& ref : soundList)
    if (ref) live.push_back(ref.Get());
  return live;
}

void SoundService::Add(SoundComponent* sound) {
  if (!sound || std::ranges::find(soundList, eng::Ref<SoundComponent>(sound)) != soundList.end()) return;
  // Asked before the sound is entered, or it would find itself. A shared name only warns: both
  // sounds stay registered, Get returns the one added first, and the later one is found once the
  // first is removed.
  if (Has(sound->SoundName())) eng::Log::Warning("Multiple sound items added: " + sound->SoundName());
  std::erase_if(soundList, [](const auto& ref) { return !ref; });
  soundList.emplace_back(sound);
}

void SoundService::Remove(SoundComponent* sound) {
  std::erase_if(soundList, [sound](const auto& ref) { return !ref || ref.Get() == sound; });
}

bool SoundService::Has(const std::string& name) const {
  return std::ranges::any_of(Live(), [&](SoundComponent* s) { return SameName(s->SoundName(), name); });
}

SoundComponent* SoundService::Get(const std::string& name) const {
  for (SoundComponent* s : Live())
    if (SameName(s->SoundName(), name)) return s;
  eng::Log::Warning("Can't find sound: " + name);
  return nullptr;
}

void SoundService::Play(const std::string& name) {
  if (SoundComponent* sound = Get(name)) sound->Play();
}

// The flag is stored before the event, so a listener that plays a sound on switching on is already
// let through. Switching on resumes nothing, since the sounds were stopped and not paused.
void SoundService::SetIsSoundEnabled(bool value) {
  isSoundEnabled = value;
  OnSoundStatusChanged.Raise(value);
  if (!value) StopAll();
}

void SoundService::PauseAll() {
  for (SoundComponent* s : Live()) s->Pause();
}
void SoundService::UnPauseAll() {
  for (SoundComponent* s : Live()) s->UnPause();
}
void SoundService::StopAll() {
  for (SoundComponent* s : Live()) s->Stop();
}

void SoundService::TransitionToSnapshot(const eng::AudioMixerSnapshot& snapshot, float duration) {
  eng::Engine::Current().Module<eng::AudioSystem>().TransitionToSnapshot(snapshot, duration);
}

} // namespace game
