// The save reader against arbitrary bytes, in both file forms: it must
// refuse or accept without crashing, and whatever it accepts must survive
// a write and a read unchanged (NaN aside, which never equals itself).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <variant>

#include "game/core/SaveTable.h"

namespace {

bool SameTable(const game::SaveTable& a, const game::SaveTable& b) {
  if (a.size() != b.size()) return false;
  for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
    if (ia->first != ib->first || ia->second.index() != ib->second.index()) return false;
    const bool bothNan = std::visit(
        [](const auto& x, const auto& y) {
          if constexpr (std::is_floating_point_v<std::decay_t<decltype(x)>> &&
                        std::is_floating_point_v<std::decay_t<decltype(y)>>)
            return std::isnan(x) && std::isnan(y);
          else return false;
        },
        ia->second, ib->second);
    if (!bothNan && ia->second != ib->second) return false;
  }
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  for (const auto format : {game::SaveFormat::JSON, game::SaveFormat::Binary}) {
    const game::SaveDecodeResult read = game::DecodeSaveTable(bytes, format);
    if (!read.ok()) {
      if (!read.table.empty()) std::abort(); // a refusal never hands out a half table
      continue;
    }
    for (const auto again : {game::SaveFormat::JSON, game::SaveFormat::Binary}) {
      const game::SaveDecodeResult back = game::DecodeSaveTable(game::EncodeSaveTable(read.table, again), again);
      if (!back.ok() || !SameTable(back.table, read.table)) std::abort();
    }
  }
  return 0;
}
