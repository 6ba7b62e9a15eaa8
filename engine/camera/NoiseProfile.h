#pragma once
// A camera shake's shape: a few sine waves per axis, for the position (in
// the camera's own axes, world units) and the orientation (pitch, yaw and
// roll, degrees). A virtual camera's noise channel plays a profile with two
// gains: amplitude multiplies every wave's size, frequency speeds the
// profile's clock, so gains of 0 hold the camera still.
//
// The waves of each axis start at fixed phases spread over the turn, so two
// axes with the same frequency do not move in step, and the same time gives
// the same offsets on every run.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Reflection.h"

namespace eng {

struct NoiseWave {
  float frequency = 1; ///< Cycles per second. [>= 0]
  float amplitude = 0; ///< Peak offset: world units (position) or degrees (orientation). [>= 0]
  static void Reflect(Fields<NoiseWave>& f);
};

class NoiseProfile : public DataAsset {
public:
  ENG_TYPE(NoiseProfile)

  std::vector<NoiseWave> positionX, positionY, positionZ;
  std::vector<NoiseWave> pitch, yaw, roll;

  struct Offset {
    glm::vec3 position{0}; // camera-local, world units
    glm::vec3 euler{0};    // pitch, yaw, roll in degrees
  };
  // The offsets at `time` seconds of the profile's clock.
  Offset Sample(double time) const;
};

} // namespace eng
