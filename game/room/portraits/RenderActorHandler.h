#pragma once
// A render set-up: the scene a portrait is filmed in (a camera drawing into
// the portrait type's render texture, its light and backdrop), with a place
// for the model. Init puts a copy of the character's portrait model under
// `actorParent` (on the set-up's own layer, so only its camera sees it) and
// plays the animation, adds the particle effect, swaps the shower's
// material and aims the look-at camera at the model's head.
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/render/model/Material.h"

namespace eng {
class ParticleSystem;
class SceneObject;
} // namespace eng

namespace game {

class PortraitActor;
class ProfilLookAt;

class RenderActorHandler : public eng::Component {
public:
  ENG_TYPE(RenderActorHandler)

  eng::Ref<eng::SceneObject> actorParent;       ///< none: this object
  eng::Ref<ProfilLookAt> lookAt;                ///< optional
  eng::Ref<eng::ParticleSystem> particleShower; ///< optional; its material may be replaced

  void Init(const std::string& animation, const eng::TemplateRef& particle,
            const eng::AssetRef<eng::Material>& showerMaterial, const eng::TemplateRef& actor);
  PortraitActor* Actor() const { return actor_.Get(); }

private:
  eng::Ref<PortraitActor> actor_;
};

} // namespace game
