/*
 * Raycasts fingers against the canvases and turns their movement into pointer events for scene
 * objects. Update runs in the input phase and takes each finger through Down, Move and Up, which
 * share one Press record per finger in presses_. Down fixes the press and drag targets for the
 * whole gesture, so later events go to those objects even when the finger has left them. Targets
 * and the focused text field are held as Ref and fetched again for each event, since handlers may
 * destroy them.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/ScreenToWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiRoles.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiWalk.h"

namespace eng {

// One matching bit is enough, so the nearest object wins even if it takes only some of `events`.
// An object without an active handler for them is passed over and its parent is tried.
SceneObject* FindHandlerObject(SceneObject* from, std::uint32_t events) {
  for (SceneObject* o = from; o; o = o->parent())
    for (const auto& c : o->components())
      if (auto* h = dynamic_cast<PointerHandler*>(c.get());
          h && c->isActiveAndEnabled() && (h->pointerEvents() & events))
        return o;
  return nullptr;
}

void SendPointer(SceneObject* object, std::uint32_t event, void (PointerHandler::*method)(const PointerEvent&),
                 const PointerEvent& e) {
  if (!object) return;
  // Handlers may add or remove components: collect first, call the living.
  std::vector<Ref<Component>> targets;
  for (const auto& c : object->components())
    if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->isActiveAndEnabled() && (h->pointerEvents() & event))
      targets.emplace_back(c.get());
  // Checked again here because an earlier handler in this loop may have destroyed or disabled a
  // later one.
  for (auto& t : targets)
    if (Component* c = t.Get(); c && c->isActiveAndEnabled()) (dynamic_cast<PointerHandler*>(c)->*method)(e);
}

EventSystem::EventSystem(Engine& engine) : engine_(engine), input_(engine.Module<Input>()) {
  hook_ = engine_.AddHook(Phase::Input, [this] { Update(); });
  input_.SetUiProbe([this](glm::vec2 screen) { return IsOverUi(screen); });
}

// The hook and the probe both capture `this`, so they must go before the object does. Input may
// already have been removed from the engine, in which case input_ must not be touched.
EventSystem::~EventSystem() {
  engine_.RemoveHook(hook_);
  if (engine_.FindModule<Input>()) input_.SetUiProbe(nullptr);
}

EventSystem* EventSystem::Find() {
  Engine* e = Engine::TryCurrent();
  return e ? e->FindModule<EventSystem>() : nullptr;
}

namespace {

void CollectHits(Canvas& canvas, glm::vec2 point, std::vector<UiHit>& out) {
  const float height = canvas.canvasSize().y;
  // Gathered apart from `out` so that the reversal covers this canvas alone and the hits of
  // canvases already collected stay in front.
  std::vector<UiHit> hits;
  WalkCanvas(canvas, [&](const UiNode& n) {
    if (!n.blocksRaycasts || n.alpha <= 0) return;
    for (const auto& c : n.object->components()) {
      auto* g = dynamic_cast<Graphic*>(c.get());
      if (g && g->enabled() && g->raycastTarget && NodeContains(n, point, height)) hits.push_back({g, &canvas, point});
    }
  });
  out.insert(out.end(), hits.rbegin(), hits.rend()); // last drawn is on top
}

// Where the ray meets a world-space canvas's plane: canvas point and distance.
std::optional<std::pair<glm::vec2, float>> OnCanvasPlane(const Canvas& canvas, const Ray& ray) {
  const glm::mat4 toCanvas = glm::inverse(canvas.WorldMatrix());
  // The canvas lies at z = 0 in its own space. The origin has w = 1 to take the translation and
  // the direction w = 0 to leave it out. From z = 500 with a z direction of -100, the ray meets
  // the plane at t = 5.
  const glm::vec3 o(toCanvas * glm::vec4(ray.origin, 1)), d(toCanvas * glm::vec4(ray.direction, 0));
  if (std::abs(d.z) < 1e-9f) return std::nullopt;
  const float t = -o.z / d.z;
  // Drops planes behind the origin, and the negated form also drops a NaN from a matrix that has
  // no inverse.
  if (!(t >= 0)) return std::nullopt;
  const glm::vec2 p = glm::vec2(o + d * t);
  // Measured in world space, so canvases with different pixelsPerUnit can be compared by distance.
  const glm::vec3 world(canvas.WorldMatrix() * glm::vec4(p, 0, 1));
  return std::make_pair(p, glm::distance(world, ray.origin));
}

} // namespace

std::vector<UiHit> EventSystem::RaycastAll(glm::vec2 screen) const {
  std::vector<UiHit> out;
  UiSystem* ui = UiSystem::Find();
  if (!ui) return out;
  const auto canvases = ui->RootCanvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
    if (!(*it)->worldSpace()) CollectHits(**it, screen / (*it)->scaleFactor(), out);
  if (!worldViewProjection_) return out;
  const Ray ray = ScreenToWorld::ScreenRay(screen, input_.screenSize(), *worldViewProjection_);
  std::vector<std::pair<float, std::vector<UiHit>>> world;
  for (Canvas* c : canvases) {
    if (!c->worldSpace()) continue;
    if (auto hit = OnCanvasPlane(*c, ray)) {
      std::vector<UiHit> hits;
      CollectHits(*c, hit->first, hits);
      if (!hits.empty()) world.emplace_back(hit->second, std::move(hits));
    }
  }
  // Sorts whole canvases by distance, which keeps each one's own topmost-first order intact.
  std::stable_sort(world.begin(), world.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [distance, hits] : world) out.insert(out.end(), hits.begin(), hits.end());
  return out;
}

std::optional<UiHit> EventSystem::Raycast(glm::vec2 screen) const {
  auto hits = RaycastAll(screen);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

bool EventSystem::IsPointerOverUi(int fingerId) const {
  for (const Finger& f : input_.fingers())
    if ((fingerId < 0 || f.id == fingerId) && IsOverUi(f.screenPosition)) return true;
  return false;
}

SceneObject* EventSystem::HitObject(glm::vec2 screen) const {
  auto hit = Raycast(screen);
  return hit ? &hit->graphic->object() : nullptr;
}

SceneObject* EventSystem::pressedObject(int fingerId) const {
  auto it = presses_.find(fingerId);
  return it == presses_.end() ? nullptr : it->second.pressTarget.Get();
}

bool EventSystem::isDragging(int fingerId) const {
  auto it = presses_.find(fingerId);
  return it != presses_.end() && it->second.dragging;
}

PointerEvent EventSystem::EventFor(const Finger& f, const Press* p) const {
  PointerEvent e;
  e.fingerId = f.id;
  e.screenPosition = f.screenPosition;
  e.screenDelta = f.screenDelta();
  e.pressScreenPosition = f.startScreenPosition;
  // The object first hit, which may be a child of the one whose handler receives the event.
  e.target = p ? p->firstHit.Get() : nullptr;
  return e;
}

void EventSystem::Update() {
  for (const Finger& f : input_.fingers()) {
    if (f.down) Down(f);
    auto it = presses_.find(f.id);
    if (it == presses_.end()) continue;
    // Also runs in the frame of the lift, so a last jump past the drag threshold still cancels the
    // click. The frame of the press skips it.
    if (!f.down) Move(f, it->second);
    if (f.up) {
      // Copied and erased before Up, so handlers called from there already see the finger as
      // released through pressedObject and isDragging.
      Press p = it->second;
      presses_.erase(it);
      Up(f, p);
    }
  }
  if (input_.wheelScroll() != 0 && input_.pointerPosition()) Wheel(*input_.pointerPosition(), input_.wheelScroll());
  // Fingers the input dropped without an up (a new engine frame after a reset).
  std::erase_if(presses_, [&](const auto& kv) { return input_.GetFinger(kv.first) == nullptr; });
}

void EventSystem::Wheel(glm::vec2 screen, float steps) {
  // Returns at the first active scroll view, so nested ones do not scroll together.
  for (SceneObject* o = HitObject(screen); o; o = o->parent())
    if (auto* s = UiFind<ScrollRect, kUiScroll>(*o); s && s->isActiveAndEnabled()) return s->Scroll(steps);
}

void EventSystem::Down(const Finger& f) {
  Press p;
  SceneObject* hit = HitObject(f.screenPosition);
  p.firstHit = hit;
  p.pressTarget = FindHandlerObject(hit, PointerHandler::kDown | PointerHandler::kUp | PointerHandler::kClick);
  // Looked up separately from the press target: a button inside a draggable parent gets the press
  // while the parent gets the drag.
  p.dragTarget = FindHandlerObject(hit, PointerHandler::kDrag);
  if (InputField* field = focused_.Get(); field && (!p.pressTarget || p.pressTarget.Get() != &field->object()))
    Focus(nullptr); // a touch elsewhere ends editing
  // Stored before the event goes out, so a handler asking for pressedObject finds this press.
  presses_[f.id] = p;
  SendPointer(p.pressTarget.Get(), PointerHandler::kDown, &PointerHandler::OnPointerDown, EventFor(f, &p));
}

void EventSystem::Move(const Finger& f, Press& p) {
  SceneObject* drag = p.dragTarget.Get();
  // With no drag target the finger may travel any distance and still click, if it lifts over the
  // pressed object.
  if (!drag) return;
  // Scales the threshold by the shorter screen side: at 540 x 960 the factor is 0.5, so the
  // default of 10 becomes 5 pixels.
  const float scale = std::min(input_.screenSize().x, input_.screenSize().y) / 1080.0f;
  if (!p.dragging && glm::distance(f.screenPosition, f.startScreenPosition) > dragThreshold * scale) {
    p.dragging = true;
    // Not set back during the press, so returning to the starting point does not restore the
    // click.
    p.eligibleForClick = false;
    SendPointer(drag, PointerHandler::kDrag, &PointerHandler::OnBeginDrag, EventFor(f, &p));
  }
  if (p.dragging && f.screenDelta() != glm::vec2(0))
    SendPointer(drag, PointerHandler::kDrag, &PointerHandler::OnDrag, EventFor(f, &p));
}

void EventSystem::Up(const Finger& f, Press& p) {
  const PointerEvent e = EventFor(f, &p);
  SceneObject* press = p.pressTarget.Get();
  SendPointer(press, PointerHandler::kUp, &PointerHandler::OnPointerUp, e);
  // The release point is raycast afresh and must lead to the pressed object. If that object takes
  // kDown but not kClick, the search goes on to a parent, the two differ and no click is sent.
  if (press && p.eligibleForClick && FindHandlerObject(HitObject(f.screenPosition), PointerHandler::kClick) == press)
    SendPointer(press, PointerHandler::kClick, &PointerHandler::OnPointerClick, e);
  if (p.dragging) SendPointer(p.dragTarget.Get(), PointerHandler::kDrag, &PointerHandler::OnEndDrag, e);
}

// ---- Text entry -----------------------------------------------------------------

InputField* EventSystem::focusedField() const { return focused_.Get(); }

void EventSystem::Focus(InputField* field) {
  InputField* old = focused_.Get();
  if (old == field) return;
  // Changed before EndEdit, so code run from there sees the new focus, and a nested Focus call
  // with the same field returns at once.
  focused_ = field;
  if (old) old->EndEdit();
}

void EventSystem::FeedText(std::string_view utf8) {
  // Without a focused field, or once it has been destroyed, the text is dropped.
  if (InputField* f = focused_.Get()) f->Type(utf8);
}
void EventSystem::FeedBackspace() {
  if (InputField* f = focused_.Get()) f->Backspace();
}
void EventSystem::FeedSubmit() { Focus(nullptr); }

} // namespace eng
