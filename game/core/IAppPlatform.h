#pragma once
// What the application settings and the player's switches ask of the
// device: processor count, screen width, the named quality levels, frame
// rate, keep-awake, touch input mode, tween capacity and the haptics switch.
//
// AppPlatform::Current() is the engine-backed implementation unless a test
// or a platform layer installs another for the current engine's run; the
// engine-backed one works with or without a window (headless runs keep
// phone-like values), and its haptics switch is the engine's haptics module's.
#include <memory>
#include <string>
#include <vector>

namespace game {

class IAppPlatform {
public:
  virtual ~IAppPlatform() = default;
  virtual int ProcessorCount() const = 0;
  virtual int ScreenWidth() const = 0; ///< pixels
  virtual std::vector<std::string> QualityLevelNames() const = 0;
  virtual int QualityLevel() const = 0;
  virtual void SetQualityLevel(int index) = 0; ///< an index out of range keeps the level
  virtual void SetTargetFrameRate(int framesPerSecond) = 0;
  virtual void SetKeepAwake(bool on) = 0;
  virtual void SetSimulateMouseWithTouches(bool on) = 0;
  virtual void SetTweenCapacity(int tweens, int sequences) = 0;
  virtual void SetHapticsActive(bool active) = 0;
  virtual void StopAllHaptics() = 0;
};

class AppPlatform {
public:
  static IAppPlatform& Current();
  // Null puts the engine-backed implementation back.
  static void Install(std::shared_ptr<IAppPlatform> platform);
};

} // namespace game
