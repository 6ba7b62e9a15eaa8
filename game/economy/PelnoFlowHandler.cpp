/*
 * Turns an amount into a burst of pooled pieces and merges their landings back into one completion
 * call and one event per piece. The public spawn forms funnel down: transforms become canvas
 * points, a value per piece becomes a count, and the private launcher splits the amount and starts
 * the pieces. The callbacks of one burst share a heap-allocated tally, so the launcher can return
 * while pieces are still in the air.
 */
#include "game/economy/PelnoFlowHandler.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/PelnoFlowPiece.h"

namespace game {

ENG_REFLECT(PelnoFlowHandler, eng::Component) {
  f("time", &PelnoFlowHandler::time)("distortionFadeTime", &PelnoFlowHandler::distortionFadeTime)(
      "speed", &PelnoFlowHandler::speed)("distortionMagnitude", &PelnoFlowHandler::distortionMagnitude)(
      "pelnoFlowPiece", &PelnoFlowHandler::pelnoFlowPiece);
}

double PelnoFlowHandler::VariablePelnoAmount(double totalValue, double pelnoPerPoint) {
  // The floor of 1.1 is cut to 1 by the later cast, so a tiny or negative ratio still gives one
  // piece.
  return std::max(totalValue / pelnoPerPoint, 1.1);
}

// 250 at 100 per piece gives 2.5 and so 2 pieces; with maxPelno 1 it gives 1. The cap comes before
// the cast because converting an infinite or too large double to an integer is undefined.
std::uint32_t PelnoFlowHandler::PelnoCount(double totalValue, double pelnoPerPoint, std::uint32_t maxPelno) {
  double n = VariablePelnoAmount(totalValue, pelnoPerPoint);
  if (!(n <= maxPelno)) n = maxPelno; // also catches not-a-number from a zero value per piece
  return static_cast<std::uint32_t>(n);
}

eng::RectTransform* PelnoFlowHandler::rootRect() {
  auto* own = GetComponent<eng::RectTransform>();
  eng::Canvas* canvas = own ? own->canvas() : nullptr;
  eng::Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
  return root ? root->rectTransform() : nullptr;
}

glm::vec2 PelnoFlowHandler::RateToPosition(glm::vec2 rate) {
  eng::RectTransform* root = rootRect();
  return root ? rate * root->size() : glm::vec2(0);
}

glm::vec2 PelnoFlowHandler::TransformToScreenPosition(const eng::Transform& transform) {
  eng::SceneObject& target = transform.object();
  eng::RectTransform* root = rootRect();
  if (auto* rect = target.GetComponent<eng::RectTransform>(); rect && root) {
    const auto corners = rect->CanvasCorners();
    // Opposite corners average to the centre, and taking off half the root size moves the origin
    // from the canvas corner to its middle: on a root 1000 wide, a centre at x 700 becomes 200.
    return (corners[0] + corners[2]) * 0.5f - root->size() * 0.5f;
  }
  eng::Camera* camera = nullptr;
  for (auto* c : eng::FindObjectsOfType<eng::Camera>())
    if (c->object().tag == "UICamera") camera = c;
  if (!camera) camera = eng::Camera::main();
  if (!camera) return glm::vec2(0);
  const glm::vec2 screen = glm::vec2(camera->WorldToScreenPoint(transform.position()));
  const glm::vec2 size = camera->targetSize();
  // Dividing by the target size makes the point independent of resolution: pixel 750 of 1000 is
  // 0.25 right of the centre, which RateToPosition scales to canvas units.
  return RateToPosition(screen / size - glm::vec2(0.5f));
}

void PelnoFlowHandler::SpawnPelnoFlow(double totalValue, double pelnoPerPoint, std::uint32_t maxPelno,
                                      const eng::Transform& pos, const eng::Transform& target,
                                      std::function<void()> onComplete) {
  SpawnPelnoFlow(totalValue, pelnoPerPoint, maxPelno, TransformToScreenPosition(pos), target, std::move(onComplete));
}

// The target becomes a fixed point here, at launch, so pieces do not follow a target that moves
// later.
void PelnoFlowHandler::SpawnPelnoFlow(double totalValue, double pelnoPerPoint, std::uint32_t maxPelno, glm::vec2 pos,
                                      const eng::Transform& target, std::function<void()> onComplete) {
  SpawnPelnoFlowDistorted(totalValue, PelnoCount(totalValue, pelnoPerPoint, maxPelno), pos,
                          TransformToScreenPosition(target), std::move(onComplete));
}

void PelnoFlowHandler::SpawnPelnoFlow(double totalValue, std::uint32_t pelnoAmount, const eng::Transform& pos,
                                      const eng::Transform& target, std::function<void()> onComplete) {
  SpawnPelnoFlow(totalValue, pelnoAmount, TransformToScreenPosition(pos), target, std::move(onComplete));
}

void PelnoFlowHandler::SpawnPelnoFlow(double totalValue, std::uint32_t pelnoAmount, glm::vec2 pos,
                                      const eng::Transform& target, std::function<void()> onComplete) {
  SpawnPelnoFlowDistorted(totalValue, pelnoAmount, pos, TransformToScreenPosition(target), std::move(onComplete));
}

void PelnoFlowHandler::SpawnPelnoFlowDistorted(double totalValue, std::uint32_t count, glm::vec2 pos, glm::vec2 target,
                                               std::function<void()> onComplete) {
  // Also keeps zero out of the divisions below.
  if (count == 0) return;
  eng::RectTransform* root = rootRect();
  if (!pelnoFlowPiece || !root) {
    eng::Log::Warning("PelnoFlowHandler on '" + object().name + "' has no piece or no canvas; nothing flies");
    Land(totalValue, onComplete);
    return;
  }
  const double base = std::floor(totalValue / count);
  const double remainder = std::floor(std::fmod(totalValue, static_cast<double>(count)));
  // Pieces land no earlier than the next frame, so the count of the pieces
  // that did come from the pool is known before the first one lands.
  auto flow = std::make_shared<Flow>();
  flow->onComplete = std::move(onComplete);
  eng::Ref<PelnoFlowHandler> self(this);
  // The tally belongs to the callbacks, not to the handler, so onComplete still runs when the
  // handler's reference has gone empty; only the event needs the handler.
  auto onReach = [self, flow](double value) {
    if (++flow->arrived == flow->pieces && flow->onComplete) flow->onComplete();
    if (self) self->OnPelnoReach.Raise(value);
  };
  float delay = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    eng::SceneObject* spawned = eng::ObjectPool::Get().Spawn(*pelnoFlowPiece, &root->object());
    auto* piece = spawned ? spawned->GetComponent<PelnoFlowPiece>() : nullptr;
    if (!piece) continue;
    eng::Transform& t = spawned->transform();
    // OnDespawned restores only the scale, so a reused piece needs its position and rotation set
    // again.
    t.localPosition = glm::vec3(pos, 0);
    t.localScale = glm::vec3(1);
    t.localRotation = glm::quat(1, 0, 0, 0);
    DistortedMovementSettings settings;
    settings.Delay = delay;
    settings.DistortionFadeTime = distortionFadeTime;
    settings.Speed = speed;
    settings.DistortionMagnitude = distortionMagnitude;
    settings.DistortionDirection = eng::Random::InsideUnitCircle();
    piece->Init(target, i < remainder ? base + 1 : base, settings);
    piece->OnPelnoReach = onReach;
    piece->DistortedMovement();
    ++flow->pieces;
    // With 5 pieces over 0.5 s the delays are 0, 0.1, 0.2, 0.3 and 0.4, so the last one leaves one
    // interval before the time is up.
    delay += time / static_cast<float>(count);
  }
  // Reads the callback from the flow because the parameter was moved from above.
  if (flow->pieces == 0) Land(totalValue, flow->onComplete);
}

void PelnoFlowHandler::Land(double totalValue, const std::function<void()>& onComplete) {
  if (onComplete) onComplete();
  OnPelnoReach.Raise(totalValue);
}

} // namespace game
