#pragma once
// Finds sounds by name and plays them, and holds the player's sound switch
// (saved as "Pelno.SoundService.IsSoundEnabled"). Switching sound off stops
// every registered sound at once. An unknown name logs "Can't find sound: "
// with the name and plays nothing.
#include <string>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioMixerSnapshot.h"
#include "engine/core/Event.h"
#include "game/core/BaseService.h"

namespace game {

class SoundComponent;

class SoundService : public BaseService<SoundService> {
public:
  ENG_TYPE(SoundService)

  eng::AssetRef<eng::AudioMixerGroup> soundMixerGroup; ///< Every sound plays through it.
  eng::Event<bool> OnSoundStatusChanged;

  const eng::AssetRef<eng::AudioMixerGroup>& SoundMixerGroup() const { return soundMixerGroup; }
  bool IsSoundEnabled() const { return isSoundEnabled; }
  void SetIsSoundEnabled(bool value);

  void Add(SoundComponent* sound);
  void Remove(SoundComponent* sound);
  bool Has(const std::string& name) const;
  SoundComponent* Get(const std::string& name) const;
  void Play(const std::string& name);
  void PauseAll();
  void UnPauseAll();
  void StopAll();
  void TransitionToSnapshot(const eng::AudioMixerSnapshot& snapshot, float duration);

private:
  std::vector<SoundComponent*> Live() const;

  std::vector<eng::Ref<SoundComponent>> soundList;
  bool isSoundEnabled = true;
  SAVED_AS("Pelno.SoundService.IsSoundEnabled", isSoundEnabled);
};

} // namespace game
