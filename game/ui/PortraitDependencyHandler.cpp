/*
 * Ties the filming of a character to the panel's life. AppearCompleted starts a delayed routine
 * that asks the portrait service to render, and then swaps the flat picture for the live image.
 * Stop undoes this and is reached from a finished disappear, a disappear while inactive, and
 * OnDisable. The rendering_ flag records whether there is filming to end.
 */
#include "game/ui/PortraitDependencyHandler.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/core/Pelno.h"
#include "game/room/portraits/PortraitService.h"

namespace game {

ENG_REFLECT(PortraitDependencyHandler, BasePanel) {
  // "type" names the component in content files, so the field goes by "portraitType" there.
  f("portraitType", &PortraitDependencyHandler::type)("character", &PortraitDependencyHandler::character)(
      "portraitImage", &PortraitDependencyHandler::portraitImage)("covers", &PortraitDependencyHandler::covers);
}

eng::Image* PortraitDependencyHandler::Image() {
  if (!portraitImage) portraitImage = eng::Ref<eng::Image>(object().GetComponent<eng::Image>());
  return portraitImage.Get();
}

void PortraitDependencyHandler::SetCharacter(std::shared_ptr<const CharacterDetails> details) {
  character = eng::AssetRef<CharacterDetails>(std::move(details));
}

void PortraitDependencyHandler::Appear(Seconds delay, Seconds duration) {
  if (object().activeInHierarchy()) BasePanel::Appear(delay, duration);
}

// An inactive object skips the base animation, so the clean-up is done here directly instead of
// waiting for DisappearCompleted.
void PortraitDependencyHandler::Disappear(Seconds delay, Seconds duration) {
  if (object().activeInHierarchy()) BasePanel::Disappear(delay, duration);
  else Stop();
}

void PortraitDependencyHandler::Initialize() {
  if (eng::Image* image = Image()) image->SetEnabled(false);
}

void PortraitDependencyHandler::AppearCompleted() {
  // Stopping the earlier routine keeps a second appear within the 0.2 s from leaving two renders
  // pending.
  pending_.Stop();
  pending_ = StartRoutine(CRRender());
}

eng::Routine PortraitDependencyHandler::CRRender() {
  co_await eng::WaitSecondsRealtime(kRenderDelay);
  // Service and character are looked up after the wait, so a SetCharacter during the delay still
  // takes effect.
  auto* portraits = Pelno::FindService<PortraitService>();
  if (!portraits || !character || !character->PortraitActor()) co_return;
  portraits->RenderCharacter(type, *character);
  // The service's answer is stored, not assumed: if it is not rendering this type, the image stays
  // hidden and the flat picture stays in view.
  rendering_ = portraits->IsRendering(type);
  if (!rendering_) co_return;
  if (eng::Image* image = Image()) image->SetEnabled(true);
  if (eng::Image* under = covers.Get()) under->SetEnabled(false);
}

// May be called repeatedly: a second call finds rendering_ false and returns before touching the
// covered picture or the service. The type must not change while filming, because StopRender is
// given its current value.
void PortraitDependencyHandler::Stop() {
  pending_.Stop();
  if (eng::Image* image = Image()) image->SetEnabled(false);
  if (!rendering_) return;
  if (eng::Image* under = covers.Get()) under->SetEnabled(true);
  rendering_ = false;
  if (auto* portraits = Pelno::FindService<PortraitService>()) portraits->StopRender(type);
}

void PortraitDependencyHandler::DisappearCompleted() { Stop(); }

void PortraitDependencyHandler::OnDisable() {
  Stop(); // a panel taken away without disappearing must not leave its portrait filming
  BasePanel::OnDisable();
}

} // namespace game
