#pragma once
// The identity shown for a character or a message sender: name, subtitle and
// picture. Authored ones are shared read-only; made-up viewers are new objects.
#include <string>
#include <vector>

#include "engine/core/Assets.h"

namespace game {

class CharacterDetails : public eng::DataAsset {
public:
  ENG_TYPE(CharacterDetails)
  std::string id; ///< "Me" and "Followers" change how a header shows it
  std::string fullName;
  std::string subTitle;
  std::string image;              ///< picture path in the content folder
  eng::TemplateRef portraitActor; ///< portrait model; may be empty
  // The player's own streamer: one portrait model and one picture per
  // first-run choice, in the order of the choice; empty for everyone else.
  std::vector<eng::TemplateRef> chosenPortraitActors;
  std::vector<std::string> chosenImages; ///< picture paths in the content folder

  // The portrait model to film: the chosen streamer's, else portraitActor.
  const eng::TemplateRef& PortraitActor() const;
  // The picture to show: the chosen streamer's once the player has chosen,
  // else image.
  const std::string& Image() const;
};

} // namespace game
