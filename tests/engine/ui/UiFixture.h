#pragma once
// A screen-space canvas on a 1080 x 1920 screen (scale 1) and helpers that
// build UI objects in code.
#include "support/EngineTest.h"

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace testing_support {

class UiFixture : public EngineTest {
protected:
  UiFixture() {
    engine.Module<eng::Input>().SetScreenSize({1080, 1920});
    canvasObject = Make("Canvas");
    canvasObject->AddComponent<eng::RectTransform>();
    canvas = canvasObject->AddComponent<eng::Canvas>();
  }

  // A child with a point-anchored rectangle of `size` whose centre sits at
  // `center` in its parent's space (pivot at the centre).
  eng::RectTransform* Rect(const char* name, eng::SceneObject* parent, glm::vec2 center, glm::vec2 size) {
    eng::SceneObject* o = Make(name, parent ? parent : canvasObject);
    auto* rt = o->AddComponent<eng::RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(center);
    return rt;
  }
  eng::Image* ImageAt(const char* name, eng::SceneObject* parent, glm::vec2 center, glm::vec2 size) {
    return Rect(name, parent, center, size)->object().AddComponent<eng::Image>();
  }
  eng::UiSystem& ui() { return engine.Module<eng::UiSystem>(); }
  eng::Input& input() { return engine.Module<eng::Input>(); }
  // Screen point of a canvas point given from the canvas centre (scale 1).
  static glm::vec2 Screen(glm::vec2 fromCenter) { return glm::vec2(540, 960) + fromCenter; }

  eng::SceneObject* canvasObject = nullptr;
  eng::Canvas* canvas = nullptr;
};

} // namespace testing_support
