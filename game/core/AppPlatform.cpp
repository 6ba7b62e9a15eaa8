/*
 * Stands between the game's services and the device, so that callers such as AppService and
 * DataService reach it only through AppPlatform::Current. The implementation in use sits in a slot
 * that belongs to the current engine, and Install swaps it.
 */
#include "game/core/IAppPlatform.h"

#include "engine/core/Engine.h"
#include "engine/haptics/Haptics.h"
#include "engine/render/model/Platform.h"
#include "engine/tween/TweenManager.h"

namespace game {
namespace {

// Forwards to the engine's platform, tween and haptics modules.
class EngineAppPlatform final : public IAppPlatform {
public:
  int ProcessorCount() const override { return Device().processorCount(); }
  int ScreenWidth() const override { return Device().screenWidth(); }
  // The names keep the engine's order, so a position in this list is the index that
  // SetQualityLevel takes.
  std::vector<std::string> QualityLevelNames() const override {
    std::vector<std::string> names;
    for (const auto& level : Device().qualityLevels()) names.push_back(level.name);
    return names;
  }
  int QualityLevel() const override { return Device().qualityLevel(); }
  void SetQualityLevel(int index) override { Device().SetQualityLevel(index); }
  void SetTargetFrameRate(int framesPerSecond) override { Device().SetTargetFrameRate(framesPerSecond); }
  void SetKeepAwake(bool on) override { Device().SetKeepAwake(on); }
  void SetSimulateMouseWithTouches(bool on) override { Device().SetSimulateMouseWithTouches(on); }
  void SetTweenCapacity(int tweens, int sequences) override {
    eng::TweenManager::Current().SetCapacity(tweens, sequences);
  }
  void SetHapticsActive(bool active) override { Haptics().SetEnabled(active); }
  void StopAllHaptics() override { Haptics().Stop(); }

private:
  // Looked up on every call and not stored, so the object follows whichever engine is current.
  static eng::Platform& Device() { return eng::Engine::Current().Module<eng::Platform>(); }
  static eng::Haptics& Haptics() { return eng::Engine::Current().Module<eng::Haptics>(); }
};

// The platform of the current run, an engine module: what a test installs
// dies with its engine, and the next engine starts with the engine-backed one.
struct InstalledPlatform {
  explicit InstalledPlatform(eng::Engine&) {}
  std::shared_ptr<IAppPlatform> platform = std::make_shared<EngineAppPlatform>();
};

// Returns the slot itself by reference, which lets Install replace its content.
std::shared_ptr<IAppPlatform>& Installed() { return eng::Engine::Current().Module<InstalledPlatform>().platform; }

} // namespace

// The slot starts filled and Install does not leave it null, so this can be dereferenced. The
// reference should not be kept across an Install, which may destroy the object behind it.
IAppPlatform& AppPlatform::Current() { return *Installed(); }

void AppPlatform::Install(std::shared_ptr<IAppPlatform> platform) {
  Installed() = platform ? std::move(platform) : std::make_shared<EngineAppPlatform>();
}

} // namespace game
