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

// The driver cache warmer: on a software rasteriser, which builds the
// machine code of a program at its first draw with each set of states (up
// to a hundred milliseconds each when its cache is cold), RunWindowed starts
// `options.driverCacheWarmer` while the loading screen shows, and waits for
// it to end before its own warm-up steps, which then find that code in the
// driver's cache: the frames stay short even at the first start. The
// command runs this: the renderer's whole warm-up in a hidden window of its
// own, then returns 0 (1 when no window or renderer opens).
int WarmDriverCache(Engine& engine, const WindowOptions& options);

#ifdef __EMSCRIPTEN__
// In a web page the browser calls the frames: this starts them and returns
// at once; `finished` gets the exit code once the engine quits. Whatever the
// frames use (the engine first) must live on the heap until then.
void RunInPage(Engine& engine, const WindowOptions& options, std::function<void(int)> finished);
#endif

} // namespace eng
