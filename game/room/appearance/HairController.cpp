/*
 * Fades a figure's hair colour into its skin colour and keeps this object at the figure's hair.
 * LossHair drives hairShape with a tween, and ApplyShape turns each value into a colour. Both rely
 * on the full hair colour that skinnedMeshRenderer stores when it first finds the figure.
 */
#include "game/room/appearance/HairController.h"

#include <algorithm>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/render/model/CharacterFigure.h"
#include "engine/render/model/RenderWorld.h"
#include "engine/tween/Tweens.h"

namespace game {

ENG_REFLECT(HairController, eng::Component) {
  f("clasp", &HairController::clasp)("hairShape", &HairController::hairShape);
}

eng::CharacterFigure* HairController::skinnedMeshRenderer() {
  if (!_skinnedMeshRenderer) _skinnedMeshRenderer = GetComponentInParent<eng::CharacterFigure>();
  // Taken once, before the first fade step; taking it again later would store a half-faded colour
  // as the full one.
  if (_skinnedMeshRenderer && !hasFullHair_) {
    fullHair_ = _skinnedMeshRenderer->hairColor;
    hasFullHair_ = true;
  }
  return _skinnedMeshRenderer.Get();
}

// The hair "blend shape": the hair's colour moves to the scalp's.
void HairController::ApplyShape() {
  eng::CharacterFigure* figure = skinnedMeshRenderer();
  if (!figure) return;
  // A hairShape of 25 gives a quarter of the way to the skin colour; values outside 0 to 100 are
  // held at the ends.
  const float t = std::clamp(hairShape / 100.0f, 0.0f, 1.0f);
  figure->hairColor = eng::Color::Lerp(fullHair_, figure->skinColor, t);
}

eng::Tween HairController::LossHair(float time, float delayTime) {
  if (clasp) clasp->SetActive(false);
  // Called for its side effect: it stores the full hair colour before the tween changes anything.
  skinnedMeshRenderer();
  // The callbacks run in later frames, so they hold a Ref and test it, in case the controller is
  // gone by then.
  eng::Ref<HairController> self(this);
  return eng::Tweens::To(
             eng::Ref<eng::Object>(this), [self] { return self ? self->hairShape : 100.0f; },
             [self](float value) {
               if (!self) return;
               self->hairShape = value;
               self->ApplyShape();
             },
             100.0f, time)
      .SetDelay(delayTime)
      .OnComplete([self] {
        if (!self) return;
        if (eng::CharacterFigure* figure = self->skinnedMeshRenderer()) figure->hairStyle = eng::HairStyle::Bald;
        // Last, because it switches off the object this controller sits on.
        self->object().SetActive(false);
      });
}

// Rides on the head, so the clip stays in the hair whatever the pose; like
// the figure's bones, only while the world is drawn.
void HairController::OnLateUpdate() {
  if (!eng::Engine::Current().Module<eng::RenderWorld>().drawn) return;
  eng::CharacterFigure* figure = skinnedMeshRenderer();
  if (!figure) return;
  for (const auto& part : figure->Parts())
    if (std::string_view(part.name) == "hair") {
      // The part's matrix is relative to the figure; the product's fourth column is its place in
      // the world. Only the position is taken, not the rotation.
      const glm::mat4 world = figure->transform().WorldMatrix() * part.local;
      transform().SetPosition(glm::vec3(world[3]));
      return;
    }
}

} // namespace game
