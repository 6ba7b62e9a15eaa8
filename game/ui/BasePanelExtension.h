#pragma once
// The base of the panel extensions: a delay, a duration and a curve for each
// direction, and a second "default" set that `useDefaultSettings` selects.
//
// Guarantees:
// - Initialize runs once: it finds the nearest panel at or above, the
//   extension's own canvas group and rectangle, and puts the property into
//   its start state (OnInitialize).
// - Appear and Disappear set their flag, wait the delay, animate over the
//   duration (the call's values when given, else the selected set's) and
//   clear the flag at the end. Every animation runs on unscaled time. Each
//   call starts a new sequence; nothing guards against a second call.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/ui/IPanelExtension.h"

namespace game {

class BasePanelExtension : public eng::Component, public IPanelExtension {
public:
  ENG_TYPE(BasePanelExtension)

  bool useDefaultSettings = false;                    ///< Take delays and durations from the default set.
  float appearDelay = 0;                              ///< Seconds. [>= 0]
  float disappearDelay = 0;                           ///< Seconds. [>= 0]
  float appearDuration = 0.25f;                       ///< Seconds. [>= 0]
  float disappearDuration = 0.25f;                    ///< Seconds. [>= 0]
  eng::Ease appearEase = eng::Ease::OutSine;          ///< Curve of every appear animation.
  eng::Ease disappearEase = eng::Ease::InSine;        ///< Curve of every disappear animation.
  bool isVisibleAtStart = false;                      ///< Start state put in at initialisation.
  float defaultAppearDelay = 0;                       ///< Seconds. [>= 0]
  float defaultDisappearDelay = 0;                    ///< Seconds. [>= 0]
  float defaultAppearDuration = 0.25f;                ///< Seconds. [>= 0]
  float defaultDisappearDuration = 0.25f;             ///< Seconds. [>= 0]
  eng::Ease defaultAppearEase = eng::Ease::OutSine;   ///< Kept with the set; the animations read appearEase.
  eng::Ease defaultDisappearEase = eng::Ease::InSine; ///< Kept with the set; not read.
  bool defaultIsVisibleAtStart = false;               ///< Kept with the set; not read.

  IPanel* Panel() const override { return panel_; }
  eng::CanvasGroup* CanvasGroup() const override { return canvasGroup_.Get(); }
  eng::RectTransform* RectTransform() const override { return rectTransform_.Get(); }
  bool IsInitialized() const override { return isInitialized; }
  bool IsAppearing() const override { return isAppearing; }
  bool IsDisappearing() const override { return isDisappearing; }
  float AppearDuration() const override { return useDefaultSettings ? defaultAppearDuration : appearDuration; }
  float DisappearDuration() const override { return useDefaultSettings ? defaultDisappearDuration : disappearDuration; }
  float AppearDelay() const override { return useDefaultSettings ? defaultAppearDelay : appearDelay; }
  float DisappearDelay() const override { return useDefaultSettings ? defaultDisappearDelay : disappearDelay; }
  eng::Component& ExtensionComponent() override { return *this; }

  void Initialize() override;

protected:
  void OnCreate() override { Initialize(); }
  virtual void OnInitialize() = 0;

  // Runs `tween` after the delay as one unscaled sequence tied to this
  // extension, with the flag of its direction set until it ends.
  eng::Sequence Play(bool appearing, float delay, eng::Tween tween);
  float DelayFor(bool appearing, Seconds given) const {
    return given.value_or(appearing ? AppearDelay() : DisappearDelay());
  }
  float DurationFor(bool appearing, Seconds given) const {
    return given.value_or(appearing ? AppearDuration() : DisappearDuration());
  }
  eng::Ease EaseFor(bool appearing) const { return appearing ? appearEase : disappearEase; }

  bool isInitialized = false;
  bool isAppearing = false;
  bool isDisappearing = false;

private:
  IPanel* panel_ = nullptr; // at or above this object: outlives the extension
  eng::Ref<eng::CanvasGroup> canvasGroup_;
  eng::Ref<eng::RectTransform> rectTransform_;
};

} // namespace game
