/*
 * Each draw is independent, so a headline and a message at the same position in their lists are
 * not shown as a pair.
 */
#include "game/dialogs/DialogDescriptionHandler.h"

#include "engine/ui/Text.h"
#include "game/core/ExtensionHelpers.h"

namespace game {

ENG_REFLECT(DialogDescriptionHandler, eng::Component) {
  f("headerText", &DialogDescriptionHandler::headerText)("descriptionText", &DialogDescriptionHandler::descriptionText);
}

void DialogDescriptionHandler::SetTexts(const std::vector<std::string>& headlines,
                                        const std::vector<std::string>& descriptions) {
  if (headerText) {
    // Set on each call, so a line hidden by an empty list returns with the next headline.
    headerText->object().SetActive(!headlines.empty());
    if (!headlines.empty()) headerText->SetText(ExtensionHelpers::GetRandom(headlines));
  }
  if (descriptionText) descriptionText->SetText(ExtensionHelpers::GetRandom(descriptions));
}

} // namespace game
