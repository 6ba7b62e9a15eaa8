#pragma once
// How many pixels the page's canvas draws. The page gives the canvas its
// place (the largest 9:16 area, in CSS pixels); the game draws it at that
// size times the device's pixel ratio, but never at more pixels than the
// rasteriser affords, and the browser scales the canvas up to its place.
// A software rasteriser (SwiftShader, when the browser has no GPU) pays on
// the processor for each pixel of each pass over the canvas, and shares
// the cores with the page's compositor, which copies the canvas again.
namespace eng::web {

// Pixels of the canvas at most: the game's reference canvas on a GPU (more
// would only be scaled down by the UI), a quarter of a phone's on a
// software rasteriser.
constexpr double kCanvasPixels = 1080.0 * 1920.0;
constexpr double kSoftwareCanvasPixels = 360.0 * 640.0;

// The window's size in points for each CSS pixel of the canvas's place (at
// most 1), so that place times the pixel ratio times the result squared
// stays within the budget.
double CanvasScale(double cssWidth, double cssHeight, double devicePixelRatio, bool softwareRenderer);

} // namespace eng::web
