/*
 * Draws random numbers from a four-word xorshift state, owned by the current engine or, without
 * one, by a static fallback. Every draw goes through NextU32 and advances that state, so the same
 * seed and the same order of calls repeat the same results.
 */
#include "engine/core/Random.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace eng {
namespace {

Random::State FixedStart() {
  Random::State s{};
  std::uint32_t x = 0x12345678u;
  for (auto& w : s) w = x = 1812433253u * (x ^ (x >> 30)) + 1;
  return s;
}

Random::State& Current() {
  if (Engine* engine = Engine::TryCurrent()) return engine->randomState();
  static Random::State outsideAnyEngine = FixedStart();
  return outsideAnyEngine;
}

} // namespace

void Random::InitState(std::uint32_t seed) {
  // Spread the seed over the four words the way MT19937 seeds its table.
  State s{};
  std::uint32_t x = seed;
  for (std::uint32_t i = 0; i < 4; ++i) s[i] = x = 1812433253u * (x ^ (x >> 30)) + i + 1;
  if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1; // xorshift must not be all zero
  Current() = s;
}

Random::State Random::GetState() { return Current(); }
void Random::SetState(const State& state) { Current() = state; }

std::uint32_t Random::NextU32() {
  State& s = Current();
  std::uint32_t t = s[0] ^ (s[0] << 11);
  s[0] = s[1];
  s[1] = s[2];
  s[2] = s[3];
  // s[3] still holds the previous output here, as the shifts above only read it.
  s[3] = s[3] ^ (s[3] >> 19) ^ t ^ (t >> 8);
  return s[3];
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first, since the span from the lowest to the highest int overflows int. Range(2, 5)
  // has span 3 and yields 2 to 4.
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(NextU32() % span));
}

float Random::Value() {
  // 24 bits over [0, 2^24 - 1], so both 0 and 1 can come out.
  return static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

glm::vec2 Random::InsideUnitCircle() {
  const float angle = Value() * 6.28318530718f;
  // The square root spreads points evenly over the area; a plain radius would crowd the centre.
  const float radius = std::sqrt(Value());
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

} // namespace eng
