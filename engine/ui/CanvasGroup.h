#pragma once
// Alpha and input switches for a whole subtree of UI.
//
// The effective values of an object combine every group from it up to the
// first group that ignores its parents (that group included): alphas
// multiply, and `interactable` and `blocksRaycasts` hold only if they hold in
// all of them. An object under a group with blocksRaycasts off, or with an
// effective alpha of 0, is never hit by a pointer: it cannot be seen or it
// was told to let touches through. Interactable off leaves raycasts alone but
// makes buttons and input fields inside refuse to act.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace eng {

class CanvasGroup : public Component {
public:
  ENG_TYPE(CanvasGroup)

  float alpha = 1;                 ///< Opacity multiplied into everything below. [0..1]
  bool interactable = true;        ///< Buttons and fields below may act.
  bool blocksRaycasts = true;      ///< Objects below can be hit by pointers.
  bool ignoreParentGroups = false; ///< Groups above do not apply below this one.

  struct Effective {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  // What applies to `object` from every group at or above it.
  static Effective Of(const SceneObject& object);
};

} // namespace eng
