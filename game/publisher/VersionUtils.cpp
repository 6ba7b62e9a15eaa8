/*
 * Compares two version texts by splitting each at its dots into a list of numbers and deciding on
 * the first place where the lists differ.
 */
#include "game/publisher/VersionUtils.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

namespace game {

namespace {

std::vector<long long> Pieces(std::string_view text) {
  std::string cleaned(text);
  // The 9 is the length of "_internal"; searching from the start again also catches one formed by
  // the join.
  for (auto at = cleaned.find("_internal"); at != std::string::npos; at = cleaned.find("_internal"))
    cleaned.erase(at, 9);
  std::vector<long long> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = cleaned.find('.', start);
    const std::string_view piece = std::string_view(cleaned).substr(start, dot - start);
    long long value = 0;
    // The leading number is enough, so "3b" gives 3; a number too large for long long gives 0.
    if (std::from_chars(piece.data(), piece.data() + piece.size(), value).ec != std::errc()) value = 0;
    pieces.push_back(value);
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return pieces;
}

} // namespace

int VersionUtils::CompareVersions(std::string_view a, std::string_view b) {
  if (a.empty() || b.empty()) return 0;
  const auto pa = Pieces(a), pb = Pieces(b);
  for (std::size_t i = 0; i < std::max(pa.size(), pb.size()); ++i) {
    const long long x = i < pa.size() ? pa[i] : 0, y = i < pb.size() ? pb[i] : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

} // namespace game
