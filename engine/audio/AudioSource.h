#pragma once
// A component that plays clips through the audio module.
//
// Play() starts `clip` from the beginning (restarting it if it plays);
// PlayOneShot() plays a clip over whatever is playing without touching it.
// Pause/UnPause hold and resume every voice of the source; Stop ends them.
// isPlaying() is true while any of its voices sounds (not while paused), so
// clean-up code can wait for a clip to finish. The source's volume, pitch,
// loop and mute apply to its voices every frame; its mixer group's volume
// multiplies in. Disabling the source stops it.
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace eng {

class AudioSource : public Component {
public:
  ENG_TYPE(AudioSource)
  AudioSource();

  AssetRef<AudioClip> clip;
  float volume = 1; ///< Linear gain. [0..1]
  float pitch = 1;  ///< Playback rate. [0.01..3]
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;                        ///< Play when it first becomes enabled.
  AssetRef<AudioMixerGroup> outputAudioMixerGroup; ///< None = straight to the master.

  void SetClip(std::shared_ptr<const AudioClip> c) { clip = AssetRef<AudioClip>(std::move(c)); }
  void Play();
  void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1);
  void Pause();
  void UnPause();
  void Stop();
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // Seconds into the main clip (0 when it is not playing).
  double time() const;
  void SetTime(double seconds);

  void OnEnable() override;
  void OnDisable() override;

private:
  friend class AudioSystem;
  struct Voice {
    VoiceId id = 0;
    std::shared_ptr<const AudioClip> clip; // kept alive while it plays
    float scale = 1;
    bool main = false;
  };
  VoiceSettings SettingsFor(const Voice& v) const;
  void Sync(AudioBackend& backend); // the module's frame step
  AudioBackend* Backend() const;

  std::vector<Voice> voices_;
  bool paused_ = false;
  bool awoken_ = false;
};

} // namespace eng
