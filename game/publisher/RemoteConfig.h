#pragma once
// The remote-configuration reply and how it overwrites the settings.
//
// A reply is one JSON object from remote key to value, at most maxBytes long:
//   { "has_ad_on_dialog_event": false, "visible_upgrade_count": 4,
//     "disabled_placements": "[\"answer_interstitial\"]" }
// Each key of PelnoFrameworkSettings::RemoteFields() that the reply names
// overwrites its field by the field's type: text as is; int from an integer
// (or a text holding one) in int range; float from a finite number (or a
// text holding one); bool from true/false (or the texts "true"/"false");
// JSON-flagged fields from JSON text (or inline JSON) parsed into the field's
// type. Unknown keys are ignored. A reply is taken whole or not at all: when
// it is oversized, not a JSON object, or any value does not convert, nothing
// changes and the error says why. Everything here is pure (no I/O, no log).
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/publisher/PelnoFrameworkSettings.h"

namespace game {

class RemoteConfig {
public:
  // True when the reply was applied; otherwise `error` says why and
  // `settings` is untouched.
  static bool Apply(PelnoFrameworkSettings& settings, std::string_view reply, std::size_t maxBytes,
                    std::string* error = nullptr);
  // The remote fields' current values under their keys: the defaults that
  // stand until a reply arrives, in the reply's own shape.
  static nlohmann::json Defaults(const PelnoFrameworkSettings& settings);
};

} // namespace game
