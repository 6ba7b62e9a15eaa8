#pragma once
// Makes hand tutorials from templates taken from the object pool, on top of
// the tutorial canvas. A missing template logs "Hand tutorial template can
// not be found on handTutorialTemplates List. Please add template to list
// on TutorialService!" and gives null.
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "game/core/BaseService.h"
#include "game/ui/IHandTutorial.h"
#include "game/ui/UiTemplates.h"

namespace eng {
class Canvas;
}

namespace game {

class TutorialService : public BaseService<TutorialService> {
public:
  ENG_TYPE(TutorialService)

  std::vector<eng::TemplateRef> handTutorialTemplates;

  static constexpr const char* kMissingTemplate =
      "Hand tutorial template can not be found on handTutorialTemplates List. Please add template to list on "
      "TutorialService!";

  const std::vector<eng::TemplateRef>& HandTutorialTemplates() const { return handTutorialTemplates; }
  eng::Canvas* Canvas(); ///< this object's canvas, else the panel service's
  void SetCanvas(eng::Canvas* value);

  template <class T> T* Create(eng::Canvas* canvas = nullptr, const eng::TemplateAsset* original = nullptr) {
    if (!original) original = FindTemplate(handTutorialTemplates, T::kTypeName);
    if (!original) {
      eng::Log::Error(kMissingTemplate);
      return nullptr;
    }
    return CreateFromTemplates<T>(handTutorialTemplates, canvas ? canvas : Canvas(), original, true);
  }

  void Initialize() override { Canvas(); }

private:
  std::vector<IHandTutorial*> handTutorials() const;
  eng::Ref<eng::Canvas> canvas;
};

} // namespace game
