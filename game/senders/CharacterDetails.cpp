#include "game/senders/CharacterDetails.h"

namespace game {

ENG_REFLECT(CharacterDetails, eng::DataAsset) {
  f("id", &CharacterDetails::id)("fullName", &CharacterDetails::fullName)("subTitle", &CharacterDetails::subTitle)(
      "image", &CharacterDetails::image)("portraitActor", &CharacterDetails::portraitActor);
}

} // namespace game
