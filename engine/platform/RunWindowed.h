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

namespace eng {

class Engine;

int RunWindowed(Engine& engine, const WindowOptions& options);

} // namespace eng
