#pragma once
// The animatable values of a figure's pose, by name. Clips key channels by
// these names, layers mask them by name or by group, and the animator blends
// whole poses as flat arrays of channel values, so sampling and blending are
// plain loops over numbers.
//
// Groups for layer masks: "head" (head turns), "face" (mouth, brows, eyes),
// "leftArm", "rightArm", "arms", "torso" (upper-body turns), "legs" (legs,
// hips and rise), "tail", "upperBody" (head, face, arms and torso), "all".
#include <array>
#include <bitset>
#include <string_view>

#include "engine/render/model/CharacterFigure.h"

namespace eng {

inline constexpr int kPoseChannelCount = 23;
using PoseValues = std::array<float, kPoseChannelCount>;
using ChannelMask = std::bitset<kPoseChannelCount>;

struct PoseChannel {
  const char* name;
  float FigurePose::*member;
};

const std::array<PoseChannel, kPoseChannelCount>& PoseChannels();
// The channel's index, or -1 for a name that is none.
int FindPoseChannel(std::string_view name);
// The channels of a channel name or a group name; false for neither.
bool FindChannelGroup(std::string_view name, ChannelMask& out);

PoseValues ToValues(const FigurePose& pose);
void ToPose(const PoseValues& values, FigurePose& pose);

} // namespace eng
