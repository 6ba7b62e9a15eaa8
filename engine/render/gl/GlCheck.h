#pragma once
// Every GL call of the renderer goes through GL(...). In debug builds each
// call is followed by glGetError, and an error is logged with the call and
// its place, so no GL error passes unseen; release builds make the plain call.
#include <GLES3/gl3.h>

namespace eng::gl {

// Logs every pending GL error as "GL error 0x0502 after CALL (FILE:LINE)".
// True when there was none.
bool CheckErrors(const char* call, const char* file, int line);

} // namespace eng::gl

#ifdef NDEBUG
#define GL(call) call
#else
#define GL(call)                                       \
  do {                                                 \
    call;                                              \
    ::eng::gl::CheckErrors(#call, __FILE__, __LINE__); \
  } while (0)
#endif
