/*
 * Turns haptic effects into timed rumbles of one SDL game controller. Presets and continuous
 * effects both end in Rumble, which mixes intensity and sharpness into two motor strengths. A
 * continuous effect also stores its end tick, so that later updates change the strength without
 * making it last longer.
 */
#include "engine/platform/GamepadHaptics.h"

#include <algorithm>

#include <SDL.h>

namespace eng {
namespace {

struct Preset {
  float intensity, sharpness; // 0..1
  unsigned milliseconds;
};

Preset PresetOf(HapticType type) {
  switch (type) {
    case HapticType::Selection:
      return {0.25f, 0.9f, 30};
    case HapticType::Success:
      return {0.5f, 0.7f, 120};
    case HapticType::Warning:
      return {0.6f, 0.5f, 160};
    case HapticType::Failure:
      return {0.8f, 0.3f, 220};
    case HapticType::LightImpact:
      return {0.3f, 0.6f, 40};
    case HapticType::MediumImpact:
      return {0.55f, 0.5f, 60};
    case HapticType::HeavyImpact:
      return {0.9f, 0.2f, 90};
    case HapticType::RigidImpact:
      return {0.7f, 1.0f, 40};
    case HapticType::SoftImpact:
      return {0.45f, 0.1f, 80};
  }
  return {0.5f, 0.5f, 60};
}

} // namespace

std::unique_ptr<GamepadHaptics> GamepadHaptics::Open() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return nullptr;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* c = SDL_GameControllerOpen(i);
    // The new object takes over both the open controller and the subsystem started above; its
    // destructor gives them back.
    if (c && SDL_GameControllerHasRumble(c)) return std::make_unique<GamepadHaptics>(c);
    if (c) SDL_GameControllerClose(c);
  }
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  return nullptr;
}

GamepadHaptics::~GamepadHaptics() {
  if (!controller_) return;
  Stop();
  SDL_GameControllerClose(controller_);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void GamepadHaptics::Rumble(float intensity, float sharpness, unsigned milliseconds) {
  if (!controller_) return;
  const float i = std::clamp(intensity, 0.0f, 1.0f), s = std::clamp(sharpness, 0.0f, 1.0f);
  // Sharpness moves strength from the low motor to the high one: 0.9 with 0.2 gives about 0.77 low
  // and 0.40 high, 0.7 with 1.0 gives 0.21 and 0.7.
  const auto low = static_cast<Uint16>(i * (1 - s * 0.7f) * 0xFFFF);
  const auto high = static_cast<Uint16>(i * (0.3f + s * 0.7f) * 0xFFFF);
  SDL_GameControllerRumble(controller_, low, high, milliseconds);
}

void GamepadHaptics::PlayPreset(HapticType type) {
  const Preset p = PresetOf(type);
  Rumble(p.intensity, p.sharpness, p.milliseconds);
}

void GamepadHaptics::PlayContinuous(float intensity, float sharpness, float seconds) {
  const auto ms = static_cast<unsigned>(std::max(seconds, 0.0f) * 1000.0f);
  continuousEnd_ = SDL_GetTicks64() + ms;
  Rumble(intensity, sharpness, ms);
}

// A new rumble replaces the running one, so it is given just the time left: 2 s begun at tick 5000
// and updated at 6500 gets 500 ms. After the end, or after Stop has zeroed it, nothing starts.
void GamepadHaptics::UpdateContinuous(float intensity, float sharpness) {
  const unsigned long long now = SDL_GetTicks64();
  if (now >= continuousEnd_) return;
  Rumble(intensity, sharpness, static_cast<unsigned>(continuousEnd_ - now));
}

void GamepadHaptics::Stop() {
  continuousEnd_ = 0;
  if (controller_) SDL_GameControllerRumble(controller_, 0, 0, 0);
}

} // namespace eng
