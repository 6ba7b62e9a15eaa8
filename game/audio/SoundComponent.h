#pragma once
// A named sound: an audio source with its clips and settings, registered
// with the sound service while enabled so that code plays it by name.
// Play overlaps a clip still sounding instead of restarting it, and does
// nothing while the player has sound switched off.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "game/audio/AudioSourceSetters.h"

namespace game {

class SoundComponent : public eng::Component, public AudioSourceSetters<SoundComponent> {
public:
  ENG_TYPE(SoundComponent)

  std::string soundName;    ///< The name it is found by.
  bool addToService = true; ///< Register with the sound service while enabled.
  float volume = 0.75f;     ///< Linear gain. [0..1]
  float pitch = 1;          ///< Playback rate. [0.01..3]
  bool loop = false;
  std::vector<eng::AssetRef<eng::AudioClip>> clips; ///< The first is the default clip.

  const std::string& SoundName() const { return soundName; }
  float Volume() const { return volume; }
  float Pitch() const { return pitch; }
  bool Loop() const { return loop; }
  const std::vector<eng::AssetRef<eng::AudioClip>>& Clips() const { return clips; }
  eng::AudioSource* AudioSource(); ///< on the same object, found on first use (null without one)

  SoundComponent& SetDefaults();
  SoundComponent& SetVolume(float value);
  SoundComponent& SetRandomClip();
  SoundComponent& FadeToVolume(float value, float duration, std::function<void()> onComplete = {});
  SoundComponent& FadeToPitch(float value, float duration, std::function<void()> onComplete = {});

  void Play();
  void Pause();
  void UnPause();
  void Stop();

protected:
  void OnCreate() override { SetDefaults(); }
  void OnEnable() override;
  void OnDisable() override;

private:
  eng::Ref<eng::AudioSource> audioSource;
};

} // namespace game
