#pragma once
// A plain item button with a picture and a price; kept for authored
// screens, none of the upgrade screens uses it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace eng {
class Button;
class Image;
class Text;
} // namespace eng

namespace game {

class ItemUpgradeButton : public eng::Component {
public:
  ENG_TYPE(ItemUpgradeButton)

  eng::Ref<eng::Image> upgradeItemImage;
  eng::Ref<eng::Text> price;

  eng::Button* Button();
  void SetPriceText(const std::string& text);
  void SetReferenceImage(const std::string& sprite);
  void UnlockButton() {}

private:
  eng::Ref<eng::Button> _button;
};

} // namespace game
