/*
 * Binds a currency's authored fields to their names in the data and turns an amount into counter
 * text in two steps: number style first, then the optional wrapping format.
 */
#include "game/economy/CurrencyScriptable.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/core/ExtensionHelpers.h"

namespace game {

ENG_REFLECT(CurrencyScriptable, eng::DataAsset) {
  f("key", &CurrencyScriptable::key)("icon", &CurrencyScriptable::icon)("pelnoPiece", &CurrencyScriptable::pelnoPiece)(
      "willAbbrivate", &CurrencyScriptable::willAbbrivate)("willFormat", &CurrencyScriptable::willFormat)(
      "specialFormat", &CurrencyScriptable::specialFormat)("willTrackPelnoFlow",
                                                           &CurrencyScriptable::willTrackPelnoFlow)(
      "pelnoPerPoint", &CurrencyScriptable::pelnoPerPoint)("maxPelnoAmount", &CurrencyScriptable::maxPelnoAmount);
}

namespace {
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos; }
} // namespace

std::string CurrencyScriptable::FormatAmount(double value) const {
  // Abbreviation wins when both flags are set; willFormat counts only without it.
  std::string text = willAbbrivate ? ExtensionHelpers::AbbrivateNum(value)
      : willFormat                 ? eng::fmtnum::N0(value)
                                   : eng::fmtnum::Hash(value);
  // This comes before the wrapping, so "{0} coins" gives "0 coins" for a blank number.
  if (IsBlank(text)) text = "0";
  if (IsBlank(specialFormat)) return text;
  try {
    fmt::dynamic_format_arg_store<fmt::format_context> args;
    // The argument is already text, so a numeric spec such as {0:.2f} throws and ends in the catch
    // below.
    args.push_back(text);
    return fmt::vformat(specialFormat, args);
  } catch (const fmt::format_error& error) {
    // A bad format costs a warning on each call, but the counter still shows the plain number.
    eng::Log::Warning("Currency '" + key + "': specialFormat '" + specialFormat + "' does not format: " + error.what());
    return text;
  }
}

} // namespace game
