/*
 * Finds the direction from an estimated neck point to the target in the figure's own space, turns
 * it into limited yaw and pitch, and moves the pose's head angles that way by the weight.
 */
#include "engine/anim/HeadAimRig.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/render/model/CharacterFigure.h"

namespace eng {

ENG_REFLECT(HeadAimRig, Component) {
  f("weight", &HeadAimRig::weight)("target", &HeadAimRig::target)("maxYaw", &HeadAimRig::maxYaw)("maxPitch",
                                                                                                 &HeadAimRig::maxPitch);
}

void HeadAimRig::Apply(const CharacterFigure& figure, FigurePose& pose) const {
  const float w = std::clamp(weight, 0.0f, 1.0f);
  const SceneObject* aim = target.Get();
  if (w <= 0 || !aim) return;
  // The neck's place in the figure: high on a person, at the front of a pet.
  const float h = figure.height;
  const glm::vec3 neck =
      figure.kind == FigureKind::Person ? glm::vec3(0, 0.86f * h, 0) : glm::vec3(0, 0.8f * h, 0.5f * h);
  const glm::vec3 to = figure.transform().InverseTransformPoint(aim->transform().position()) - neck;
  const float flat = std::sqrt(to.x * to.x + to.z * to.z);
  // A target on the neck itself gives no direction, so the animated head stays.
  if (flat < 1e-4f && std::abs(to.y) < 1e-4f) return;
  // The torso's yaw comes off first: a target at 90 degrees with the torso at 30 leaves 60, within
  // the default 75.
  const float yaw = std::clamp(glm::degrees(std::atan2(to.x, to.z)) - pose.torsoYaw, -maxYaw, maxYaw);
  const float pitch = std::clamp(glm::degrees(std::atan2(-to.y, flat)), -maxPitch, maxPitch);
  pose.headYaw += (yaw - pose.headYaw) * w;
  pose.headPitch += (pitch - pose.headPitch) * w;
  // Aiming has no roll, so roll fades towards 0: at weight 0.25, 8 degrees become 6.
  pose.headRoll -= pose.headRoll * w;
}

} // namespace eng
