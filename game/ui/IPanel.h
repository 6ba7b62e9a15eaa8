#pragma once
// What every piece of UI that shows and hides itself offers: its state, its
// parts, the eight one-slot transition callbacks and the appear and
// disappear requests. BasePanel is the one implementation; the interface
// lets menus, pop-ups and other code hold panels without knowing their type.
#include <functional>
#include <optional>
#include <vector>

namespace eng {
class Canvas;
class CanvasGroup;
class Component;
class RectTransform;
} // namespace eng

namespace game {

class IPanelExtension;

class IPanel {
public:
  using Callback = std::function<void()>;
  using Seconds = std::optional<float>; ///< none: the extensions' own value

  virtual ~IPanel() = default;

  virtual bool IsInitialized() const = 0;
  virtual bool IsVisible() const = 0;
  virtual bool IsAppearing() const = 0;
  virtual bool IsDisappearing() const = 0;
  virtual eng::Canvas* Canvas() const = 0;           ///< may be null
  virtual eng::CanvasGroup* CanvasGroup() const = 0; ///< may be null
  virtual eng::RectTransform* RectTransform() const = 0;
  virtual std::vector<IPanel*> Panels() const = 0;              ///< nested panels
  virtual std::vector<IPanelExtension*> Extensions() const = 0; ///< live ones
  // The component that is this panel (the object its life is tied to).
  virtual eng::Component& PanelComponent() = 0;

  // One-slot callbacks, assignable by other code.
  Callback OnPreAppear, OnAppearStarted, OnAppearCompleted, OnPostAppear;
  Callback OnPreDisappear, OnDisappearStarted, OnDisappearCompleted, OnPostDisappear;

  virtual void Appear() = 0;
  virtual void Appear(float duration) = 0;
  virtual void AppearDelayed(float delay) = 0;
  virtual void Appear(Seconds delay, Seconds duration) = 0;
  virtual void Disappear() = 0;
  virtual void Disappear(float duration) = 0;
  virtual void DisappearDelayed(float delay) = 0;
  virtual void Disappear(Seconds delay, Seconds duration) = 0;
  virtual void SetActive(bool active) = 0;
  virtual void SetInteractible(bool interactable) = 0;
};

} // namespace game
