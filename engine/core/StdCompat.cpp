/*
 * Reads floating-point text through strtod_l and strtof_l but reports results the way
 * std::from_chars does. Both overloads share one template, which turns away forms from_chars does
 * not accept before it parses.
 */
#include "engine/core/StdCompat.h"

#include <locale.h>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <string>

namespace eng::compat {
namespace {

locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
  return c;
}

// The unnamed pointer only selects the overload for the wanted type.
double ParseC(const char* text, char** end, double*) { return strtod_l(text, end, CLocale()); }
float ParseC(const char* text, char** end, float*) { return strtof_l(text, end, CLocale()); }

template <class T> std::from_chars_result Parse(const char* first, const char* last, T& value) {
  const char* digits = first != last && *first == '-' ? first + 1 : first;
  if (digits == last || !(std::isalnum(static_cast<unsigned char>(*digits)) || *digits == '.'))
    return {first, std::errc::invalid_argument}; // strtod would skip space and take '+'
  // strtod reads "0x..." as hexadecimal; the general format stops after the 0.
  const bool hex = digits[0] == '0' && last - digits > 1 && (digits[1] == 'x' || digits[1] == 'X');
  // The copy supplies the terminating null that strtod needs. For "0x1F" it holds just "0", so the
  // value is 0 and the result points at the x.
  const std::string text(first, hex ? digits + 1 : last);
  char* end = nullptr;
  // A successful strtod leaves errno alone, so an old ERANGE would otherwise look like a failure
  // of this call.
  errno = 0;
  const T parsed = ParseC(text.c_str(), &end, static_cast<T*>(nullptr));
  const auto used = end - text.c_str();
  if (used == 0) return {first, std::errc::invalid_argument};
  if (errno == ERANGE) return {first + used, std::errc::result_out_of_range};
  value = parsed;
  return {first + used, std::errc()};
}

} // namespace

std::from_chars_result FromCharsFloat(const char* first, const char* last, double& value) {
  return Parse(first, last, value);
}
std::from_chars_result FromCharsFloat(const char* first, const char* last, float& value) {
  return Parse(first, last, value);
}

} // namespace eng::compat
