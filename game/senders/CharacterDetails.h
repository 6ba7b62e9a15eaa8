#pragma once
// The identity shown for a character or a message sender: name, subtitle and
// picture. Authored ones are shared read-only; made-up viewers are new objects.
#include <string>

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
};

} // namespace game
