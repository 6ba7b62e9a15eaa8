/*
 * Collects content checks by asset type and joins the findings of those that match.
 */
#include "game/story/ContentChecks.h"

#include <map>

namespace game {
namespace {
std::multimap<std::string, ContentChecks::Check>& Checks() {
  static std::multimap<std::string, ContentChecks::Check> checks;
  return checks;
}
} // namespace

void ContentChecks::Add(std::string type, Check check) { Checks().emplace(std::move(type), std::move(check)); }

std::vector<ContentFinding> ContentChecks::Run(const std::string& type, const eng::Json& asset) {
  std::vector<ContentFinding> out;
  // Checks of one type run in the order they were added; an unknown type gives an empty range and
  // no findings.
  auto [from, to] = Checks().equal_range(type);
  for (auto it = from; it != to; ++it) {
    auto found = it->second(asset);
    out.insert(out.end(), found.begin(), found.end());
  }
  return out;
}

} // namespace game
