#pragma once
// A vertical scroll view 600 x 1000 in the middle of the canvas whose
// content hangs from the viewport's top.
#include "UiFixture.h"

#include "engine/ui/ScrollRect.h"

namespace testing_support {

class ScrollFixture : public UiFixture {
protected:
  ScrollFixture() {
    viewport = ImageAt("Scroll", nullptr, {0, 0}, {600, 1000})->rectTransform();
    scroll = viewport->object().AddComponent<eng::ScrollRect>();
    content = Make("Content", &viewport->object())->AddComponent<eng::RectTransform>();
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 3000});
    scroll->content = content;
  }
  // Drags a finger from the viewport's centre by `by` screen pixels over `frames` frames.
  void Drag(glm::vec2 by, int frames) {
    input().script().Drag(Screen({0, 0}), Screen(by), frames);
    RunFrames(frames + 2);
  }

  eng::RectTransform* viewport;
  eng::ScrollRect* scroll;
  eng::RectTransform* content;
};

} // namespace testing_support
