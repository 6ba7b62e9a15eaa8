#pragma once
// A level that is a template, instantiated under its controller.
#include "game/levels/BaseLevel.h"

namespace game {

class TemplateLevel : public BaseLevel {
public:
  ENG_TYPE(TemplateLevel)
  eng::TemplateRef templateRef; ///< authored as "template"

  const eng::TemplateRef& Template() const { return templateRef; }
};

} // namespace game
