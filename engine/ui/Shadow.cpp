/*
 * Draws the shadow by copying the placed item, growing and shifting its rectangle, and sending it
 * out as nine slices or as one image quad.
 */
#include "engine/ui/Shadow.h"

#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"

namespace eng {

ENG_REFLECT(Shadow, Graphic) {
  f("sprite", &Shadow::sprite);
  f("sliceBorder", &Shadow::sliceBorder);
  f("sliceScale", &Shadow::sliceScale);
  f("spread", &Shadow::spread);
  f("offset", &Shadow::offset);
}

Shadow::Shadow() {
  raycastTarget = false;
  color = {0, 0, 0, 0.35f};
}

void Shadow::AppendDraws(const UiDrawItem& placed, glm::vec2 scale, std::vector<UiDrawItem>& out) const {
  UiDrawItem item = placed;
  item.kind = UiDrawItem::Kind::Image;
  item.color = DrawColor(placed.color.a);
  item.sprite = sprite;
  // Grown about the pivot point, which stays where it was.
  const glm::vec2 size = placed.rect.max - placed.rect.min;
  const glm::vec2 pivotPoint = placed.rect.min + placed.pivot * size;
  const glm::vec2 grow = glm::vec2(spread) * scale;
  const glm::vec2 shift = glm::vec2(offset.x, -offset.y) * scale; // draw space is y down
  item.rect = {placed.rect.min - grow + shift, placed.rect.max + grow + shift};
  const glm::vec2 grown = item.rect.max - item.rect.min;
  // The pivot is a fraction of the rectangle, so it is worked out again for the new one: pivot 0
  // on a width of 100 with 10 of spread becomes 10 / 120. The floor avoids dividing by an empty
  // size.
  item.pivot = (pivotPoint - item.rect.min) / glm::max(grown, glm::vec2(1e-6f));
  UiSystem* ui = UiSystem::Find();
  // Slicing needs a known, positive picture size and a border; otherwise the whole picture is
  // stretched over the rectangle.
  if (auto native = ui ? ui->SpriteSize(sprite) : std::nullopt;
      native && native->x > 0 && native->y > 0 && sliceBorder != glm::vec4(0))
    return AppendSliced(item, *native, sliceBorder, sliceScale, out);
  out.push_back(std::move(item));
}

} // namespace eng
