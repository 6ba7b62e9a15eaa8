/*
 * Keeps two lists of tracks, those registered by name and those active, and fades whole groups of
 * them in or out. It does not touch the audio sources to do so, but calls each track's own Play,
 * Pause, UnPause or Stop; the tracks enter and leave the active list through Activate and
 * Deactivate. The references in both lists can go empty, so Get and the group calls work on the
 * pointers that Live filters out.
 */
#include "game/audio/MusicService.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StdCompat.h"
#include "game/audio/AudioNames.h"
#include "game/audio/MusicComponent.h"

namespace game {

ENG_REFLECT(MusicService, eng::Component) { f("musicMixerGroup", &MusicService::musicMixerGroup); }

// Returns a copy, so the loops over it stay valid even if a track calls Activate or Deactivate
// while they run.
std::vector<MusicComponent*> MusicService::Live(const std::vector<eng::Ref<MusicComponent>>& list) {
  std::vector<MusicComponent*> live;
  for (const auto& ref : list)
    if (ref) live.push_back(ref.Get());
  return live;
}

std::vector<MusicComponent*> MusicService::MusicList() const { return Live(musicList); }
std::vector<MusicComponent*> MusicService::ActiveMusicList() const { return Live(activeMusicList); }

void MusicService::Add(MusicComponent* music) {
  if (!music || std::ranges::find(musicList, eng::Ref<MusicComponent>(music)) != musicList.end()) return;
  // MusicList leaves out tracks that are gone, so the name of a destroyed track is free again.
  const bool taken =
      std::ranges::any_of(MusicList(), [&](MusicComponent* m) { return SameName(m->MusicName(), music->MusicName()); });
  if (taken) {
    eng::Log::Warning("Multiple music items added: " + music->MusicName());
    // The first track keeps the name. A persistent newcomer loses its whole object, while any
    // other stays alive but unregistered, so Get does not return it.
    if (music->Persist()) {
      eng::Log::Warning("Destroying duplicate: " + music->MusicName());
      eng::Destroy(&music->object()); // deferred: the object is being switched on right now
    }
    return;
  }
  std::erase_if(musicList, [](const auto& ref) { return !ref; });
  musicList.emplace_back(music);
}

void MusicService::Remove(MusicComponent* music) {
  auto it = std::ranges::find(musicList, eng::Ref<MusicComponent>(music));
  if (!music || it == musicList.end()) return;
  // `it` is held across this call, so Stop must not add to or erase from musicList.
  music->Stop(kSwitchFade);
  musicList.erase(it);
}

MusicComponent* MusicService::Get(const std::string& name) const {
  for (MusicComponent* m : MusicList())
    if (SameName(m->MusicName(), name)) return m;
  eng::Log::Warning("Can't find music: " + name);
  return nullptr;
}

void MusicService::Play(const std::string& name) {
  if (MusicComponent* music = Get(name)) music->Play(true, kSwitchFade);
}

void MusicService::SetIsMusicEnabled(bool value) {
  // Stored before the event goes out, so a listener that asks IsMusicEnabled gets the new value.
  isMusicEnabled = value;
  OnMusicStatusChanged.Raise(value);
  if (value) UnPauseAll();
  else PauseAll();
}

void MusicService::PauseAll() {
  for (MusicComponent* m : ActiveMusicList()) m->Pause(kSwitchFade);
}
void MusicService::UnPauseAll() {
  for (MusicComponent* m : ActiveMusicList()) m->UnPause(kSwitchFade);
}
void MusicService::StopAll() {
  for (MusicComponent* m : ActiveMusicList()) m->Stop(kSwitchFade);
}

void MusicService::TransitionToSnapshot(const eng::AudioMixerSnapshot& snapshot, float duration) {
  eng::Engine::Current().Module<eng::AudioSystem>().TransitionToSnapshot(snapshot, duration);
}

bool MusicService::IsActive(const MusicComponent* music) const {
  return std::ranges::any_of(activeMusicList, [music](const auto& ref) { return ref.Get() == music; });
}

// Keeps each track in the set once, so a group call reaches it once. Being in musicList is not
// required.
void MusicService::Activate(MusicComponent* music) {
  if (music && !IsActive(music)) activeMusicList.emplace_back(music);
}

// Also drops the references that have gone empty, which Activate leaves in place.
void MusicService::Deactivate(const MusicComponent* music) {
  std::erase_if(activeMusicList, [music](const auto& ref) { return !ref || ref.Get() == music; });
}

// The routine ends by itself when the active set is empty, so this has to be called again for
// tracks that become active later. A call while it runs changes nothing.
void MusicService::CleanUp() {
  if (!cleanUpRoutine.IsRunning()) cleanUpRoutine = StartRoutine(CRCleanUp());
}

eng::Routine MusicService::CRCleanUp() {
  while (!ActiveMusicList().empty()) {
    // The list is fetched anew on each round, so no track pointer is kept across the wait, during
    // which a track could be destroyed.
    for (MusicComponent* m : ActiveMusicList()) {
      eng::AudioSource* source = m->AudioSource();
      // A paused source is not playing either; without the isPaused test a paused track would
      // count as finished.
      if (!m->Loop() && source && !source->isPlaying() && !source->isPaused()) m->Stop(kSwitchFade);
    }
    co_await eng::WaitSecondsRealtime(kCleanUpInterval);
  }
}

} // namespace game
