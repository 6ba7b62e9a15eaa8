#include "engine/render/gl/GlCheck.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace eng::gl {

bool CheckErrors(const char* call, const char* file, int line) {
  bool clean = true;
  // A lost context reports errors forever; a bounded loop cannot hang.
  for (int i = 0; i < 8; ++i) {
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) break;
    clean = false;
    Log::Error(fmt::format("GL error 0x{:04X} after {} ({}:{})", error, call, file, line));
  }
  return clean;
}

} // namespace eng::gl
