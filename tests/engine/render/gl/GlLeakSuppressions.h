#pragma once
// Include in exactly one source file of a test program that opens GL windows.
//
// Mesa's software driver and its EGL loader keep small allocations for the
// life of the process and are unloaded when SDL shuts its video down, after
// which the leak checker cannot even name them. We keep those libraries
// mapped for the whole run and tell the leak checker that what they hold is
// theirs; leaks in our own code are still reported.
#include <dlfcn.h>

extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\n"
         "leak:libgallium\n"
         "leak:libEGL_mesa.so\n"
         "leak:libEGL.so\n"
         "leak:libglapi.so\n"
         "leak:libLLVM\n";
}

namespace gl_test {
inline const bool kDriversKeptLoaded = [] {
  for (const char* lib :
       {"libEGL.so.1", "libEGL_mesa.so.0", "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
    dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE); // missing ones are simply not kept
  return true;
}();
} // namespace gl_test
