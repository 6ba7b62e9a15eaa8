/*
 * Registers the gift fields for reflection and draws a random gift, handed out by value as a copy.
 */
#include "game/stream/GiftData.h"

#include "game/core/ExtensionHelpers.h"

namespace game {

void GiftDefination::Reflect(eng::Fields<GiftDefination>& f) {
  f("icon", &GiftDefination::icon)("infoText", &GiftDefination::infoText);
}

ENG_REFLECT(GiftData, eng::DataAsset) { f("giftDefinations", &GiftData::giftDefinations); }

GiftDefination GiftData::GetRandomGift() const { return ExtensionHelpers::GetRandom(giftDefinations); }

} // namespace game
