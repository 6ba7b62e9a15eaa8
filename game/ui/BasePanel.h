#pragma once
// A piece of UI that appears and disappears through timed sequences.
//
// Guarantees:
// - Initialisation runs once, at creation: it finds the panel's canvas,
//   canvas group and rectangle, its nested panels and every extension below
//   it (inactive ones too) and puts each extension into its start state.
// - An appear runs, in order: canvas on, PreAppear, OnPreAppear, nested
//   panels and extensions asked to appear, one frame, AppearStarted,
//   OnAppearStarted, CRAppearProgress, a wait for every extension and then
//   every nested panel, AppearCompleted, OnAppearCompleted, input blocking
//   on, the started/completed callbacks cleared, visible, OnPostAppear,
//   PostAppear. A disappear mirrors it (input blocking off right after the
//   requests, canvas off at the very end).
// - OnAppearStarted, OnAppearCompleted, OnDisappearStarted and
//   OnDisappearCompleted are one-shot: cleared after their transition and
//   when the panel is disabled. The pre- and post- callbacks stay.
// - An appear request while appearing is ignored (likewise disappear); the
//   other direction runs alongside and the last to finish decides IsVisible.
// - Transitions never depend on the game's time scale: the routine waits
//   frames and the extensions animate on unscaled time.
// - The panel is in PanelService's list from its first active frame until
//   it is destroyed.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/routine/Routine.h"
#include "game/ui/IPanel.h"

namespace game {

class BasePanel : public eng::Component, public virtual IPanel {
public:
  ENG_TYPE(BasePanel)

  bool centerOnCamera = false; ///< Anchored position (0, 0) at initialisation.

  // IPanel
  bool IsInitialized() const override { return isInitialized; }
  bool IsVisible() const override { return isVisible; }
  bool IsAppearing() const override { return isAppearing; }
  bool IsDisappearing() const override { return isDisappearing; }
  eng::Canvas* Canvas() const override { return canvas_.Get(); }
  eng::CanvasGroup* CanvasGroup() const override { return canvasGroup_.Get(); }
  eng::RectTransform* RectTransform() const override { return rectTransform_.Get(); }
  std::vector<IPanel*> Panels() const override;
  std::vector<IPanelExtension*> Extensions() const override;
  void SetExtensions(const std::vector<IPanelExtension*>& extensions);
  eng::Component& PanelComponent() override { return *this; }

  void Appear() override { Appear(Seconds{}, Seconds{}); }
  void Appear(float duration) override { Appear(Seconds{}, duration); }
  void AppearDelayed(float delay) override { Appear(delay, Seconds{}); }
  void Appear(Seconds delay, Seconds duration) override;
  void Disappear() override { Disappear(Seconds{}, Seconds{}); }
  void Disappear(float duration) override { Disappear(Seconds{}, duration); }
  void DisappearDelayed(float delay) override { Disappear(delay, Seconds{}); }
  void Disappear(Seconds delay, Seconds duration) override;
  void SetActive(bool active) override;
  void SetInteractible(bool interactable) override;
  void SetCanvasState(bool enabled);
  void SetBlocksRaycasts(bool blocks);

protected:
  // Hooks in the order they run; every body is empty in the base.
  virtual void Initialize() {}
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  void OnDisable() override;
  virtual void PreAppear() {}
  virtual void AppearStarted() {}
  virtual eng::Routine CRAppearProgress();
  virtual void AppearCompleted() {}
  virtual void PostAppear() {}
  virtual void PreDisappear() {}
  virtual void DisappearStarted() {}
  virtual eng::Routine CRDisappearProgress();
  virtual void DisappearCompleted() {}
  virtual void PostDisappear() {}

  bool isInitialized = false;
  bool isVisible = false;
  bool isAppearing = false;
  bool isDisappearing = false;

private:
  void RunInitialization();
  eng::Routine CRAppear(Seconds delay, Seconds duration);
  eng::Routine CRDisappear(Seconds delay, Seconds duration);
  bool AnyExtension(bool appearing) const;
  bool AnyNestedPanel(bool appearing) const;
  static void Fire(Callback& callback);

  eng::Ref<eng::Canvas> canvas_;
  eng::Ref<eng::CanvasGroup> canvasGroup_;
  eng::Ref<eng::RectTransform> rectTransform_;
  std::vector<eng::Ref<eng::Component>> panels_; // nested panels, as components
  std::vector<eng::Ref<eng::Component>> extensions_;
};

} // namespace game
