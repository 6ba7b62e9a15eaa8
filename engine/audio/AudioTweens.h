#pragma once
// Tween shortcuts for audio sources: volume (0..1) and pitch. The target is
// the source, so KillTarget(&source) stops its fades and they die with it.
// Header-only: the audio library does not link the tween manager, and only
// code that links both (the game) uses these.
#include "engine/audio/AudioSource.h"
#include "engine/tween/Tweens.h"

namespace eng::Tweens {

inline Tween Volume(AudioSource& source, float end, float duration) {
  AudioSource* s = &source;
  return To(
      Ref<Object>(s), [s] { return s->volume; }, [s](float v) { s->volume = v; }, end, duration);
}

inline Tween Pitch(AudioSource& source, float end, float duration) {
  AudioSource* s = &source;
  return To(
      Ref<Object>(s), [s] { return s->pitch; }, [s](float v) { s->pitch = v; }, end, duration);
}

} // namespace eng::Tweens
