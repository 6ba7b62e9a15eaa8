// The live portraits: the service, the render set-up, its look-at camera
// and the portrait model.
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Loader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/model/CharacterFigure.h"
#include "game/room/characters/ObjectData.h"
#include "game/room/portraits/PortraitActor.h"
#include "game/room/portraits/PortraitService.h"
#include "game/room/portraits/ProfilLookAt.h"
#include "game/room/portraits/RenderActorHandler.h"
#include "game/senders/CharacterDetails.h"

namespace game {

ENG_REFLECT(PortraitService, eng::Component) { f("portraitDetails", &PortraitService::portraitDetails); }
void PortraitDetail::Reflect(eng::Fields<PortraitDetail>& f) {
  f("type", &PortraitDetail::type)("renderHandler", &PortraitDetail::renderHandler)(
      "animation", &PortraitDetail::animation)("particle", &PortraitDetail::particle)(
      "particleShowerMaterial", &PortraitDetail::particleShowerMaterial);
}
ENG_REFLECT(RenderActorHandler, eng::Component) {
  f("actorParent", &RenderActorHandler::actorParent)("lookAt", &RenderActorHandler::lookAt)(
      "particleShower", &RenderActorHandler::particleShower);
}
ENG_REFLECT(ProfilLookAt, eng::Component) {}
ENG_REFLECT(PortraitActor, eng::Component) { f("characterAnimator", &PortraitActor::characterAnimator); }

// ---- service --------------------------------------------------------------------

void PortraitService::RenderCharacter(PortraitType type, const CharacterDetails& characterDetails) {
  // A type that is already active keeps its character, even if this request names another;
  // StopRender must come first to change it.
  if (activeRenders.count(type)) return;
  const PortraitDetail* detail = nullptr;
  for (const PortraitDetail& d : portraitDetails)
    if (d.type == type) {
      detail = &d;
      break;
    }
  if (!detail || !detail->renderHandler) return;
  eng::SceneObject* setUp = eng::Instantiate(*detail->renderHandler, &object());
  auto* handler = setUp->GetComponent<RenderActorHandler>();
  if (!handler) {
    eng::Log::Error("The portrait set-up '" + detail->renderHandler.path() + "' has no RenderActorHandler");
    eng::Destroy(setUp);
    return;
  }
  handler->Init(detail->animation, detail->particle, detail->particleShowerMaterial, characterDetails.PortraitActor());
  // The smallest index below the count of active portraits that is free, else the count.
  int index = static_cast<int>(activeRenders.size());
  // With n portraits active, at least one index from 0 to n is free, so checking those below n is
  // enough. If 0, 1 and 2 were in use and 1 was stopped, the list is {0, 2}: i = 0 is taken, i = 1
  // is free, and the new set-up goes to x = -1. With {0, 1} nothing below 2 is free, so the index
  // is 2.
  for (int i = 0; i < static_cast<int>(activeRenders.size()); ++i)
    if (std::find(positionIndexList.begin(), positionIndexList.end(), i) == positionIndexList.end()) {
      index = i;
      break;
    }
  // positionIndexList and activeRenders must change together, since the search above takes its
  // bound from one and the used indices from the other.
  positionIndexList.push_back(index);
  activeRenders[type] = {eng::Ref<RenderActorHandler>(handler), index};
  setUp->transform().localPosition = {static_cast<float>(-index), 0, 0};
}

void PortraitService::StopRender(PortraitType type) {
  auto it = activeRenders.find(type);
  if (it == activeRenders.end()) return;
  // The set-up may already be gone; its index and entry are released all the same, so the type can
  // be rendered again.
  if (RenderActorHandler* handler = it->second.actorHandler.Get()) eng::Destroy(&handler->object());
  std::erase(positionIndexList, it->second.positionIndex);
  activeRenders.erase(it);
}

// Clears the records only; the set-ups themselves are not destroyed here.
void PortraitService::DeInitialize() {
  activeRenders.clear();
  positionIndexList.clear();
  BaseService::DeInitialize();
}

// ---- render set-up --------------------------------------------------------------

namespace {
// Sets the whole subtree, because each object carries its own layer and a child would otherwise
// keep the one from its template.
void SetLayer(eng::SceneObject& object, int layer) {
  object.layer = layer;
  for (const auto& child : object.children()) SetLayer(*child, layer);
}
} // namespace

// Fills the set-up with the model, the effect and the shower material, each of which may be
// absent. The model goes under actorParent, or under the set-up itself when that is not set.
void RenderActorHandler::Init(const std::string& animation, const eng::TemplateRef& particle,
                              const eng::AssetRef<eng::Material>& showerMaterial, const eng::TemplateRef& actor) {
  eng::SceneObject& parent = actorParent ? *actorParent.Get() : object();
  if (actor) {
    eng::SceneObject* model = eng::Instantiate(*actor, &parent);
    // A character's model comes from the room's layers; only this set-up's camera may film it.
    SetLayer(*model, object().layer);
    actor_ = eng::Ref<PortraitActor>(model->GetComponent<PortraitActor>());
    if (PortraitActor* a = actor_.Get()) a->Init(animation);
    // The camera is given the model's ObjectData so it can find the head; the search covers
    // children too.
    if (ProfilLookAt* look = lookAt.Get()) look->Look(model->GetComponentInChildren<ObjectData>(true), *model);
  }
  if (particle) SetLayer(*eng::Instantiate(*particle, &object()), object().layer);
  if (showerMaterial && particleShower) particleShower->material = showerMaterial;
}

// ---- look-at camera -------------------------------------------------------------

eng::Camera* ProfilLookAt::VirtualCamera() {
  if (!_virtualCamera) _virtualCamera = eng::Ref<eng::Camera>(object().GetComponent<eng::Camera>());
  return _virtualCamera.Get();
}

void ProfilLookAt::Look(const ObjectData* boneData, eng::SceneObject& model) {
  // Without bone data or a head bone, the camera aims at the model's own origin instead.
  eng::SceneObject* head = boneData ? boneData->GetObjectById(kHeadBone) : nullptr;
  target_ = eng::Ref<eng::SceneObject>(head ? head : &model);
  // Aims at once, so the camera does not keep its old direction until the next late update.
  OnLateUpdate();
}

// Runs every frame to follow a target that walks or is animated.
void ProfilLookAt::OnLateUpdate() {
  eng::SceneObject* target = target_.Get();
  if (!target || !VirtualCamera()) return;
  const glm::vec3 to = target->transform().position() - transform().position();
  // A target at the camera's own position gives no direction, and normalizing a zero vector would
  // yield an invalid rotation.
  if (glm::length(to) < 1e-4f) return;
  transform().SetRotation(glm::quatLookAtLH(glm::normalize(to), glm::vec3(0, 1, 0)));
}

// ---- model ----------------------------------------------------------------------

eng::Animator* PortraitActor::Animator() {
  // Looked up on first use and then kept; an animator assigned in the data is used as it is.
  if (!characterAnimator)
    characterAnimator = eng::Ref<eng::Animator>(object().GetComponentInChildren<eng::Animator>(true));
  return characterAnimator.Get();
}

// The match is case-sensitive and may be anywhere in the name: "walk" and "sidewalk" both start
// the movement, "Walk" does not. The trigger is fired in either case.
void PortraitActor::Init(const std::string& animationName) {
  if (animationName.find("walk") != std::string::npos) Walk();
  if (eng::Animator* animator = Animator()) animator->SetTrigger(animationName);
}

void PortraitActor::Walk() { walking_ = true; }

void PortraitActor::OnUpdate() {
  if (!walking_) return;
  const glm::vec3 goal{0, 0, kWalkDistance};
  // A reference, so the changes below move the model directly.
  glm::vec3& p = transform().localPosition;
  const glm::vec3 left = goal - p;
  const float step = kWalkSpeed * eng::Time::deltaTime();
  // Moves a full step only while more than a step is left, so the model cannot overshoot. At 0.02
  // seconds a frame a step is 0.02 units, and the 1.5 units from the origin take about 1.5
  // seconds. A model already at the goal skips the normalize and counts as arrived.
  if (glm::length(left) > step) {
    p += glm::normalize(left) * step;
    return;
  }
  p = goal;
  // Ends the walk, so "walkend" is fired once per Walk and not on each later frame.
  walking_ = false;
  if (eng::Animator* animator = Animator()) animator->SetTrigger("walkend");
}

} // namespace game
