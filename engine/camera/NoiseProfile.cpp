#include "engine/camera/NoiseProfile.h"

#include <cmath>
#include <numbers>

namespace eng {

void NoiseWave::Reflect(Fields<NoiseWave>& f) {
  f("frequency", &NoiseWave::frequency)("amplitude", &NoiseWave::amplitude);
}

ENG_REFLECT(NoiseProfile, DataAsset) {
  f("positionX", &NoiseProfile::positionX)("positionY", &NoiseProfile::positionY)(
      "positionZ", &NoiseProfile::positionZ)("pitch", &NoiseProfile::pitch)("yaw", &NoiseProfile::yaw)(
      "roll", &NoiseProfile::roll);
}

namespace {

// Sum of an axis's waves; `axis` picks the phases so the axes differ.
float Waves(const std::vector<NoiseWave>& waves, double time, int axis) {
  constexpr double kTurn = 2 * std::numbers::pi;
  double sum = 0;
  for (std::size_t i = 0; i < waves.size(); ++i) {
    // The golden ratio spreads phases evenly and never repeats one.
    const double phase = std::fmod((axis * 7 + static_cast<double>(i) + 1) * 0.6180339887498949, 1.0) * kTurn;
    sum += waves[i].amplitude * std::sin(kTurn * waves[i].frequency * time + phase);
  }
  return static_cast<float>(sum);
}

} // namespace

NoiseProfile::Offset NoiseProfile::Sample(double time) const {
  return {{Waves(positionX, time, 0), Waves(positionY, time, 1), Waves(positionZ, time, 2)},
          {Waves(pitch, time, 3), Waves(yaw, time, 4), Waves(roll, time, 5)}};
}

} // namespace eng
