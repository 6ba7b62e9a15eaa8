#pragma once
// The top line of a story pop-up: who sends it (picture, name, subtitle) and
// an icon for the kind of message. Dialogs and result pop-ups share it.
//
// A sender's picture is 125 x 125 with the texts beside it at x = 188; the
// "Followers" sender has a wide picture (270 x 125) and its texts at x = 340.
// "Me" is the player: the name and title come from the player's profile.
// Without a sender the header keeps what its template shows. A sender with
// a portrait model is also filmed live over the picture while the header's
// pop-up shows (the portrait panel in the header).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "game/story/StoryEnums.h"

namespace eng {
class Image;
class Text;
} // namespace eng

namespace game {

class CharacterDetails;
class PortraitDependencyHandler;

// The picture shown for one icon type.
struct IconDefination {
  std::string spite; ///< picture path in the content folder
  IconType iconType = IconType::None;

  static void Reflect(eng::Fields<IconDefination>& f) {
    f("spite", &IconDefination::spite)("iconType", &IconDefination::iconType);
  }
};

class SenderHeaderHandler : public eng::Component {
public:
  ENG_TYPE(SenderHeaderHandler)

  eng::Ref<eng::Image> image; ///< the sender's picture
  eng::Ref<eng::Text> fullNameText;
  eng::Ref<eng::Text> subTitleText;
  eng::Ref<eng::Image> icon;
  eng::Ref<PortraitDependencyHandler> portrait; ///< the live portrait over the picture; optional
  std::vector<IconDefination> iconDefinations;

  static constexpr float kPictureSize = 125;    ///< reference pixels, both sides
  static constexpr float kTextX = 188;          ///< texts beside a square picture
  static constexpr float kFollowersWidth = 270; ///< the followers' wide picture
  static constexpr float kFollowersTextX = 340; ///< texts beside the wide picture

  void SetSender(const std::shared_ptr<const CharacterDetails>& senderDetails);
  // The picture of the first definition of that type; no icon when none has it.
  void SetIcon(IconType iconType);

private:
  void PlaceTexts(float x);
};

} // namespace game
