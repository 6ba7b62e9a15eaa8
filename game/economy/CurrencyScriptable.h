#pragma once
// One soft currency as authored: its key (part of its save key), the icon
// and flying piece its counters show, and how a counter writes its amount.
//   { "type": "CurrencyScriptable", "key": "coins", "icon": "economy/coin.png",
//     "pelnoPiece": "economy/CoinPiece.json", "willFormat": true }
#include <cstdint>
#include <string>

#include "engine/core/Assets.h"

namespace game {

class CurrencyScriptable : public eng::DataAsset {
public:
  ENG_TYPE(CurrencyScriptable)

  std::string key;                   ///< Identifier; part of the save key and the lookup key.
  std::string icon;                  ///< Picture the counters show beside the amount.
  eng::TemplateRef pelnoPiece;       ///< Template of the piece that flies to a counter (a PelnoFlowPiece).
  bool willAbbrivate = false;        ///< Counters abbreviate the amount ("12.3k").
  bool willFormat = false;           ///< Without abbreviation: true groups thousands ("N0"), false writes "#".
  std::string specialFormat;         ///< If not blank, a format with {0} for the number text ("{0} coins").
  bool willTrackPelnoFlow = true;    ///< A shown counter of this currency receives the flying pieces.
  double pelnoPerPoint = 10;         ///< Value each flying piece carries when no piece count is given. [> 0]
  std::uint32_t maxPelnoAmount = 50; ///< Most pieces one flow releases. [>= 1]

  // The text a counter shows for `value`: abbreviated or formatted, "0"
  // for a blank result (as "#" gives for 0), then put into specialFormat.
  std::string FormatAmount(double value) const;
};

} // namespace game
