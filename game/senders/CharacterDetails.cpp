/*
 * Lists the asset's reflected fields and picks the portrait model and picture by the player's
 * first-run choice. Both getters return references into the asset, so a result must not outlive it
 * or a change to its lists.
 */
#include "game/senders/CharacterDetails.h"

#include "game/core/GameService.h"
#include "game/core/Pelno.h"

namespace game {

ENG_REFLECT(CharacterDetails, eng::DataAsset) {
  f("id", &CharacterDetails::id)("fullName", &CharacterDetails::fullName)("subTitle", &CharacterDetails::subTitle)(
      "image", &CharacterDetails::image)("portraitActor", &CharacterDetails::portraitActor)(
      "chosenPortraitActors", &CharacterDetails::chosenPortraitActors)("chosenImages", &CharacterDetails::chosenImages);
}

const eng::TemplateRef& CharacterDetails::PortraitActor() const {
  const auto* game = chosenPortraitActors.empty() ? nullptr : Pelno::FindService<GameService>();
  const int choice = game ? game->ChosenCharacter() : -1;
  // A missing service gives -1, which fails this range test like a choice past the end or an empty
  // entry: portraitActor is used.
  if (choice >= 0 && choice < static_cast<int>(chosenPortraitActors.size()) &&
      chosenPortraitActors[static_cast<std::size_t>(choice)])
    return chosenPortraitActors[static_cast<std::size_t>(choice)];
  return portraitActor;
}

const std::string& CharacterDetails::Image() const {
  const auto* game = chosenImages.empty() ? nullptr : Pelno::FindService<GameService>();
  // IsCharacterSelected is asked first here, unlike in PortraitActor, so an index that is already
  // in range cannot replace image too early.
  const int choice = game && game->IsCharacterSelected() ? game->ChosenCharacter() : -1;
  if (choice >= 0 && choice < static_cast<int>(chosenImages.size()) &&
      !chosenImages[static_cast<std::size_t>(choice)].empty())
    return chosenImages[static_cast<std::size_t>(choice)];
  return image;
}

} // namespace game
