#pragma once
// Readies the renderer's programs before play, a few steps a frame, while
// the loading screen shows. Compiling and linking is only half the cost: a
// software rasteriser builds the machine code of a program for each set of
// draw states it meets (blending, depth and stencil, the target's format,
// the kinds of texture bound) at its first draw with that set, and a room's
// first frame would pay for a dozen of them at once. So after preparing
// every program (one step), the warm-up draws one kind of thing a step:
// plain, textured and see-through boxes, a shadow, each kind of particle,
// the sky and a canvas in the world, into the screen and the scene buffer,
// then all of them into a render texture; and canvases of each kind of
// batch (text and plain quads from the atlas, pictures from their own
// textures, a render texture, clipped; a kept picture laid over) into a
// kept canvas's picture, the screen and the scene buffer; last, a scene
// buffer copied onto the screen at its size and one scaled up from half
// its size (as the room is while it stands still and while it moves, on a
// software rasteriser). All goes through
// the renderer's own draw code, so the states are the ones play uses, on 8
// x 8 pixels in a corner of each target; the screen's corner is cleared
// after. A step builds about one program's machine code: tens of
// milliseconds the first time on a software rasteriser, a few once the
// driver's own cache has it.
//
// The warm-up leaves the renderer's frame state alone: it binds the
// default framebuffer and the full viewport again after each step.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

namespace eng::gl {

class SceneRenderer;
class UiRenderer;
class TextureCache;
class RenderTargets;

class ShaderWarmUp {
public:
  ShaderWarmUp(SceneRenderer& scene, UiRenderer& ui, TextureCache& textures, RenderTargets& targets);
  ~ShaderWarmUp();
  ShaderWarmUp(const ShaderWarmUp&) = delete;
  ShaderWarmUp& operator=(const ShaderWarmUp&) = delete;

  // Runs steps until `budgetSeconds` have passed (at least one step), then
  // restores the screen's framebuffer and a viewport of `screen` pixels.
  // True once every step has run. While `waitFor` (when given) says false,
  // no step runs.
  bool Run(double budgetSeconds, glm::ivec2 screen);
  void WaitFor(std::function<bool()> ready) { waitFor_ = std::move(ready); }
  bool done() const { return next_ >= steps_.size(); }
  std::size_t stepCount() const { return steps_.size(); }
  std::size_t stepsRun() const { return next_; }

private:
  struct World;
  std::unique_ptr<World> world_;
  std::vector<std::function<void()>> steps_;
  std::size_t next_ = 0;
  std::function<bool()> waitFor_;
};

} // namespace eng::gl
