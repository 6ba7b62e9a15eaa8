#pragma once
// Keeps a render set-up's camera aimed at the portrait model's head (the
// bone "headx" of its ObjectData): each frame, after the model has moved,
// the camera on this object turns to face it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace eng {
class Camera;
class Transform;
} // namespace eng

namespace game {

class ObjectData;

class ProfilLookAt : public eng::Component {
public:
  ENG_TYPE(ProfilLookAt)

  static constexpr const char* kHeadBone = "headx";

  // Aims at the head bone of `boneData`; without one, at the model's top.
  void Look(const ObjectData* boneData, eng::SceneObject& model);
  eng::Camera* VirtualCamera(); ///< the camera on this object, found on first use

  void OnLateUpdate() override;

private:
  eng::Ref<eng::Camera> _virtualCamera;
  eng::Ref<eng::SceneObject> target_;
};

} // namespace game
