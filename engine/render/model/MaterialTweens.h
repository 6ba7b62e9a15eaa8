#pragma once
// Tween shortcuts for a renderer's material: a colour property ("_BaseColor")
// and the main texture's offset ("_MainTex"). They work on the renderer's
// own material copy, so other renderers sharing the asset do not change.
// The tween's target is the renderer: it dies with it, and
// KillTarget(&renderer) stops it.
#include <string>

#include "engine/render/model/MeshRenderer.h"
#include "engine/tween/Tweens.h"

namespace eng::Tweens {

inline Tween MaterialColor(MeshRenderer& renderer, const Color& end, float duration,
                           std::string property = "_BaseColor") {
  Ref<MeshRenderer> ref(&renderer);
  return To(
      Ref<Object>(&renderer), [ref, property] { return ref ? ref->material().GetColor(property) : Color(); },
      [ref, property](const Color& c) {
        if (ref) ref->material().SetColor(property, c);
      },
      end, duration);
}

inline Tween MaterialOffset(MeshRenderer& renderer, const glm::vec2& end, float duration,
                            std::string property = "_MainTex") {
  Ref<MeshRenderer> ref(&renderer);
  return To(
      Ref<Object>(&renderer),
      [ref, property] { return ref ? ref->material().GetTextureOffset(property) : glm::vec2(0); },
      [ref, property](const glm::vec2& v) {
        if (ref) ref->material().SetTextureOffset(property, v);
      },
      end, duration);
}

} // namespace eng::Tweens
