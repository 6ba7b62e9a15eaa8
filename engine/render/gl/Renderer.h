#pragma once
// The renderer: an engine module that draws every frame at the Render
// phase, once Start() has found a current GL ES 3 context.
//
// Canvases come from the UI module and from any added canvas source.
// Each frame: cameras with a target texture draw first (so UI images show
// this frame's portrait; one that asks to draw only every N-th frame keeps
// its last picture in between), then base cameras on the screen in depth
// order, each followed by its overlay stack, into an off-screen scene
// buffer (the window has no depth buffer) at the quality level's scale and
// samples; a lone full-screen camera that moves on a software rasteriser
// draws at half the screen's size (see Render()), one that stands still
// redraws only what moves over the static layer, the kept picture of what
// stands still. The buffer is scaled onto the screen, and screen-space
// canvases draw over it in sort order at full resolution (a busy canvas
// that stays the same is laid over from its kept picture; one covered
// whole by a later canvas's opaque quad is not drawn, nor is any camera on
// the screen). Without a camera the screen clears to black and the UI still
// draws. Shutdown() frees every GL object and must run before the context
// is destroyed; the windowed runner does that.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/render/gl/TextRenderer.h"
#include "engine/ui/UiDrawList.h"

namespace eng {
class Engine;
class Camera;
} // namespace eng

namespace eng::gl {

class SceneRenderer;
class UiRenderer;
class TextureCache;
class RenderTargets;
class SceneBuffer;
class StaticLayer;
class CanvasCache;
class ProgramBinaries;
class ShaderWarmUp;

struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;
  int uiDrawCalls = 0;
  int particles = 0;
  int keptCanvases = 0;     // screen canvases laid over from their kept pictures
  bool movingScene = false; // the room drew at the moving size under the UI
  bool covered = false;     // a canvas covered the screen: nothing under it drew
};

class Renderer {
public:
  // Appends this frame's canvases; the pointers stay valid until Render returns.
  using CanvasSource = std::function<void(std::vector<const UiCanvasDraw*>& out)>;

  explicit Renderer(Engine& engine);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Needs a current GL context; false (with an error logged) when unusable.
  // With a data folder on the platform, linked programs are kept in its
  // "shaders/" folder and reused by the next start (ProgramBinaries.h).
  bool Start(FontFiles fonts = {});
  // Readies every program over the next frames, a few milliseconds each,
  // before the frame's own drawing (ShaderWarmUp.h); the render world says
  // warmingUp until it is done. With `after`, the steps start once it says
  // true (the driver cache warmer's process has ended).
  void BeginWarmUp(std::function<bool()> after = nullptr);
  bool warmingUp() const { return warmUp_ != nullptr; }
  ProgramBinaries* programBinaries() { return binaries_.get(); }
  void Shutdown();
  bool started() const { return started_; }

  // Size of the default framebuffer in pixels; also the platform's screen size.
  void SetDrawableSize(glm::ivec2 pixels);
  glm::ivec2 drawableSize() const { return size_; }
  int AddCanvasSource(CanvasSource source);
  void RemoveCanvasSource(int id);

  void Render(); // the Render phase; public for tests
  // The default framebuffer as RGBA bytes, top row first.
  std::vector<std::uint8_t> ReadPixels() const;
  bool SaveScreenshot(const std::string& pngPath) const;

  const RenderStats& stats() const { return stats_; }
  TextRenderer* text() { return text_.get(); }

private:
  using StillKey = std::vector<std::uint32_t>; // what a camera's still picture depends on
  void DrawCamera(Camera& camera, glm::ivec2 target, glm::ivec4 viewport, const StillKey* stillKey = nullptr);
  void DrawThroughStaticLayer(Camera& camera, glm::ivec2 size, bool shadows, const StillKey& key);
  void DrawWorldCanvases(Camera& camera, glm::ivec2 viewport);
  // Screen-space canvases in sort order into `target` (the screen or the scene buffer).
  void DrawScreenCanvases(GLuint target);

  Engine& engine_;
  int hook_ = 0;
  bool started_ = false;
  glm::ivec2 size_{540, 960};
  std::unique_ptr<ProgramBinaries> binaries_;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<TextRenderer> text_;
  std::unique_ptr<RenderTargets> targets_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<SceneBuffer> buffer_;
  std::unique_ptr<SceneBuffer> movingBuffer_; // the room while its camera moves
  bool software_ = false;                     // the GL rasterises on the processor
  const Camera* lastCamera_ = nullptr;        // the lone screen camera of the last frame
  glm::mat4 lastView_{1};                     // and its view-projection
  std::unique_ptr<StaticLayer> staticLayer_;
  std::unique_ptr<CanvasCache> canvasCache_;
  std::unique_ptr<ShaderWarmUp> warmUp_;
  std::vector<std::pair<int, CanvasSource>> sources_;
  int nextSource_ = 1;
  std::vector<UiCanvasDraw> uiDraws_; // this frame's canvases of the UI module
  std::uint64_t frame_ = 0;
  std::unordered_map<const Camera*, std::uint64_t> textureCameraFrames_; // when each last drew into its texture
  std::vector<const UiCanvasDraw*> canvases_;
  RenderStats stats_;
};

} // namespace eng::gl
