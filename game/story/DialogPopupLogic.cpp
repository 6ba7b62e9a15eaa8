/*
 * Groups a dialog's responses into answer buttons and takes a confirmed answer through any advert
 * before the pop-up closes. BuildSlots hands out pointers into the dialog it was given, and
 * Confirm expects one of that dialog's answers. Nothing is stored here; the result of a
 * confirmation reaches the caller through the callbacks it passed in.
 */
#include "game/story/DialogPopupLogic.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/publisher/PelnoFramework.h"
#include "game/story/DialogEvent.h"

namespace game {

std::vector<AnswerSlot> DialogPopupLogic::BuildSlots(const DialogEvent& dialog) {
  std::vector<int> order; // distinct indexes by first appearance
  for (const auto& r : dialog.responses)
    if (std::find(order.begin(), order.end(), r.index) == order.end()) order.push_back(r.index);
  std::vector<AnswerSlot> slots;
  // Responses with indexes 2, 0, 2 give two slots: the first drawn from the two responses with
  // index 2, the second holding the one with index 0.
  for (int index : order) {
    std::vector<const Answer*> variants;
    for (const auto& r : dialog.responses)
      if (r.index == index) variants.push_back(&r);
    // variants cannot be empty, because every index in order was taken from a response.
    const Answer* pick = variants[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(variants.size())))];
    const auto kind = pick->isSelected ? AnswerButtonKind::Disabled
        : pick->isRewarded             ? AnswerButtonKind::Rewarded
                                       : AnswerButtonKind::Regular;
    // The pointer reaches into dialog.responses, so a slot is valid only while that dialog lives
    // and its list stays unchanged.
    slots.push_back({pick, kind});
  }
  return slots;
}

std::string DialogPopupLogic::RewardedPlacement(const std::string& storyId, const DialogEvent& dialog) {
  return "dialog_" + storyId + "_" + dialog.dialogID + "_rewarded";
}

void DialogPopupLogic::Confirm(const std::string& storyId, const DialogEvent& dialog, const Answer& answer,
                               std::function<void()> close, std::function<void()> declined) {
  if (answer.isRewarded) {
    PelnoFramework::ShowRewardedVideo(RewardedPlacement(storyId, dialog),
                                      [close = std::move(close), declined = std::move(declined)](bool watched) {
                                        if (watched) close();
                                        else if (declined) declined();
                                      });
    return;
  }
  // Rewarded answers have returned by now, so one answer never brings both a rewarded video and
  // this advert.
  if (PelnoFramework::Settings().hasAdOnAnswerButton) {
    PelnoFramework::ShowInterstitial("answer_interstitial", [close = std::move(close)] {
      eng::Log::Info("answer_interstitial");
      close();
    });
    return;
  }
  close();
}

} // namespace game
