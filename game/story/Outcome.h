#pragma once
// How a story event ended: positive (true), negative (false) or none.
#include <optional>

namespace game {

using Outcome = std::optional<bool>;

inline const char* OutcomeName(Outcome o) { return !o ? "none" : *o ? "positive" : "negative"; }

} // namespace game
