/*
 * Fills the sender line of a pop-up. SetSender takes picture, texts and layout from a character's
 * details, and SetIcon looks up the message icon; neither depends on the other, so their order is
 * free. Widgets are tested before use, so a template may leave some out.
 */
#include "game/dialogs/SenderHeaderHandler.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/DataService.h"
#include "game/core/Pelno.h"
#include "game/senders/CharacterDetails.h"
#include "game/ui/PortraitDependencyHandler.h"

namespace game {

ENG_REFLECT(SenderHeaderHandler, eng::Component) {
  f("image", &SenderHeaderHandler::image)("fullNameText", &SenderHeaderHandler::fullNameText)(
      "subTitleText", &SenderHeaderHandler::subTitleText)("icon", &SenderHeaderHandler::icon)(
      "iconDefinations", &SenderHeaderHandler::iconDefinations)("portrait", &SenderHeaderHandler::portrait);
}

void SenderHeaderHandler::SetSender(const std::shared_ptr<const CharacterDetails>& sender) {
  if (!sender) return;
  const CharacterDetails& senderDetails = *sender;
  if (portrait) portrait->SetCharacter(sender);
  const bool followers = senderDetails.id == "Followers";
  if (image) {
    image->SetSprite(senderDetails.Image());
    // Set for both widths, so a header reused after "Followers" shrinks from 270 back to 125.
    if (auto* rect = image->rectTransform()) rect->SetSize({followers ? kFollowersWidth : kPictureSize, kPictureSize});
  }
  PlaceTexts(followers ? kFollowersTextX : kTextX);

  std::string name = senderDetails.fullName;
  std::string title = senderDetails.subTitle;
  // The character's own texts stay as the fallback when there is no DataService.
  if (senderDetails.id == "Me") {
    if (auto* data = Pelno::GetService<DataService>()) {
      name = data->UserName();
      title = data->UserTitle();
    }
  }
  if (fullNameText) fullNameText->SetText(std::move(name));
  if (subTitleText) subTitleText->SetText(std::move(title));
}

void SenderHeaderHandler::SetIcon(IconType iconType) {
  if (!icon) return;
  std::string picture;
  for (const auto& definition : iconDefinations)
    if (definition.iconType == iconType) {
      picture = definition.spite;
      break;
    }
  // An image without a picture draws a plain quad: hide it instead.
  icon->SetEnabled(!picture.empty());
  // An empty path is set as well, so the icon does not keep an earlier picture.
  icon->SetSprite(std::move(picture));
  // glm takes w first, so this is the identity rotation.
  icon->transform().localRotation = glm::quat(1, 0, 0, 0);
}

void SenderHeaderHandler::PlaceTexts(float x) {
  for (eng::Text* text : {fullNameText.Get(), subTitleText.Get()}) {
    if (!text) continue;
    // Only x moves; each text keeps its authored height.
    if (auto* rect = text->rectTransform()) rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
  }
}

} // namespace game
