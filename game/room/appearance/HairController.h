#pragma once
// The main character's hair loss. The controller sits on an object below
// the character that follows the figure's head (with the hair clip below
// it). LossHair takes the clip off at once, then after `delayTime` seconds
// blends `hairShape` from its value to 100 over `time` seconds; the figure's
// hair fades into the scalp with it, and at the end the figure is bald and
// the hair object (this one) switches off. A second LossHair after that
// shows nothing new.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tween.h"

namespace eng {
class CharacterFigure;
}

namespace game {

class HairController : public eng::Component {
public:
  ENG_TYPE(HairController)

  eng::Ref<eng::SceneObject> clasp; ///< The hair clip.
  float hairShape = 0;              ///< How much of the hair is gone. [0, 100]

  eng::CharacterFigure* skinnedMeshRenderer();
  eng::Tween LossHair(float time, float delayTime);

protected:
  void OnLateUpdate() override;

private:
  void ApplyShape();

  eng::Ref<eng::CharacterFigure> _skinnedMeshRenderer;
  eng::Color fullHair_{0, 0, 0, 0}; // the figure's hair colour before any loss
  bool hasFullHair_ = false;
};

} // namespace game
