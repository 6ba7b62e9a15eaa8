#pragma once
// The run's random generator. Everything random in the game draws from it,
// so a test or a replay that seeds it sees the same run every time, and a
// caller can save the state, reseed, and restore it (the story shuffle does).
//
// Each engine owns the generator of its run and `Random` draws from the
// current engine's (see Engine::Current), so two engines in one process never
// disturb each other's sequence. A new engine's generator starts where the
// current one stands, so a seed set just before making an engine holds for
// its run. Code that runs with no engine at all (unit tests of plain
// functions, set-up before the engine) draws from a generator of its own,
// which starts from a fixed state: a run nobody seeds is still reproducible.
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
