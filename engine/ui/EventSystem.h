#pragma once
// Routes fingers to UI objects (`Engine::Current().Module<EventSystem>()`).
//
// Each frame at eng::Phase::Input, after the fingers update, it raycasts
// every finger that went down, moved or lifted and sends press, release,
// click and drag events as PointerHandler describes. A raycast hits the
// topmost raycast target under the point: canvases by descending sort order
// (screen-space canvases over world-space ones, world-space ones nearest
// first), within a canvas the last drawn first. Targets under a canvas group
// that blocks no raycasts or has an effective alpha of 0, under a disabled
// canvas, or clipped away by a mask, are never hit.
//
// The mouse wheel scrolls the nearest scroll view under the mouse pointer
// (Input::FeedPointer). World-space canvases are hit only once a camera's
// view-projection is given (SetWorldCamera), since cameras belong to another
// module.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Object.h"
#include "engine/ui/PointerHandler.h"

namespace eng {

class Engine;
class Input;
class Canvas;
class Graphic;
class InputField;
class SceneObject;
struct Finger;

struct UiHit {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;    // the root canvas
  glm::vec2 canvasPoint{0, 0}; // where, in canvas pixels (y up)
};

class EventSystem {
public:
  explicit EventSystem(Engine& engine);
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  static EventSystem* Find();

  // Topmost first.
  std::vector<UiHit> RaycastAll(glm::vec2 screen) const;
  std::optional<UiHit> Raycast(glm::vec2 screen) const;
  bool IsOverUi(glm::vec2 screen) const { return Raycast(screen).has_value(); }
  // Whether the finger (any finger for -1) is over a UI raycast target now.
  bool IsPointerOverUi(int fingerId = -1) const;

  void SetWorldCamera(const glm::mat4& viewProjection) { worldViewProjection_ = viewProjection; }
  void ClearWorldCamera() { worldViewProjection_.reset(); }
  const std::optional<glm::mat4>& worldCamera() const { return worldViewProjection_; }

  // The object a finger pressed, while it is down; null otherwise.
  SceneObject* pressedObject(int fingerId) const;
  bool isDragging(int fingerId) const;

  // ---- Text entry (platform side) ----
  InputField* focusedField() const;
  void Focus(InputField* field); // null ends editing
  void FeedText(std::string_view utf8);
  void FeedBackspace();
  void FeedSubmit();

  float dragThreshold = 10; ///< Travel that starts a drag, screen pixels at 1080 wide. [>= 0]

  void Update(); // the Input-phase step; public for tests

private:
  struct Press {
    Ref<SceneObject> pressTarget;
    Ref<SceneObject> dragTarget;
    Ref<SceneObject> firstHit;
    bool dragging = false;
    bool eligibleForClick = true;
  };
  void Down(const Finger& f);
  void Move(const Finger& f, Press& p);
  void Up(const Finger& f, Press& p);
  void Wheel(glm::vec2 screen, float steps);
  PointerEvent EventFor(const Finger& f, const Press* p) const;
  SceneObject* HitObject(glm::vec2 screen) const;

  Engine& engine_;
  Input& input_;
  int hook_ = 0;
  std::map<int, Press> presses_;
  std::optional<glm::mat4> worldViewProjection_;
  Ref<InputField> focused_;
};

// The nearest object at or above `from` with a handler for any of `events`.
SceneObject* FindHandlerObject(SceneObject* from, std::uint32_t events);
// Sends to every handler on `object` that takes `event`.
void SendPointer(SceneObject* object, std::uint32_t event, void (PointerHandler::*method)(const PointerEvent&),
                 const PointerEvent& e);

} // namespace eng
