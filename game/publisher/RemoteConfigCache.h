#pragma once
// The last good remote-configuration reply, kept in the data folder
// ("pelno_remote_config.json") with the wall-clock second it was fetched, so
// a start within the cache period needs no network. A file that is missing,
// unreadable, larger than 32 MiB (measured before reading), too old or dated
// in the future gives nothing; a write goes to
// a temporary file renamed over the old one, so a crash never leaves half a file.
#include <cstdint>
#include <optional>
#include <string>

namespace game {

class RemoteConfigCache {
public:
  static constexpr const char* kFileName = "pelno_remote_config.json";

  // The reply kept less than maxAgeSeconds before `now` (seconds since 1970).
  static std::optional<std::string> Load(const std::string& folder, double maxAgeSeconds, std::int64_t now);
  static bool Save(const std::string& folder, const std::string& reply, std::int64_t now);
  static std::int64_t Now(); // wall-clock seconds since 1970-01-01 UTC
};

} // namespace game
