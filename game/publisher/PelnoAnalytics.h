#pragma once
// Analytics as JSON lines in the data folder ("pelno_analytics.jsonl"), one
// object per event with its name, its parameters and the wall-clock time in
// seconds since 1970. Record writes nothing unless the player agreed and
// analytics are switched on; a line that cannot be written is dropped with
// an error, never retried, and the game goes on.
#include <string>

#include <nlohmann/json.hpp>

namespace game {

class PelnoAnalytics {
public:
  static constexpr const char* kFileName = "pelno_analytics.jsonl";

  // True when the event was written.
  static bool Record(const std::string& eventName, const nlohmann::json& parameters);
  static std::string FilePath(); // empty when there is no data folder
};

} // namespace game
