/*
 * Turns an image into draw items for the canvas. A sliced image of known size becomes up to nine
 * pieces; otherwise one quad is fitted to the aspect, then cut by the fill. Both paths end in
 * Reframe, so rotation still turns about the original pivot. Picture sizes are asked of UiSystem
 * on each use, and an unknown size falls back to the unfitted rectangle.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace eng {

ENG_REFLECT(Image, Graphic) {
  f("sprite", &Image::sprite);
  f("renderTexture", &Image::renderTexture);
  f("preserveAspect", &Image::preserveAspect);
  f("fillMethod", &Image::fillMethod);
  f("fillAmount", &Image::fillAmount);
  f("sliceBorder", &Image::sliceBorder);
  f("sliceScale", &Image::sliceScale);
}

void Image::SetSprite(std::string path) {
  if (path == sprite) return;
  sprite = std::move(path);
  // The preferred size comes from the picture, so a new path can move the neighbours in a group.
  if (auto* rt = rectTransform()) rt->MarkLayoutDirty();
}

bool Image::SetNativeSize() {
  UiSystem* ui = UiSystem::Find();
  auto size = ui ? ui->SpriteSize(sprite) : std::nullopt;
  RectTransform* rt = rectTransform();
  if (!size || !rt) return false;
  rt->SetSize(*size);
  return true;
}

float Image::PreferredSize(int axis) const {
  if (sliceBorder != glm::vec4(0)) return -1; // made to stretch: the picture's own size says nothing
  UiSystem* ui = UiSystem::Find();
  auto size = ui ? ui->SpriteSize(sprite) : std::nullopt;
  return size ? (*size)[axis] : -1.0f;
}

namespace {

// Moves the rectangle while keeping the rotation pivot where it was.
void Reframe(UiDrawItem& item, UiRect r) {
  // The pivot is a fraction of the rectangle, so a new rectangle needs a new fraction for the same
  // point. Pivot 0.5 on x 0..100 is point 50; on a piece spanning 0..20 it becomes 2.5, and values
  // outside 0..1 are expected. An empty axis takes 0.5 to avoid dividing by zero.
  const glm::vec2 oldSize = item.rect.max - item.rect.min;
  const glm::vec2 pivotPoint = item.rect.min + item.pivot * oldSize;
  const glm::vec2 size = r.max - r.min;
  item.rect = r;
  item.pivot = {size.x > 0 ? (pivotPoint.x - r.min.x) / size.x : 0.5f,
                size.y > 0 ? (pivotPoint.y - r.min.y) / size.y : 0.5f};
}

} // namespace

void AppendSliced(const UiDrawItem& item, glm::vec2 native, glm::vec4 border, float scale,
                  std::vector<UiDrawItem>& out) {
  const UiRect r = item.rect;
  const glm::vec2 size = r.max - r.min;
  // Draw space is y down: the top border comes first.
  glm::vec2 lead = glm::vec2(border.x, border.w) * scale, trail = glm::vec2(border.z, border.y) * scale;
  for (int axis = 0; axis < 2; ++axis) {
    const float both = lead[axis] + trail[axis];
    // Shrinks both borders by one factor so they meet without overlapping: 30 and 10 on a width of
    // 20 become 15 and 5.
    if (both > size[axis] && both > 0) {
      lead[axis] *= size[axis] / both;
      trail[axis] *= size[axis] / both;
    }
  }
  const float xs[4] = {r.min.x, r.min.x + lead.x, r.max.x - trail.x, r.max.x};
  const float ys[4] = {r.min.y, r.min.y + lead.y, r.max.y - trail.y, r.max.y};
  // Texture cuts use the unscaled border, so scaling or shrinking it changes only the drawn size.
  // A left border of 16 on a picture 64 wide cuts at 0.25.
  const float us[4] = {0, border.x / native.x, 1 - border.z / native.x, 1};
  const float vs[4] = {0, border.w / native.y, 1 - border.y / native.y, 1};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) {
      // A zero border or a fully shrunk middle leaves empty cells, which add no draw.
      if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) continue;
      UiDrawItem piece = item;
      Reframe(piece, {{xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}});
      piece.uvMin = {us[column], vs[row]};
      piece.uvMax = {us[column + 1], vs[row + 1]};
      out.push_back(std::move(piece));
    }
}

void Image::AppendDraws(const UiDrawItem& placed, glm::vec2, std::vector<UiDrawItem>& out) const {
  UiDrawItem item = placed;
  item.kind = UiDrawItem::Kind::Image;
  // Only the alpha of the placed colour is used; it carries the groups' alpha.
  item.color = DrawColor(placed.color.a);
  item.sprite = sprite;
  item.renderTexture = renderTexture;
  item.preserveAspect = preserveAspect;
  if (sliceBorder != glm::vec4(0) && fillMethod == ImageFill::None && !preserveAspect) {
    UiSystem* ui = UiSystem::Find();
    if (auto native = ui ? ui->SpriteSize(sprite) : std::nullopt; native && native->x > 0 && native->y > 0)
      return AppendSliced(item, *native, sliceBorder, sliceScale, out);
  }
  UiRect r = item.rect;
  const glm::vec2 size = r.max - r.min;
  if (preserveAspect) {
    UiSystem* ui = UiSystem::Find();
    if (auto native = ui ? ui->SpriteSize(sprite) : std::nullopt; native && native->x > 0 && native->y > 0) {
      // The smaller ratio makes the whole picture fit: 200x100 in a 100x100 rectangle gives k =
      // 0.5, a 100x50 picture and 25 left free above and below.
      const float k = std::min(size.x / native->x, size.y / native->y);
      const glm::vec2 fit = *native * k;
      r.min += (size - fit) * 0.5f;
      r.max = r.min + fit;
    }
  }
  const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
  if (fillMethod != ImageFill::None) {
    if (fill <= 0) return;
    if (fillMethod == ImageFill::Horizontal) {
      r.max.x = r.min.x + (r.max.x - r.min.x) * fill;
      item.uvMax.x = fill;
    } else { // from the bottom: draw space is y down
      // Rectangle and texture are cut by the same share so the picture isn't squeezed: a fill of
      // 0.25 on height 100 keeps the lowest 25 and samples v from 0.75 to 1.
      r.min.y = r.max.y - (r.max.y - r.min.y) * fill;
      item.uvMin.y = 1 - fill;
    }
  }
  // item.rect is still the placed rectangle here, which Reframe needs to find the pivot point.
  Reframe(item, r);
  out.push_back(std::move(item));
}

} // namespace eng
