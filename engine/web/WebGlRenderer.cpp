/*
 * Asks the page's script for the renderer name and copies it into a string.
 */
#include "engine/web/WebGlRenderer.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>

namespace eng::web {

std::string UnmaskedRendererName() {
  char* name = reinterpret_cast<char*>(static_cast<std::uintptr_t>(EM_ASM_INT({
    const gl = typeof GLctx != "undefined" ? GLctx : null;
    const info = gl && gl.getExtension("WEBGL_debug_renderer_info");
    const name = info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : "";
    return typeof name == "string" && name.length ? allocateUTF8(name) : 0;
  })));
  // Zero stands for no name; otherwise the script allocated the text on the heap, to be freed once
  // copied.
  if (!name) return {};
  std::string text(name);
  std::free(name);
  return text;
}

} // namespace eng::web
