#pragma once
// Culture-independent number formatting and parsing. Numbers shown to the
// player and numbers read from story data never depend on the machine's
// locale: '.' is the decimal point and ',' groups thousands.
#include <optional>
#include <string>
#include <string_view>

namespace eng::fmtnum {

// "N0": rounded to a whole number (halves away from zero), thousands grouped.
// 1234567.5 -> "1,234,568".
std::string N0(double value);
// "0.00": two decimals, no grouping. 3.14159 -> "3.14".
std::string Fixed2(double value);
// "#": rounded to a whole number with no grouping; zero gives "" as in the
// custom format it stands for.
std::string Hash(double value);
// Any number of decimals, no grouping ("0.##..." style): 2.5 -> "2.5", 3 -> "3".
std::string Plain(double value, int maxDecimals = 6);

// Invariant parsing: the whole text must be a number (surrounding spaces are
// allowed). Returns nothing on failure.
std::optional<double> ParseDouble(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<int> ParseInt(std::string_view text);

} // namespace eng::fmtnum
