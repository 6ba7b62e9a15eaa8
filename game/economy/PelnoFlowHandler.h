#pragma once
// Splits an amount into flying pieces and releases them one after another
// from a point of the root canvas to a target, over `time` seconds. It sits
// beside a currency counter, which sets its piece template and listens to
// OnPelnoReach; it knows nothing of currencies.
//
// - By value: totalValue / pelnoPerPoint pieces (at least 1.1, so one),
//   capped at maxPelno, the fraction dropped. By count: exactly that many.
// - The whole part of totalValue is shared out: each piece carries the
//   quotient, the first ones one more for the remainder (10 in 3: 4, 3, 3).
// - When the last piece of a flow lands, onComplete runs, then that piece's
//   value is reported, so the counter's final step comes after it.
//   Each flow counts its own arrivals, so flows may overlap.
// - A count of 0 releases nothing and never calls onComplete. When no piece
//   can be made (no template, no canvas, an empty pool), the whole value
//   lands at once instead, onComplete first.
//
// Positions are local positions in the root canvas, (0, 0) at its centre.
#include <cstdint>
#include <functional>

#include <glm/vec2.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"

namespace eng {
class RectTransform;
class Transform;
} // namespace eng

namespace game {

class PelnoFlowHandler : public eng::Component {
public:
  ENG_TYPE(PelnoFlowHandler)

  float time = 0.5f;                ///< Seconds over which one flow's pieces are released. [>= 0]
  float distortionFadeTime = 0.5f;  ///< Seconds each piece's wobble takes to fade. [>= 0]
  float speed = 1500;               ///< Canvas units per second of a piece far from its target. [> 0]
  float distortionMagnitude = 0.5f; ///< Strength of each piece's wobble. [>= 0]
  eng::TemplateRef pelnoFlowPiece;  ///< The piece to release (a PelnoFlowPiece); the counter sets it.

  eng::Event<double> OnPelnoReach; ///< Once per landing piece, with its value.

  void SetPelnoPiece(eng::TemplateRef piece) { pelnoFlowPiece = std::move(piece); }

  void SpawnPelnoFlow(double totalValue, double pelnoPerPoint, std::uint32_t maxPelno, const eng::Transform& pos,
                      const eng::Transform& target, std::function<void()> onComplete);
  void SpawnPelnoFlow(double totalValue, double pelnoPerPoint, std::uint32_t maxPelno, glm::vec2 pos,
                      const eng::Transform& target, std::function<void()> onComplete);
  void SpawnPelnoFlow(double totalValue, std::uint32_t pelnoAmount, const eng::Transform& pos,
                      const eng::Transform& target, std::function<void()> onComplete);
  void SpawnPelnoFlow(double totalValue, std::uint32_t pelnoAmount, glm::vec2 pos, const eng::Transform& target,
                      std::function<void()> onComplete);

  static double VariablePelnoAmount(double totalValue, double pelnoPerPoint);
  // The number of pieces the by-value forms release.
  static std::uint32_t PelnoCount(double totalValue, double pelnoPerPoint, std::uint32_t maxPelno);

  // Where a transform appears in the root canvas: a UI element by its
  // rectangle's centre, anything else projected by the UI camera (the
  // camera tagged "UICamera", else the main camera).
  glm::vec2 TransformToScreenPosition(const eng::Transform& transform);
  // A point given as fractions of the screen around its centre (-0.5..0.5).
  glm::vec2 RateToPosition(glm::vec2 rate);
  eng::RectTransform* rootRect();

private:
  struct Flow {
    std::uint32_t pieces = 0, arrived = 0;
    std::function<void()> onComplete;
  };
  // Without pieces to fly, the whole value lands at once.
  void Land(double totalValue, const std::function<void()>& onComplete);
  void SpawnPelnoFlowDistorted(double totalValue, std::uint32_t count, glm::vec2 pos, glm::vec2 target,
                               std::function<void()> onComplete);
};

} // namespace game
