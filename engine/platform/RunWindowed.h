#pragma once
// The windowed program's main loop. It opens the window and its GL
// context, starts the renderer, fills in the platform facts (data folder,
// processor count, screen size), then each frame pumps events, runs the
// engine's frame and presents it, paced to the platform's target frame
// rate, until the engine is asked to quit or `frames` frames ran. In
// screenshot mode it renders `frames` frames at the fixed 1/60 s step,
// writes the last one as a PNG and returns. Every frame's times go to the
// frame stats (FrameStats.h); F3 shows or hides their overlay in the top
// left corner. Returns the process exit code: 0, or 1 when the window,
// renderer, stats file or screenshot fails (the reason is logged).
#include "engine/platform/WindowOptions.h"
#ifdef __EMSCRIPTEN__
#include <functional>
#endif

namespace eng {

class Engine;

int RunWindowed(Engine& engine, const WindowOptions& options);

#ifdef __EMSCRIPTEN__
// In a web page the browser calls the frames: this starts them and returns
// at once; `finished` gets the exit code once the engine quits. Whatever the
// frames use (the engine first) must live on the heap until then.
void RunInPage(Engine& engine, const WindowOptions& options, std::function<void(int)> finished);
#endif

} // namespace eng
