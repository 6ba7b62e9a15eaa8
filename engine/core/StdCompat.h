#pragma once
// The few C++20 library pieces the game uses that the web build's standard
// library (libc++ 13) lacks: <coroutine>, std::bit_cast, the std::ranges
// algorithms find, find_if, any_of, all_of and count_if, and floating-point
// std::from_chars. Include this header instead of <coroutine>, and wherever
// code uses one of the others; it supplies them under their standard names
// there and changes nothing with any other library. A newer piece the web
// build lacks belongs here too, rather than in an #if at its call site.
#include <charconv>
#include <system_error>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#define ENG_STD_COMPAT 1
#endif

#ifdef ENG_STD_COMPAT
#include <experimental/coroutine>
#else
#include <coroutine>
#endif

namespace eng::compat {

// std::from_chars for double and float in the general format: no leading
// space, no '+', no hexadecimal; "inf" and "nan" read; the value is left as it
// was on an error (invalid_argument, or result_out_of_range when too big).
// Reads in the "C" locale whatever the program's locale is.
std::from_chars_result FromCharsFloat(const char* first, const char* last, double& value);
std::from_chars_result FromCharsFloat(const char* first, const char* last, float& value);

} // namespace eng::compat

#ifdef ENG_STD_COMPAT
#include <functional>
#include <iterator>

namespace std {

using experimental::coroutine_handle;
using experimental::suspend_always;
using experimental::suspend_never;

template <class To, class From> constexpr To bit_cast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From));
  return __builtin_bit_cast(To, from);
}

inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return eng::compat::FromCharsFloat(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return eng::compat::FromCharsFloat(first, last, value);
}

namespace ranges {

template <class R, class Pred> auto find_if(R&& range, Pred pred) {
  auto it = std::begin(range);
  for (const auto end = std::end(range); it != end; ++it)
    if (std::invoke(pred, *it)) break;
  return it;
}
template <class R, class T, class Proj = identity> auto find(R&& range, const T& value, Proj proj = {}) {
  return ranges::find_if(range, [&](auto&& e) { return std::invoke(proj, e) == value; });
}
template <class R, class Pred> bool any_of(R&& range, Pred pred) {
  return ranges::find_if(range, pred) != std::end(range);
}
template <class R, class Pred> bool all_of(R&& range, Pred pred) {
  return ranges::find_if(range, [&](auto&& e) { return !std::invoke(pred, e); }) == std::end(range);
}
template <class R, class Pred> auto count_if(R&& range, Pred pred) {
  typename iterator_traits<decltype(std::begin(range))>::difference_type n = 0;
  for (auto&& e : range)
    if (std::invoke(pred, e)) ++n;
  return n;
}

} // namespace ranges
} // namespace std
#endif
