#pragma once
// A clip: keyframed poses of a figure over time, and the animation events
// placed on it. A data asset:
//
//   { "type": "AnimationClip", "length": 1.2, "loop": true,
//     "keys": [ { "time": 0,   "pose": { "rightArmRoll": 120, "smile": 1 } },
//               { "time": 0.6, "pose": { "rightArmRoll": 150 } } ],
//     "events": [ { "time": 0.5, "function": "SpawnObjectByID", "text": "phone" } ] }
//
// A key sets only the channels it names (PoseChannels.h); each channel eases
// from key to key (smoothstep, so poses settle into each key without
// overshoot). A channel that no key names is not keyed: the clip leaves it
// to whatever is below (the posture, a lower layer). Before its first key a
// channel holds that key's value; after its last it holds the last value,
// or, in a looping clip, eases back to its first key by the end of the loop.
//
// Checked at load, naming the file and the field: a length that is not
// positive, key and event times outside 0..length or not in order, channel
// names that are none, events with no function.
#include <string>
#include <vector>

#include "engine/anim/PoseChannels.h"
#include "engine/core/Assets.h"

namespace eng {

struct ClipKey {
  float time = 0;                    ///< Seconds from the clip's start. [0, length]
  std::map<std::string, float> pose; ///< Channel name -> value (degrees or the channel's unit).
  static void Reflect(Fields<ClipKey>& f);
};

struct AnimationEvent {
  float time = 0;       ///< Seconds from the clip's start. [0, length]
  std::string function; ///< The receiver's method, e.g. "SpawnObjectByID".
  std::string text;     ///< Text argument (may be empty).
  int number = 0;       ///< Integer argument.
  static void Reflect(Fields<AnimationEvent>& f);
};

class AnimationClip : public DataAsset {
public:
  ENG_TYPE(AnimationClip)

  float length = 1; ///< Seconds. [> 0]
  bool loop = false;
  std::vector<ClipKey> keys;
  std::vector<AnimationEvent> events;

  void OnLoaded(LoadContext& ctx) override;

  // Writes the keyed channels at `time` seconds into the clip (wrapped when
  // looping, held at the ends otherwise); leaves the others alone.
  void Sample(float time, PoseValues& pose) const;
  const ChannelMask& keyed() const { return keyed_; }

private:
  struct Curve {
    int channel = 0;
    std::vector<float> times, values;
  };
  float Evaluate(const Curve& curve, float time) const;

  std::vector<Curve> curves_;
  ChannelMask keyed_;
};

} // namespace eng
