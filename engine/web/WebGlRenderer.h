#pragma once
// What draws a page's WebGL. Browsers name every WebGL context "WebKit
// WebGL" (GL_RENDERER); the rasteriser's own name, which says whether the
// pictures are drawn on the processor (SwiftShader), is behind the
// WEBGL_debug_renderer_info extension where the browser offers it.
#include <string>

namespace eng::web {

// The current WebGL context's unmasked renderer ("ANGLE (Google, Vulkan 1.3.0
// (SwiftShader Device ...))"); empty when the browser keeps it to itself.
// Main thread, with the context current.
std::string UnmaskedRendererName();

} // namespace eng::web
