/*
 * Ties channel names to members of the pose through one fixed table, whose row order gives each
 * channel its index. Masks and value arrays use the same indices, so bit 3 of a mask and element 3
 * of the values both belong to torsoPitch. Name lookup and both conversions go through the table,
 * so reordering its rows changes what a stored index or mask means.
 */
#include "engine/anim/PoseChannels.h"

#include <initializer_list>

namespace eng {

const std::array<PoseChannel, kPoseChannelCount>& PoseChannels() {
  using P = FigurePose;
  // Needs one row per channel: with too few it would still compile, but the remaining rows would
  // hold a null name and member, which the loops below use.
  static const std::array<PoseChannel, kPoseChannelCount> channels{{
      {"headYaw", &P::headYaw},
      {"headPitch", &P::headPitch},
      {"headRoll", &P::headRoll},
      {"torsoPitch", &P::torsoPitch},
      {"torsoYaw", &P::torsoYaw},
      {"torsoRoll", &P::torsoRoll},
      {"leftArmPitch", &P::leftArmPitch},
      {"rightArmPitch", &P::rightArmPitch},
      {"leftArmRoll", &P::leftArmRoll},
      {"rightArmRoll", &P::rightArmRoll},
      {"leftElbow", &P::leftElbow},
      {"rightElbow", &P::rightElbow},
      {"leftLegPitch", &P::leftLegPitch},
      {"rightLegPitch", &P::rightLegPitch},
      {"leftKnee", &P::leftKnee},
      {"rightKnee", &P::rightKnee},
      {"hipHeight", &P::hipHeight},
      {"bodyRise", &P::bodyRise},
      {"smile", &P::smile},
      {"mouthOpen", &P::mouthOpen},
      {"brows", &P::brows},
      {"eyeOpen", &P::eyeOpen},
      {"tail", &P::tail},
  }};
  return channels;
}

int FindPoseChannel(std::string_view name) {
  const auto& channels = PoseChannels();
  for (int i = 0; i < kPoseChannelCount; ++i)
    if (name == channels[i].name) return i;
  return -1;
}

namespace {

ChannelMask Channels(std::initializer_list<const char*> names) {
  ChannelMask mask;
  // A misspelt name gives -1, which the cast turns into a huge index, and bitset::set then throws
  // std::out_of_range.
  for (const char* name : names) mask.set(static_cast<std::size_t>(FindPoseChannel(name)));
  return mask;
}

} // namespace

bool FindChannelGroup(std::string_view name, ChannelMask& out) {
  // Single channels are tried before groups. "tail" is both, and either way gives the same mask.
  if (const int channel = FindPoseChannel(name); channel >= 0) {
    out = ChannelMask().set(static_cast<std::size_t>(channel));
    return true;
  }
  const ChannelMask head = Channels({"headYaw", "headPitch", "headRoll"});
  const ChannelMask face = Channels({"smile", "mouthOpen", "brows", "eyeOpen"});
  const ChannelMask leftArm = Channels({"leftArmPitch", "leftArmRoll", "leftElbow"});
  const ChannelMask rightArm = Channels({"rightArmPitch", "rightArmRoll", "rightElbow"});
  const ChannelMask torso = Channels({"torsoPitch", "torsoYaw", "torsoRoll"});
  const ChannelMask legs =
      Channels({"leftLegPitch", "rightLegPitch", "leftKnee", "rightKnee", "hipHeight", "bodyRise"});
  const ChannelMask tail = Channels({"tail"});
  // The combined groups are unions of the masks above, so a channel added to leftArm also reaches
  // "arms" and "upperBody".
  const std::pair<const char*, ChannelMask> groups[] = {
      {"head", head},
      {"face", face},
      {"leftArm", leftArm},
      {"rightArm", rightArm},
      {"arms", leftArm | rightArm},
      {"torso", torso},
      {"legs", legs},
      {"tail", tail},
      {"upperBody", head | face | leftArm | rightArm | torso},
      {"all", ChannelMask().set()},
  };
  for (const auto& [group, mask] : groups) {
    if (name == group) {
      out = mask;
      return true;
    }
  }
  // `out` still holds what the caller put there.
  return false;
}

PoseValues ToValues(const FigurePose& pose) {
  PoseValues values;
  const auto& channels = PoseChannels();
  for (int i = 0; i < kPoseChannelCount; ++i) values[i] = pose.*channels[i].member;
  return values;
}

void ToPose(const PoseValues& values, FigurePose& pose) {
  const auto& channels = PoseChannels();
  // Overwrites every channel in the table; a field without a row would keep its value.
  for (int i = 0; i < kPoseChannelCount; ++i) pose.*channels[i].member = values[i];
}

} // namespace eng
