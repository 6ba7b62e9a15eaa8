#pragma once
// The gifts viewers can send: a picture and the notice's text each.
#include <string>
#include <vector>

#include "engine/core/Assets.h"

namespace game {

struct GiftDefination {
  std::string icon;     ///< picture path
  std::string infoText; ///< what the notice says
  static void Reflect(eng::Fields<GiftDefination>& f);
};

class GiftData : public eng::DataAsset {
public:
  ENG_TYPE(GiftData)
  std::vector<GiftDefination> giftDefinations;

  // One gift uniformly at random; an empty one when there are none.
  GiftDefination GetRandomGift() const;
};

} // namespace game
