#pragma once
// The chat's scrolling: new lines scroll it to the bottom until the player
// touches it to read older lines (only once it has 7 lines or more). Then
// the auto-scroll stops and a centre button appears; the chat follows new
// lines again when the player lets go at the bottom (within 0.05) or taps
// the centre button. The centre button's scroll always runs to the bottom:
// passing within 0.05 on the way does not cut it short.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/ScrollRect.h"

namespace game {

class ChatBoxHandler : public eng::Component, public eng::PointerHandler {
public:
  ENG_TYPE(ChatBoxHandler)
  static constexpr int kMinLinesToRead = 7;
  static constexpr float kBottomSlack = 0.05f; ///< normalised distance from the bottom

  eng::Ref<eng::Button> centerScroll; ///< jumps to the newest line

  eng::ScrollRect* ScrollRect();
  bool isScrolling() const { return isScrolling_; }

  std::uint32_t pointerEvents() const override { return kDown | kUp; }
  void OnPointerDown(const eng::PointerEvent&) override;
  void OnPointerUp(const eng::PointerEvent&) override;
  // Scrolls to the newest line in 0.2 s.
  eng::Tween CenterScroll();
  void OnValueChanged();
  void OnCenterScrollClicked();

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  void StopAutoScroll();
  void ShrinkCenterButton();
  eng::RecyclingListView* ChatList();

  eng::Ref<eng::ScrollRect> _scrollRect;
  eng::Ref<eng::RecyclingListView> _chatList;
  bool isScrolling_ = false;
  bool isPointerUp = true;
  eng::Tween centering_; // the scroll started by the centre button
  eng::ScopedConnection valueConnection_, clickConnection_;
};

} // namespace game
