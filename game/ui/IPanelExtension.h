#pragma once
// A small animator of one property of a panel (opacity, position, scale,
// size, the loading iris). The panel asks every extension below it to
// appear or disappear and waits until none of them is still animating.
#include <optional>

namespace eng {
class CanvasGroup;
class Component;
class RectTransform;
} // namespace eng

namespace game {

class IPanel;

class IPanelExtension {
public:
  using Seconds = std::optional<float>;

  virtual ~IPanelExtension() = default;

  virtual IPanel* Panel() const = 0;
  virtual eng::CanvasGroup* CanvasGroup() const = 0;
  virtual eng::RectTransform* RectTransform() const = 0;
  virtual bool IsInitialized() const = 0;
  virtual bool IsAppearing() const = 0;
  virtual bool IsDisappearing() const = 0;
  virtual float AppearDuration() const = 0;
  virtual float DisappearDuration() const = 0;
  virtual float AppearDelay() const = 0;
  virtual float DisappearDelay() const = 0;

  // The component that is this extension (the object its life is tied to).
  virtual eng::Component& ExtensionComponent() = 0;

  virtual void Initialize() = 0;
  // Explicit values replace the extension's own delay and duration.
  virtual void Appear(Seconds delay, Seconds duration) = 0;
  virtual void Disappear(Seconds delay, Seconds duration) = 0;
};

} // namespace game
