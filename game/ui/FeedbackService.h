#pragma once
// Makes feedback pop-ups from templates taken from the object pool, shows
// and hides them by kind and finds the newest of a kind. A missing template
// logs "Feedback template can not be found on feedbackTemplates List.
// Please add template to list on FeedbackService!" and gives null.
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "game/core/BaseService.h"
#include "game/ui/IFeedback.h"
#include "game/ui/UiTemplates.h"

namespace eng {
class Canvas;
}

namespace game {

class FeedbackService : public BaseService<FeedbackService> {
public:
  ENG_TYPE(FeedbackService)
  using Seconds = IPanel::Seconds;

  std::vector<eng::TemplateRef> feedbackTemplates;

  static constexpr const char* kMissingTemplate =
      "Feedback template can not be found on feedbackTemplates List. Please add template to list on "
      "FeedbackService!";

  const std::vector<eng::TemplateRef>& FeedbackTemplates() const { return feedbackTemplates; }
  eng::Canvas* Canvas(); ///< this object's canvas, else the panel service's
  void SetCanvas(eng::Canvas* value);
  std::vector<IFeedback*> Feedbacks() const;

  template <class T> T* Create(eng::Canvas* canvas = nullptr, const eng::TemplateAsset* original = nullptr) {
    if (!original) original = FindTemplate(feedbackTemplates, T::kTypeName);
    if (!original) {
      eng::Log::Error(kMissingTemplate);
      return nullptr;
    }
    return CreateFromTemplates<T>(feedbackTemplates, canvas ? canvas : Canvas(), original, true);
  }
  template <class T> T* Get() const {
    auto live = Feedbacks();
    for (auto it = live.rbegin(); it != live.rend(); ++it)
      if (auto* t = dynamic_cast<T*>(*it)) return t;
    return nullptr;
  }
  template <class T> T* Show(Seconds delay = {}, Seconds duration = {}) {
    T* feedback = Create<T>();
    if (feedback) feedback->Appear(delay, duration);
    return feedback;
  }
  template <class T> void Hide(Seconds delay = {}, Seconds duration = {}) {
    if (T* feedback = Get<T>()) feedback->Disappear(delay, duration);
  }

  void Initialize() override { Canvas(); }

private:
  eng::Ref<eng::Canvas> canvas;
};

} // namespace game
