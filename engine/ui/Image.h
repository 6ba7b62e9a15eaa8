#pragma once
// A picture (a content path) or a plain coloured quad. With `preserveAspect`
// the picture keeps its proportions inside the rectangle; `fillAmount` below
// 1 shows only part of it, cut from the left or the bottom.
//
// Picture sizes come from the renderer (UiSystem::SetSpriteSizeSource); in a
// headless run a picture has no known size, so SetNativeSize leaves the size
// alone and the image has no preferred layout size.
#include <string>

#include "engine/core/EnumNames.h"
#include "engine/ui/Graphic.h"

namespace eng {

enum class ImageFill { None, Horizontal, Vertical };

class Image : public Graphic {
public:
  ENG_TYPE(Image)

  std::string sprite;        ///< Content path of the picture; empty draws a plain quad.
  std::string renderTexture; ///< Name of a render texture to show instead of a picture.
  bool preserveAspect = false;
  ImageFill fillMethod = ImageFill::None;
  float fillAmount = 1; ///< Shown share of the picture when filling. [0..1]

  void SetSprite(std::string path);
  // Sizes the rectangle to the picture's pixels; false when unknown.
  bool SetNativeSize();

  void AppendDraws(const UiDrawItem& placed, glm::vec2 scale, std::vector<UiDrawItem>& out) const override;
  float PreferredSize(int axis) const override;
};

} // namespace eng

ENG_ENUM_NAMES(eng::ImageFill,
               {{eng::ImageFill::None, "None"},
                {eng::ImageFill::Horizontal, "Horizontal"},
                {eng::ImageFill::Vertical, "Vertical"}});
