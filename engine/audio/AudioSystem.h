#pragma once
// The audio engine module (`Engine::Current().Module<AudioSystem>()`): the
// back end, the mixer's live group volumes and snapshot transitions, and the
// voices of every audio source.
//
// Once per frame (eng::Phase::Late) it advances snapshot transitions and the
// back end's clock by the frame's real (unscaled) seconds, drops voices that
// ended, and pushes each source's volume, pitch, loop and mute to its voices,
// so a fade tweened on a source is heard the same frame. Sound keeps real
// time: the stream speed-up does not make it play faster.
//
// The back end is the null one until the platform installs a device back
// end; swapping it stops every voice.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

class Engine;
class AudioSource;
class AudioMixerGroup;
class AudioMixerSnapshot;

class AudioSystem {
public:
  explicit AudioSystem(Engine& engine);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  static AudioSystem* Find();

  void SetBackend(std::unique_ptr<AudioBackend> backend); // null restores the null back end
  AudioBackend& backend() { return *backend_; }

  // ---- Mixer ----
  // The group's live volume times its parents' (1 for no group).
  float EffectiveVolume(const AudioMixerGroup* group) const;
  float GroupVolume(const AudioMixerGroup& group) const;
  void SetGroupVolume(const AudioMixerGroup& group, float volume);
  // Moves the named groups to the snapshot's volumes over `seconds` of real
  // time (< 0: the snapshot's own transition time; 0: at once).
  void TransitionToSnapshot(const AudioMixerSnapshot& snapshot, float seconds = -1);
  bool transitioning() const { return transition_.duration > 0 && transition_.elapsed < transition_.duration; }

  // ---- Sources (component side) ----
  void Register(AudioSource* source);
  void Unregister(AudioSource* source);

  void Step(float unscaledDelta); // the Late-phase step; public for tests

private:
  struct Transition {
    std::map<std::string, float> from, to;
    float duration = 0, elapsed = 0;
  };
  float Live(const AudioMixerGroup& group) const;
  float AuthoredVolume(const std::string& key);

  Engine& engine_;
  int hook_ = 0;
  std::unique_ptr<AudioBackend> backend_;
  std::map<std::string, float> volumes_; // live group volumes by key
  Transition transition_;
  std::vector<AudioSource*> sources_;
};

} // namespace eng
