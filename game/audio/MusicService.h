#pragma once
// The music tracks by name, the set of active ones (playing or meant to
// play), and the player's music switch (saved as
// "Pelno.MusicService.IsMusicEnabled"). Switching music off fades every
// active track out over 1 s and pauses it; switching it on fades them back
// in. A track played while music is off joins the active set silently and
// starts when music comes on. Tracks that do not loop leave the active set
// once they have finished (checked every second). An unknown name logs
// "Can't find music: " with the name.
#include <string>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioMixerSnapshot.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "game/core/BaseService.h"

namespace game {

class MusicComponent;

class MusicService : public BaseService<MusicService> {
public:
  ENG_TYPE(MusicService)

  eng::AssetRef<eng::AudioMixerGroup> musicMixerGroup;
  eng::Event<bool> OnMusicStatusChanged;

  static constexpr float kSwitchFade = 1;      ///< Seconds of the fades of the switch and of Play(name).
  static constexpr float kCleanUpInterval = 1; ///< Real seconds between checks for finished tracks.

  const eng::AssetRef<eng::AudioMixerGroup>& MusicMixerGroup() const { return musicMixerGroup; }
  std::vector<MusicComponent*> MusicList() const;
  std::vector<MusicComponent*> ActiveMusicList() const;
  bool IsMusicEnabled() const { return isMusicEnabled; }
  void SetIsMusicEnabled(bool value);

  void Add(MusicComponent* music);
  void Remove(MusicComponent* music);
  MusicComponent* Get(const std::string& name) const;
  void Play(const std::string& name);
  void PauseAll();
  void UnPauseAll();
  void StopAll();
  void TransitionToSnapshot(const eng::AudioMixerSnapshot& snapshot, float duration);
  void CleanUp();

  // The active set, for the tracks themselves.
  bool IsActive(const MusicComponent* music) const;
  void Activate(MusicComponent* music);
  void Deactivate(const MusicComponent* music);

private:
  eng::Routine CRCleanUp();
  static std::vector<MusicComponent*> Live(const std::vector<eng::Ref<MusicComponent>>& list);

  std::vector<eng::Ref<MusicComponent>> musicList;
  std::vector<eng::Ref<MusicComponent>> activeMusicList;
  eng::RoutineHandle cleanUpRoutine;
  bool isMusicEnabled = true;
  SAVED_AS("Pelno.MusicService.IsMusicEnabled", isMusicEnabled);
};

} // namespace game
