#pragma once
// The fluent setters a sound and a music track share. Each acts on the
// component's audio source only (nothing when it has none) and returns the
// component, so calls chain: sound.SetPitch(1.2f).SetLoop(true).
// `Self` provides AudioSource(), SetVolume() and its `clips`.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"

namespace game {

template <class Self> class AudioSourceSetters {
public:
  Self& SetClip(std::shared_ptr<const eng::AudioClip> clip) {
    return Apply([&](eng::AudioSource& s) { s.SetClip(std::move(clip)); });
  }
  Self& SetPitch(float value) {
    return Apply([&](eng::AudioSource& s) { s.pitch = value; });
  }
  Self& SetLoop(bool loopStatus) {
    return Apply([&](eng::AudioSource& s) { s.loop = loopStatus; });
  }
  Self& SetMute(bool muteStatus) {
    return Apply([&](eng::AudioSource& s) { s.mute = muteStatus; });
  }
  Self& SetRandomPitch(float minPitch, float maxPitch) {
    return self().SetPitch(eng::Random::Range(minPitch, maxPitch));
  }
  Self& SetRandomVolume(float minVolume, float maxVolume) {
    return self().SetVolume(eng::Random::Range(minVolume, maxVolume));
  }

protected:
  // Puts on a clip other than the current one, uniformly at random; false
  // (and nothing changes) with fewer than two clips or no source.
  bool PickOtherClip() {
    eng::AudioSource* source = self().AudioSource();
    const auto& clips = self().clips;
    if (clips.size() < 2 || !source) return false;
    const int count = static_cast<int>(clips.size());
    int current = -1;
    for (int i = 0; i < count; ++i)
      if (clips[i].get() == source->clip.get()) current = i;
    int pick = eng::Random::Range(0, current < 0 ? count : count - 1);
    if (current >= 0 && pick >= current) ++pick;
    source->clip = clips[pick];
    return true;
  }

private:
  Self& self() { return static_cast<Self&>(*this); }
  template <class F> Self& Apply(F&& change) {
    if (eng::AudioSource* source = self().AudioSource()) change(*source);
    return self();
  }
};

} // namespace game
