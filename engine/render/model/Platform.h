#pragma once
// What the game may ask of the device and set on it, with or without a
// window: processor count, screen size, target frame rate, keep-awake, the
// per-user data folder and the named quality levels. Headless runs keep
// these values (with phone-like defaults) so settings code behaves the same;
// the windowed runner fills in the real screen and data folder and applies
// every change (frame pacing, screen saver, render scale, MSAA, shadows).
// An engine module: Engine::Current().Module<Platform>().
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

namespace eng {

class Engine;

struct QualityLevel {
  std::string name;
  float resolutionScale = 1; ///< 3-D scene pixels per screen pixel. [0.25, 1]
  int msaaSamples = 0;       ///< Multisampling of the 3-D scene: 0, 2 or 4 (fewer where the GL has fewer).
  bool shadows = false;      ///< Planar shadows of meshes on the floor.
};

class Platform {
public:
  static constexpr int kMinFrameRate = 10, kMaxFrameRate = 240;

  explicit Platform(Engine&);

  int processorCount() const { return processorCount_; }
  glm::ivec2 screenSize() const { return screenSize_; } // pixels of the drawing area
  int screenWidth() const { return screenSize_.x; }
  int screenHeight() const { return screenSize_.y; }

  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int framesPerSecond); // clamped to [10, 240]
  bool keepAwake() const { return keepAwake_; }
  // The player's files have just changed on disk (a save was written). A
  // platform that keeps them elsewhere as well (a web page's IndexedDB) sets
  // onDataWritten to copy them there.
  void DataWritten() const {
    if (onDataWritten) onDataWritten();
  }
  std::function<void()> onDataWritten;
  void SetKeepAwake(bool on) { keepAwake_ = on; }
  // Kept for settings code; touches reach the game as fingers either way, and
  // the windowed runner never turns them into mouse events.
  bool simulateMouseWithTouches() const { return simulateMouse_; }
  void SetSimulateMouseWithTouches(bool on) { simulateMouse_ = on; }

  // Per-user folder for saves, ending in '/'; empty means the working folder.
  const std::string& dataFolder() const { return dataFolder_; }
  // The application's store identifier ("com.example.game"), fixed by the
  // build (STREAMER_APPLICATION_ID); saved keys may carry it, so it never
  // changes between runs of one build.
  const std::string& applicationIdentifier() const { return applicationIdentifier_; }

  // Quality levels in order Low, Medium, High: "Low" draws the 3-D scene at
  // half size without shadows, "Medium" at 0.75 with floor shadows, "High"
  // at full size with shadows, multisampled (4x) unless the GL draws in
  // software. Until a renderer says what it is, the GL counts as software.
  const std::vector<QualityLevel>& qualityLevels() const { return levels_; }
  int qualityLevel() const { return level_; }
  const QualityLevel& quality() const { return levels_[static_cast<std::size_t>(level_)]; }
  // Index of the one level with this name; -1 when none or several have it.
  int FindQualityLevel(std::string_view name) const;
  // Makes a level current; an index out of range keeps the current level.
  bool SetQualityLevel(int index);

  // Runner side.
  void SetScreenSize(glm::ivec2 pixels);
  void SetDataFolder(std::string folder);
  void SetApplicationIdentifier(std::string identifier) { applicationIdentifier_ = std::move(identifier); }
  // The usable cores (counted at start).
  void SetProcessorCount(int count);
  // Whether the GL rasterises on the processor (the renderer tells at start);
  // the default levels follow it.
  void SetSoftwareRenderer(bool software);
  bool softwareRenderer() const { return softwareRenderer_; }
  // Whether a GL_RENDERER string names a rasteriser that runs on the
  // processor (Mesa's llvmpipe, softpipe and swrast, SwiftShader).
  static bool IsSoftwareRendererName(std::string_view glRenderer);
  // The multisampling a default level named `level` gets on the GL whose
  // GL_RENDERER is `glRenderer`: 4 at "High" on a GPU, none on a software
  // rasteriser or at a lower level. Nothing else (no core count) enters.
  static int DefaultSamples(std::string_view glRenderer, std::string_view level);
  // Replaces the levels; an empty list restores the defaults.
  void SetQualityLevels(std::vector<QualityLevel> levels);

private:
  int processorCount_;
  bool softwareRenderer_ = true;
  glm::ivec2 screenSize_{1080, 1920};
  int targetFrameRate_ = 60;
  bool keepAwake_ = false;
  bool simulateMouse_ = true;
  std::string dataFolder_;
  std::string applicationIdentifier_;
  std::vector<QualityLevel> levels_;
  bool customLevels_ = false;
  int level_;
};

} // namespace eng
