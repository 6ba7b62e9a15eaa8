#pragma once
// A picture (a content path) or a plain coloured quad. With `preserveAspect`
// the picture keeps its proportions inside the rectangle; `fillAmount` below
// 1 shows only part of it, cut from the left or the bottom. A `sliceBorder`
// draws it nine-sliced: the corners keep their size and the edges and middle
// stretch, so one rounded picture makes cards and buttons of any size; a
// sliced image has no preferred layout size (a group keeps its rectangle's).
//
// Picture sizes come from the renderer (UiSystem::SetSpriteSizeSource); in a
// headless run a picture has no known size, so SetNativeSize leaves the size
// alone and the image has no preferred layout size, and a sliced picture
// draws as one stretched quad.
#include <string>

#include <glm/vec4.hpp>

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
  // Picture pixels kept unstretched at the left, bottom, right and top edges;
  // all 0 stretches the whole picture. Ignored while filling or keeping the aspect.
  glm::vec4 sliceBorder{0, 0, 0, 0};
  float sliceScale = 1; ///< Canvas pixels per picture pixel of the border. [> 0]

  void SetSprite(std::string path);
  // Sizes the rectangle to the picture's pixels; false when unknown.
  bool SetNativeSize();

  void AppendDraws(const UiDrawItem& placed, glm::vec2 scale, std::vector<UiDrawItem>& out) const override;
  float PreferredSize(int axis) const override;
};

// Appends `item` (a whole picture of `native` pixels) cut into up to nine
// pieces by `border` (picture pixels: left, bottom, right, top), the border
// drawn `scale` canvas pixels per picture pixel and shrunk together when the
// rectangle is smaller than the border. Each piece turns about the whole
// rectangle's pivot.
void AppendSliced(const UiDrawItem& item, glm::vec2 native, glm::vec4 border, float scale,
                  std::vector<UiDrawItem>& out);

} // namespace eng

ENG_ENUM_NAMES(eng::ImageFill,
               {{eng::ImageFill::None, "None"},
                {eng::ImageFill::Horizontal, "Horizontal"},
                {eng::ImageFill::Vertical, "Vertical"}});
