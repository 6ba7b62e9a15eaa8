#pragma once
// The gift notice of a stream: one panel, re-filled with a random viewer
// and a random gift on every spawn, then slid in from 500 units to the left
// in 1 s and faded out 4 s later.
//
// maxShowCount caps the notices of one stream (one Init): a value above 0
// lets that many notices animate and then fills the panel silently; 0 or
// less animates every gift. A new notice replaces one still showing.
#include "engine/core/Assets.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/stream/BaseSpawner.h"
#include "game/stream/GiftData.h"

namespace game {

class SenderDataService;

class GiftSpawner : public BaseSpawner {
public:
  ENG_TYPE(GiftSpawner)
  static constexpr float kSlideDistance = 500; ///< reference pixels
  static constexpr float kSlideDuration = 1;   ///< seconds
  static constexpr float kShowSeconds = 4;     ///< seconds before the fade-out
  static constexpr float kFadeDuration = 0.4f; ///< seconds

  eng::AssetRef<GiftData> giftData;
  int maxShowCount = 0; ///< notices animated per stream; <= 0 = every gift
  eng::Ref<eng::RectTransform> bg;
  eng::Ref<eng::Image> userImage;
  eng::Ref<eng::Text> userName;
  eng::Ref<eng::Image> giftIcon;
  eng::Ref<eng::Text> infoText;

  void Init() override;
  void Spawn(bool watcherPleasure, float value) override;
  int ShowsLeft() const { return showsLeft_; }

protected:
  void OnCreate() override;

private:
  void Fill();
  bool TakeShow();
  void Animate();
  eng::RectTransform* Rect();

  eng::Ref<eng::CanvasGroup> _canvasGroup;
  eng::Ref<SenderDataService> senderDataService;
  eng::Ref<eng::RectTransform> rect_;
  float restX_ = 0;
  int showsLeft_ = 0;
};

} // namespace game
