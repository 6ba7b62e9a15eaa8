#pragma once
// Screen canvases that stay the same from frame to frame, kept as
// pictures. A busy canvas (overlapping pictures, many lines of text) costs
// a software rasteriser several passes over the screen; once it has drawn
// the same two frames running and covers at least its own bounds, it is
// drawn once more into a picture of its own, and while its draw list stays
// the same that picture is laid over the screen in one pass. Canvases that
// show render textures are never kept: their pictures change under the
// same draw list. Canvases are told apart by their place in the frame's
// order, so one coming or going just redraws those after it.
#include <cstddef>
#include <string>
#include <vector>

#include <GLES3/gl3.h>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/gl/RenderTargets.h"
#include "engine/ui/UiDrawList.h"

namespace eng::gl {

class UiRenderer;

class CanvasCache {
public:
  // A kept canvas must cover this many times its bounds to be worth a picture.
  static constexpr double kWorthCover = 1.0;

  // Draws the `index`-th screen canvas of the frame into `target`, the
  // bound framebuffer of `viewport` pixels.
  void Draw(std::size_t index, const UiCanvasDraw& canvas, GLuint target, glm::ivec2 viewport, UiRenderer& ui);
  // After the frame's canvases: forgets those past the last one drawn.
  void EndFrame();
  int kept() const { return kept_; } // canvases laid over from their pictures in the last frame

private:
  struct Entry {
    std::vector<UiDrawItem> items; // as last drawn
    glm::vec2 referenceSize{0, 0};
    glm::ivec2 viewport{0, 0};
    bool worth = false; // covered well over its bounds when last drawn
    bool held = false;  // its picture is in the target
    glm::ivec4 bounds{0, 0, 0, 0};
    std::vector<std::string> sizes; // picture sizes its kept picture was drawn with
  };
  static bool Same(const Entry& e, const UiCanvasDraw& canvas, glm::ivec2 viewport);
  // The kept picture laid over `bounds`, with the live hole drawn in it.
  void LayOver(GLuint picture, const Entry& e, const UiCanvasDraw& canvas, glm::ivec2 viewport, UiRenderer& ui);
  std::string TargetName(std::size_t index) const { return "canvas " + std::to_string(index); }

  std::vector<Entry> entries_;
  std::size_t drawn_ = 0;
  int keptNow_ = 0, kept_ = 0;
  RenderTargets targets_;
  UiCanvasDraw hole_; // this frame's live part of a canvas with render textures
};

// The smallest whole-pixel rectangle (x, y, w, h, y down from the top)
// holding every render-texture item of `canvas` over `viewport`; w = 0
// when it shows none.
glm::ivec4 RenderTextureHole(const UiCanvasDraw& canvas, glm::ivec2 viewport);
// Whether `canvas` (on the screen) holds a plain opaque quad, upright and
// unclipped, over its whole area: nothing drawn before it shows.
bool CoversScreen(const UiCanvasDraw& canvas);
// The items of `canvas` that reach into `hole` (pixels as above), each
// clipped to it, in their order.
void ItemsInHole(const UiCanvasDraw& canvas, glm::ivec2 viewport, glm::ivec4 hole, UiCanvasDraw& out);

} // namespace eng::gl
