#pragma once
// Helpers shared by the services that make UI from authored templates
// (panels, pop-ups, hand tutorials, feedbacks): find the first template
// whose root carries a component of a given type, and place a copy of it on
// top of a canvas, either instantiated or taken from the object pool.
#include <string_view>
#include <vector>

#include "engine/core/Assets.h"

namespace eng {
class Canvas;
class SceneObject;
} // namespace eng

namespace game {

// Whether the template's root object has a component of the registered type
// `typeName` or of a type derived from it (nested "template" roots included).
bool TemplateRootIs(const eng::TemplateAsset& root, std::string_view typeName);
// The first template of the list whose root is a `typeName`, or null.
const eng::TemplateAsset* FindTemplate(const std::vector<eng::TemplateRef>& templates, std::string_view typeName);
// A copy of `original` as the last child of the canvas's object (drawn on
// top), from the pool when `pooled`; null without a canvas.
eng::SceneObject* PlaceOnTop(const eng::TemplateAsset& original, eng::Canvas* canvas, bool pooled);

// Create<T> of the template services: the given template or the first of
// the list that is a T, placed on top of the canvas; its T, or null.
template <class T> T* CreateFromTemplates(const std::vector<eng::TemplateRef>& templates, eng::Canvas* canvas,
                                          const eng::TemplateAsset* original, bool pooled) {
  if (!original) original = FindTemplate(templates, T::kTypeName);
  if (!original) return nullptr;
  eng::SceneObject* copy = PlaceOnTop(*original, canvas, pooled);
  return copy ? copy->GetComponent<T>() : nullptr;
}

} // namespace game

#include "engine/core/SceneObject.h"
