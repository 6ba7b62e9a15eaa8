/*
 * Adds one line per event to a file, after checking the settings switch, the player's consent and
 * the data folder in that order. No state is kept between calls: consent and folder are asked of
 * PelnoFramework each time, so a change applies to the next event.
 */
#include "game/publisher/PelnoAnalytics.h"

#include <chrono>
#include <fstream>

#include "game/publisher/PelnoFramework.h"

namespace game {

std::string PelnoAnalytics::FilePath() {
  const std::string folder = PelnoFramework::DataFolder();
  return folder.empty() ? std::string() : folder + "/" + kFileName;
}

bool PelnoAnalytics::Record(const std::string& eventName, const nlohmann::json& parameters) {
  if (!PelnoFramework::Settings().analyticsEnabled || !PelnoFramework::HasConsent()) return false;
  const std::string path = FilePath();
  if (path.empty()) return false;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  nlohmann::json line = {{"event", eventName},
                         {"parameters", parameters},
                         {"time", std::chrono::duration_cast<std::chrono::seconds>(now).count()}};
  // Append mode keeps the lines of earlier runs.
  std::ofstream out(path, std::ios::app);
  // Replace, not throw, on text that is not valid UTF-8.
  out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  if (!out) {
    PelnoLog::Error("Analytics", "Could not write " + path);
    return false;
  }
  return true;
}

} // namespace game
