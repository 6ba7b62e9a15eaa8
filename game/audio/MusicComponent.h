#pragma once
// A named music track on an audio source. Tracks always fade: they start
// silent and fade up to `previousVolume` (the last volume asked for) when
// they play or resume, and fade down before they stop or pause. Fades run
// in real time, so the stream speed-up does not hurry them.
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tween.h"
#include "game/audio/AudioSourceSetters.h"

namespace game {

class MusicComponent : public eng::Component, public AudioSourceSetters<MusicComponent> {
public:
  ENG_TYPE(MusicComponent)

  std::string musicName;
  float volume = 0.75f; ///< Linear gain the track fades up to. [0..1]
  float pitch = 1;      ///< Playback rate. [0.01..3]
  bool loop = true;
  bool persist = false; ///< Survives scene loads; a later track of the same name is destroyed.
  std::vector<eng::AssetRef<eng::AudioClip>> clips; ///< The first is the default clip.

  const std::string& MusicName() const { return musicName; }
  float Volume() const { return volume; }
  float Pitch() const { return pitch; }
  bool Loop() const { return loop; }
  bool Persist() const { return persist; }
  const std::vector<eng::AssetRef<eng::AudioClip>>& Clips() const { return clips; }
  float PreviousVolume() const { return previousVolume; }
  eng::AudioSource* AudioSource();

  MusicComponent& SetDefaults();
  MusicComponent& SetVolume(float value);
  MusicComponent& SetRandomClip();
  MusicComponent& FadeToVolume(float value, float duration, std::function<void(MusicComponent*)> onComplete = {});
  MusicComponent& FadeToPitch(float value, float duration, std::function<void(MusicComponent*)> onComplete = {});

  // Plays this track; with stopAll the other active tracks fade out while
  // this one fades in over the same time.
  void Play(bool stopAll = true, float crossFadeDuration = 1);
  void Stop(float fadeOutDuration = 1);
  void Pause(float fadeOutDuration = 1);
  void UnPause(float fadeInDuration = 1);

protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  eng::Tween Fade(float to, float duration);

  eng::Ref<eng::AudioSource> audioSource;
  float previousVolume = 0.75f;
};

} // namespace game
