#pragma once
// The headline and message of a story pop-up, each one of its authored
// alternatives drawn at random. No headlines hide the headline line; no
// messages leave the message empty. Dialogs and result pop-ups share it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace eng {
class Text;
}

namespace game {

class DialogDescriptionHandler : public eng::Component {
public:
  ENG_TYPE(DialogDescriptionHandler)

  eng::Ref<eng::Text> headerText;
  eng::Ref<eng::Text> descriptionText;

  void SetTexts(const std::vector<std::string>& headlines, const std::vector<std::string>& descriptions);
};

} // namespace game
