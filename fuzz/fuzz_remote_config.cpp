// Remote-configuration replies come from outside: feed any bytes to the
// parser and check that a refused reply leaves the settings as they were and
// that an accepted one reads back to the same settings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/publisher/RemoteConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using game::PelnoFrameworkSettings;
  using game::RemoteConfig;
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  constexpr std::size_t kCap = 65536;

  PelnoFrameworkSettings settings;
  const auto before = RemoteConfig::Defaults(settings);
  if (!RemoteConfig::Apply(settings, reply, kCap)) {
    if (RemoteConfig::Defaults(settings) != before) std::abort(); // a refused reply changed something
    return 0;
  }
  // Accepted: publishing the result and reading it back is stable.
  const std::string published = RemoteConfig::Defaults(settings).dump();
  PelnoFrameworkSettings again;
  if (!RemoteConfig::Apply(again, published, published.size() + 1)) std::abort();
  if (RemoteConfig::Defaults(again) != RemoteConfig::Defaults(settings)) std::abort();
  return 0;
}
