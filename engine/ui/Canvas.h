#pragma once
// A canvas: the root of a tree of UI objects, drawn as one list.
//
// A screen-space canvas covers the screen and scales it to the reference
// resolution (1080 x 1920): with "match width or height" a match of 0 keeps
// the reference width, 1 keeps the reference height, and values between
// blend the two logarithmically, so the canvas is never smaller than needed
// on either side by more than the blend allows. With the Expand mode the
// whole reference area fits the screen at the largest scale that shows all
// of it: the canvas is the reference size on one side and larger on the
// other, so a layout anchored to its edges and centre is never cut, at any
// window shape. A world-space canvas is a
// flat rectangle of its own size placed in the room by its object's
// Transform, `pixelsPerUnit` canvas pixels to a world unit.
//
// A canvas below another canvas is nested: it draws with its parent's list
// (unless it is world space), and disabling it hides its subtree and takes it
// out of raycasts. Root canvases draw in ascending `sortOrder`.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Reflection.h"

namespace eng {

enum class CanvasRenderMode { ScreenSpace, WorldSpace };
enum class CanvasMatchMode { MatchWidthOrHeight, Expand };

class RectTransform;

class Canvas : public Component {
public:
  ENG_TYPE(Canvas)

  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;
  int sortOrder = 0;                         ///< Root canvases draw low to high. [any]
  glm::vec2 referenceResolution{1080, 1920}; ///< Reference pixels the layout is authored in. [> 0]
  CanvasMatchMode screenMatchMode = CanvasMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.5f; ///< MatchWidthOrHeight: 0 keeps the reference width, 1 the height. [0..1]
  float pixelsPerUnit = 100;       ///< World-space canvases: canvas pixels per world unit. [> 0]

  bool isRoot() const;  // no enabled-or-not canvas above, or world space
  Canvas* rootCanvas(); // this or the topmost screen canvas above
  bool worldSpace() const { return renderMode == CanvasRenderMode::WorldSpace; }

  // Screen pixels per canvas pixel (screen space); 1 for world space.
  float scaleFactor() const;
  // The canvas's size in canvas pixels: the screen divided by the scale
  // factor, or the object's rectangle for world space.
  glm::vec2 canvasSize() const;
  // World-space canvases: canvas pixels (origin bottom-left) -> world units.
  glm::mat4 WorldMatrix() const;

  RectTransform* rectTransform() const;

  void OnEnable() override;
  void OnDisable() override;
};

} // namespace eng

ENG_ENUM_NAMES(eng::CanvasRenderMode,
               {{eng::CanvasRenderMode::ScreenSpace, "ScreenSpace"},
                {eng::CanvasRenderMode::WorldSpace, "WorldSpace"}});
ENG_ENUM_NAMES(eng::CanvasMatchMode,
               {{eng::CanvasMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
                {eng::CanvasMatchMode::Expand, "Expand"}});
