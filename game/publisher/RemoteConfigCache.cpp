/*
 * Keeps one reply on disk together with its fetch time, and gives it back only while it is young
 * enough. Load tests the file step by step and returns nothing at the first failed test, logging
 * only a size or content problem, since a missing or expired cache is ordinary. Save writes a
 * complete temporary file first and then renames it into place. The caller passes the current time
 * to both, so their clocks must agree.
 */
#include "game/publisher/RemoteConfigCache.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/publisher/PelnoLog.h"

namespace game {

namespace {
// The cache holds one reply, so it never needs to be larger than this.
constexpr std::size_t kMaxCacheBytes = 32u << 20;
} // namespace

std::int64_t RemoteConfigCache::Now() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::optional<std::string> RemoteConfigCache::Load(const std::string& folder, double maxAgeSeconds, std::int64_t now) {
  if (folder.empty()) return std::nullopt;
  const std::string path = folder + "/" + kFileName;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  // Measured before reading: a huge file is never read into memory.
  if (const auto size = std::filesystem::file_size(path, ec); ec || size > kMaxCacheBytes) {
    PelnoLog::Error("RemoteConfig",
                    "Ignoring a cache larger than " + std::to_string(kMaxCacheBytes) + " bytes: " + path);
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (text.str().size() > kMaxCacheBytes) return std::nullopt; // grew while being read
  const auto json = nlohmann::json::parse(text.str(), nullptr, false);
  // The order matters: the object test comes before the key lookups, and each key must be present
  // before it is read, because indexing a const object by a missing key is undefined.
  if (!json.is_object() || !json.contains("fetchedAt") || !json["fetchedAt"].is_number_integer() ||
      !json.contains("reply") || !json["reply"].is_string()) {
    PelnoLog::Error("RemoteConfig", "Ignoring an unreadable cache " + path);
    return std::nullopt;
  }
  const std::int64_t age = now - json["fetchedAt"].get<std::int64_t>();
  // With a limit of 3600 and a fetch at 1000, a load at 4599 has age 3599 and succeeds; at 4600
  // the age equals the limit and the reply is dropped.
  if (age < 0 || static_cast<double>(age) >= maxAgeSeconds) return std::nullopt;
  return json["reply"].get<std::string>();
}

bool RemoteConfigCache::Save(const std::string& folder, const std::string& reply, std::int64_t now) {
  if (folder.empty()) return false;
  const std::string path = folder + "/" + kFileName, temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    // The replace handler swaps invalid UTF-8 bytes for a replacement character; the default
    // handler would throw here.
    out << nlohmann::json{{"fetchedAt", now}, {"reply", reply}}.dump(-1, ' ', false,
                                                                     nlohmann::json::error_handler_t::replace);
    // Pushes out buffered bytes so that a full disk shows in the stream state tested next.
    out.flush();
    if (!out) {
      PelnoLog::Error("RemoteConfig", "Could not write the cache " + temp);
      return false;
    }
  }
  // The stream has been closed by the end of its block, so the temporary file is complete. It sits
  // in the same folder, which keeps the rename within one file system.
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    PelnoLog::Error("RemoteConfig", "Could not replace the cache " + path);
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

} // namespace game
