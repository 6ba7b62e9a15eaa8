#pragma once
// Haptics as gamepad rumble, for desktops with a controller connected.
// Presets map to short rumbles of the two motors (heavier impacts lean on
// the low-frequency motor, sharp ones on the high-frequency one);
// continuous effects rumble until their time is up or Stop. Open() finds
// the first connected game controller with rumble; without one it gives
// null and the haptics module keeps its null back end.
#include <memory>

#include "engine/haptics/HapticsBackend.h"

typedef struct _SDL_GameController SDL_GameController;

namespace eng {

class GamepadHaptics : public HapticsBackend {
public:
  static std::unique_ptr<GamepadHaptics> Open();
  explicit GamepadHaptics(SDL_GameController* controller) : controller_(controller) {}
  ~GamepadHaptics() override;
  GamepadHaptics(const GamepadHaptics&) = delete;
  GamepadHaptics& operator=(const GamepadHaptics&) = delete;

  void PlayPreset(HapticType type) override;
  void PlayContinuous(float intensity, float sharpness, float seconds) override;
  void UpdateContinuous(float intensity, float sharpness) override;
  void Stop() override;

private:
  void Rumble(float intensity, float sharpness, unsigned milliseconds);
  SDL_GameController* controller_;
  unsigned long long continuousEnd_ = 0; // SDL ticks (ms)
};

} // namespace eng
