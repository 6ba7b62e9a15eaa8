#pragma once
// The one global random generator. Everything random in the game draws from
// it, so a test or a replay that seeds it sees the same run every time, and a
// caller can save the state, reseed, and restore it (the story shuffle does).
//
// Integer ranges exclude the upper bound; float ranges include both ends.
#include <array>
#include <cstdint>
#include <glm/vec2.hpp>

namespace eng {

class Random {
public:
  // xorshift128: small, fast, and its whole state fits in four words.
  using State = std::array<std::uint32_t, 4>;

  static void InitState(std::uint32_t seed);
  static State GetState();
  static void SetState(const State& state);

  static int Range(int minInclusive, int maxExclusive); // max <= min gives min
  static float Range(float minInclusive, float maxInclusive);
  static float Value(); // [0, 1]
  static glm::vec2 InsideUnitCircle();
  static std::uint32_t NextU32();
};

} // namespace eng
