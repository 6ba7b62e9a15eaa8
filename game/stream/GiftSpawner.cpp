/*
 * Refills one panel with a random user and gift on each spawn, then animates it if the stream's
 * quota allows. Init sets the quota from maxShowCount, so a capped spawner animates nothing until
 * Init has run. The slide and the fade share this component's id, which lets a new notice stop
 * both together.
 */
#include "game/stream/GiftSpawner.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/core/Pelno.h"
#include "game/senders/SenderDataService.h"

namespace game {

ENG_REFLECT(GiftSpawner, BaseSpawner) {
  f("giftData", &GiftSpawner::giftData)("maxShowCount", &GiftSpawner::maxShowCount)("bg", &GiftSpawner::bg)(
      "userImage", &GiftSpawner::userImage)("userName", &GiftSpawner::userName)("giftIcon", &GiftSpawner::giftIcon)(
      "infoText", &GiftSpawner::infoText);
}

void GiftSpawner::OnCreate() { senderDataService = Pelno::GetService<SenderDataService>(); }

// The rest position is read only on the first lookup, because a running slide moves the x value
// and a later reading could be off.
eng::RectTransform* GiftSpawner::Rect() {
  if (!rect_) {
    rect_ = GetComponent<eng::RectTransform>();
    if (rect_) restX_ = rect_->anchoredPosition().x;
  }
  return rect_.Get();
}

void GiftSpawner::Init() {
  BaseSpawner::Init();
  showsLeft_ = maxShowCount;
  Rect();
}

void GiftSpawner::Fill() {
  if (!senderDataService) senderDataService = Pelno::GetService<SenderDataService>();
  if (senderDataService) {
    if (auto user = senderDataService->GetRandomUser()) {
      if (userImage) userImage->SetSprite(user->image);
      if (userName) userName->SetText(user->fullName);
    }
  }
  if (!giftData) return;
  const GiftDefination gift = giftData->GetRandomGift();
  if (giftIcon) giftIcon->SetSprite(gift.icon);
  if (infoText) infoText->SetText(gift.infoText);
}

// With maxShowCount 2, Init sets showsLeft_ to 2, two calls return true and the third returns
// false.
bool GiftSpawner::TakeShow() {
  if (maxShowCount <= 0) return true;
  if (showsLeft_ <= 0) return false;
  --showsLeft_;
  return true;
}

void GiftSpawner::Animate() {
  if (!_canvasGroup) _canvasGroup = GetComponent<eng::CanvasGroup>();
  eng::Tweens::Kill(eng::TweenId(*this));
  if (_canvasGroup) {
    // An earlier fade may have left the alpha anywhere down to 0.
    _canvasGroup->alpha = 1;
    eng::Tweens::Fade(*_canvasGroup, 0, kFadeDuration).SetDelay(kShowSeconds).SetId(*this);
  }
  if (eng::RectTransform* rect = Rect())
    eng::Tweens::AnchorPosX(*rect, restX_, kSlideDuration).SetFrom(restX_ - kSlideDistance).SetId(*this);
}

void GiftSpawner::Spawn(bool, float) {
  Fill();
  if (TakeShow()) Animate();
}

} // namespace game
