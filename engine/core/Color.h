/*
 * Holds a colour as four floats that can be compared, indexed, mixed and turned into a vector,
 * with no clamping of the channels.
 */
#pragma once
// RGBA colour with float channels in 0..1.
#include <glm/vec4.hpp>

namespace eng {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  float& operator[](int i) { return (&r)[i]; }
  float operator[](int i) const { return (&r)[i]; }
  bool operator==(const Color&) const = default;
  glm::vec4 vec() const { return {r, g, b, a}; }
  // `t` is not clamped: from 0.2 to 0.6, 0.5 gives 0.4 and 2 gives 1.0.
  static Color Lerp(const Color& x, const Color& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

} // namespace eng
