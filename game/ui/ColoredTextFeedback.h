#pragma once
// A coloured feedback word whose letters spread to `characterSpacing` over
// `duration` once it is up; every use starts again from spacing 0.
#include "engine/core/Color.h"
#include "game/ui/TextFeedback.h"

namespace game {

class ColoredTextFeedback : public TextFeedback {
public:
  ENG_TYPE(ColoredTextFeedback)

  float characterSpacing = 0; ///< Letter spacing it spreads to, reference pixels. [>= 0]
  eng::Color color{1, 1, 1, 1};

  float CharacterSpacing() const { return characterSpacing; }
  void SetCharacterSpacing(float v) { characterSpacing = v; }
  const eng::Color& Color() const { return color; }
  void SetColor(eng::Color c) { color = c; }
  void SetDefaults() override;

protected:
  void PreAppear() override;
  void AppearCompleted() override;
  void PostDisappear() override;
};

} // namespace game
