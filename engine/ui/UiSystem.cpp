/*
 * Keeps the UI's layouts current and its scrolling components moving once per frame, and turns the
 * canvases into draw lists. Components register raw pointers in per-kind lists, and a layout
 * change queues the topmost affected object in dirty_, where a flag on its RectTransform keeps it
 * from being queued twice. Step drains that queue, steps the registered scroll views, pagers and
 * lists, then drains it again, so CollectDraws should run after Step to see settled positions.
 * CollectDraws walks each root canvas with WalkCanvas and lets the enabled graphics of each node
 * append their items.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FixedTextMeasurer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PagingView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteInfo.h"
#include "engine/ui/UiRoles.h"
#include "engine/ui/UiWalk.h"

namespace eng {

ENG_REFLECT(SpriteInfo, DataAsset) { f("pivot", &SpriteInfo::pivot); }

namespace {

// A second registration of the same pointer changes nothing, so a component is stepped once per
// frame however often it registers. Remove likewise accepts a pointer that is not in the list.
template <class T> void Add(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T> void Remove(std::vector<T*>& list, T* item) { std::erase(list, item); }

// Goes by dynamic type, so asking for LayoutGroup also finds classes derived from it. Disabled
// components are passed over, and the first enabled match wins.
template <class T> T* Enabled(const SceneObject& o) {
  for (const auto& c : o.components())
    if (auto* t = dynamic_cast<T*>(c.get()); t && t->enabled()) return t;
  return nullptr;
}

bool HasGroup(const SceneObject& o) { return Enabled<LayoutGroup>(o) != nullptr; }
bool HasController(const SceneObject& o) { return HasGroup(o) || Enabled<ContentSizeFitter>(o) != nullptr; }

// The layout whose result depends on `o`: o's own when it controls a layout,
// and further up while each parent arranges its children.
SceneObject* LayoutRoot(SceneObject& o) {
  // With a text inside a row inside a column, both parents being layout groups, root moves from
  // the row to the column and stops where the next parent has no group. The climb looks at groups
  // and not at fitters. The result is null when neither the object nor its parent controls a
  // layout, and then there is nothing to rebuild.
  SceneObject* root = HasController(o) ? &o : nullptr;
  for (SceneObject* c = &o; c->parent() && HasGroup(*c->parent()); c = c->parent()) root = c->parent();
  return root;
}

// Sizes `o` to its content along `axis` when it fits its content.
void Fit(SceneObject& o, int axis) {
  auto* fitter = Enabled<ContentSizeFitter>(o);
  RectTransform* rt = fitter ? o.GetComponent<RectTransform>() : nullptr;
  // rt is null whenever fitter is, so the first test also guards the fitter calls after it.
  if (!rt || fitter->fitAlong(axis) == FitMode::Unconstrained) return;
  const LayoutSizes sizes = LayoutSizesOf(o, axis);
  rt->DriveSizeAlong(axis, fitter->fitAlong(axis) == FitMode::MinSize ? sizes.min : sizes.preferred);
}

// Content that fits itself, deepest first: a column that fits its children
// measures a nested one at the size it is about to take.
void FitFromBelow(SceneObject& o, int axis) {
  if (!o.activeSelf()) return;
  for (const auto& child : o.children()) FitFromBelow(*child, axis);
  Fit(o, axis);
}

// The order matters: content takes its fitted size first, then the object fits around it, then its
// group places the children using those sizes, and last each child repeats this for its own
// content. An inactive object, or one without a RectTransform, ends the descent for its whole
// subtree.
void SetLayout(SceneObject& o, int axis) {
  if (!o.activeSelf()) return;
  if (!o.GetComponent<RectTransform>()) return;
  for (const auto& child : o.children()) FitFromBelow(*child, axis);
  Fit(o, axis);
  if (auto* group = Enabled<LayoutGroup>(o)) group->Arrange(axis);
  for (const auto& child : o.children()) SetLayout(*child, axis);
}

template <class T> std::vector<T*> Snapshot(const std::vector<T*>& v) { return v; }

} // namespace

// The fixed measurer is installed at once, so measurer() has an object to return before a renderer
// supplies its own.
UiSystem::UiSystem(Engine& engine)
    : engine_(engine), input_(engine.Module<Input>()), measurer_(std::make_shared<FixedTextMeasurer>()) {
  EventSystem& events = engine_.Module<EventSystem>(); // fingers first, then pointers, then this
  (void)events;
  hook_ = engine_.AddHook(Phase::Late, [this] { Step(); });
  // The system built last becomes current_ and remembers the one before it, which its destructor
  // puts back.
  previous_ = current_;
  current_ = this;
  engine_.Module<Input>().SetObjectLocator([this](std::string_view path) -> std::optional<glm::vec2> {
    // For "Hud/Panel/Play", the root name is "Hud" and the rest, "Panel/Play", is looked up below
    // it. Without a slash the root itself is the answer. A root of the right name that lacks the
    // rest of the path does not end the search, as found is still null.
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    SceneObject* found = nullptr;
    engine_.scenes().ForEachObject(
        [&](SceneObject& o) {
          if (o.parent() || o.name != rootName) return true;
          found = slash == std::string_view::npos ? &o : o.Find(path.substr(slash + 1));
          return found == nullptr;
        },
        false);
    if (!found || !found->activeInHierarchy()) return std::nullopt;
    const RectTransform* rt = found->GetComponent<RectTransform>();
    if (!rt) return std::nullopt;
    return rt->ScreenCenter();
  });
}

UiSystem::~UiSystem() {
  engine_.RemoveHook(hook_);
  if (current_ == this) current_ = previous_;
}

UiSystem* UiSystem::Find() {
  Engine* e = Engine::TryCurrent();
  if (!e) return nullptr;
  // current_ may belong to another engine when several are alive, so it is used only if its engine
  // is the current one.
  if (current_ && &current_->engine_ == e) return current_; // the usual case, without a lookup
  return e->FindModule<UiSystem>();
}

UiSystem* UiSystem::Get() {
  if (UiSystem* found = Find()) return found;
  Engine* e = Engine::TryCurrent();
  return e && !e->quitting() ? &e->Module<UiSystem>() : nullptr;
}

glm::vec2 UiSystem::screenSize() const { return input_.screenSize(); }

void UiSystem::SetTextMeasurer(std::shared_ptr<TextMeasurer> measurer) {
  measurer_ = measurer ? std::move(measurer) : std::make_shared<FixedTextMeasurer>();
  // Goes up on every call, also when null restores the fixed metric, so comparing generations
  // shows that a measurer was set.
  ++measurerGeneration_;
  // Every measured size may have changed: rebuild every layout on the canvases.
  for (Canvas* c : canvases_)
    engine_.scenes().ForEachObject(
        [&](SceneObject& o) {
          // An object under a nested canvas is reached once for each canvas above it. The queued
          // flag in MarkLayoutDirty absorbs the repeats.
          if (o.IsChildOf(c->object()) || &o == &c->object())
            if (auto* rt = o.GetComponent<RectTransform>(); rt && HasController(o)) MarkLayoutDirty(*rt);
          return true;
        },
        false);
}

std::optional<glm::vec2> UiSystem::SpriteSize(const std::string& sprite) const {
  // An unset source is tested first because calling an empty std::function throws.
  if (!spriteSizes_ || sprite.empty()) return std::nullopt;
  return spriteSizes_(sprite);
}

std::optional<glm::vec2> UiSystem::SpritePivot(const std::string& sprite) const {
  if (sprite.empty()) return std::nullopt;
  const std::string info = sprite + ".json";
  if (!engine_.assets().Exists(info)) return std::nullopt;
  auto asset = engine_.assets().Load<SpriteInfo>(info);
  if (!asset) return std::nullopt;
  return asset->pivot;
}

// ---- Layout ---------------------------------------------------------------------

void UiSystem::MarkLayoutDirty(RectTransform& rt) {
  SceneObject* root = LayoutRoot(rt.object());
  if (!root) return;
  RectTransform* rootRect = root->GetComponent<RectTransform>();
  // The flag and the dirty_ entry go together: set here, cleared by RunLayout when it takes the
  // entry. A flag left set without an entry would keep this root from being queued again.
  if (!rootRect || rootRect->layoutQueued) return;
  rootRect->layoutQueued = true;
  dirty_.push_back(Ref<RectTransform>(rootRect));
}

// Works at once and leaves the queue alone, so a root that was already marked is rebuilt again by
// the next RunLayout.
void UiSystem::RebuildLayoutNow(RectTransform& rt) {
  SceneObject* root = LayoutRoot(rt.object());
  if (!root || !root->activeInHierarchy()) return;
  for (int axis = 0; axis < 2; ++axis) SetLayout(*root, axis);
  ++layoutRebuilds_;
}

void UiSystem::RunLayout() {
  // A rebuild never marks layouts dirty, so this settles at once; the bound
  // only guards against a component that re-marks on every rebuild.
  for (int pass = 0; pass < 4 && !dirty_.empty(); ++pass) {
    // Taking the queue away first lets marks made during the rebuild collect in dirty_ for the
    // next pass, without disturbing this loop. Whatever is left after the fourth pass waits for
    // the next call.
    auto roots = std::move(dirty_);
    dirty_.clear();
    for (auto& r : roots) {
      RectTransform* rt = r.Get();
      if (!rt) continue;
      rt->layoutQueued = false;
      // An inactive root leaves the queue without being rebuilt, so it needs a new mark to be laid
      // out later.
      if (!rt->object().activeInHierarchy()) continue;
      // The whole tree is finished along axis 0 before axis 1 starts, so sizes on the second axis
      // can depend on those of the first, as the height of wrapped text depends on its width.
      for (int axis = 0; axis < 2; ++axis) SetLayout(rt->object(), axis);
      ++layoutRebuilds_;
    }
  }
}

// ---- Frame ----------------------------------------------------------------------

void UiSystem::Step() {
  RunLayout();
  const float dt = Time::unscaledDeltaTime();
  for (RecyclingListView* l : lists_) l->UpdateContentSize();
  // Stepping can run code that registers or unregisters components, so the loop goes over a copy.
  // Each pointer is looked up in the live list before use, since one removed meanwhile may no
  // longer point to a living component. The two loops below follow the same rule.
  for (ScrollRect* s : Snapshot(scrollRects_))
    if (std::find(scrollRects_.begin(), scrollRects_.end(), s) != scrollRects_.end()) s->Step(dt);
  for (PagingView* p : Snapshot(pagers_))
    if (std::find(pagers_.begin(), pagers_.end(), p) != pagers_.end()) p->Step(dt);
  for (RecyclingListView* l : Snapshot(lists_))
    if (std::find(lists_.begin(), lists_.end(), l) != lists_.end()) l->Refresh();
  RunLayout();
}

std::vector<Canvas*> UiSystem::RootCanvases() const {
  std::vector<Canvas*> out;
  for (Canvas* c : canvases_)
    if (c->isRoot() && c->isActiveAndEnabled()) out.push_back(c);
  // A stable sort keeps canvases of equal order in registration order: orders 1, 0, 0 come out as
  // the second, the third, then the first.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  return out;
}

void UiSystem::CollectDraws(std::vector<UiCanvasDraw>& out) {
  const auto canvases = RootCanvases();
  out.resize(canvases.size()); // reuses the lists' storage from the last frame
  for (std::size_t i = 0; i < canvases.size(); ++i) {
    Canvas* c = canvases[i];
    UiCanvasDraw& draw = out[i];
    draw.items.clear();
    draw.worldSpace = c->worldSpace();
    draw.worldMatrix = draw.worldSpace ? c->WorldMatrix() : glm::mat4(1.0f);
    draw.sortOrder = c->sortOrder;
    draw.referenceSize = c->canvasSize();
    const float height = draw.referenceSize.y;
    WalkCanvas(*c, [&](const UiNode& n) {
      // Leaves out this node alone. The walk still reaches its children, which can be visible
      // again through a group that ignores its parent groups.
      if (n.alpha <= 0) return;
      const auto& comps = n.object->components();
      // A mask that hides its graphic suppresses every graphic on its object, while the children
      // are still walked and clipped.
      for (const auto& comp : comps)
        if ((UiRolesOf(*comp) & kUiShowMask) && comp->enabled() &&
            !static_cast<const Mask*>(comp.get())->showMaskGraphic)
          return;
      // The lengths of the matrix's first two columns give the scale without the rotation: a
      // column (0, 2) is a quarter turn at scale 2.
      const glm::vec2 scale(glm::length(glm::vec2(n.matrix[0])), glm::length(glm::vec2(n.matrix[1])));
      for (const auto& comp : comps) {
        // The cached role says what the component is, not whether it is on, so enabled() is asked
        // every time. The role also makes the static_cast below valid.
        if (!(UiRolesOf(*comp) & kUiGraphic) || !comp->enabled()) continue;
        static_cast<const Graphic*>(comp.get())->AppendDraws(PlaceNode(n, height), scale, draw.items);
      }
    });
  }
}

void CollectUiDraws(std::vector<UiCanvasDraw>& out) { Engine::Current().Module<UiSystem>().CollectDraws(out); }

// ---- Registry -------------------------------------------------------------------

void UiSystem::Register(Canvas* c) { Add(canvases_, c); }
void UiSystem::Unregister(Canvas* c) { Remove(canvases_, c); }
void UiSystem::Register(ScrollRect* s) { Add(scrollRects_, s); }
void UiSystem::Unregister(ScrollRect* s) { Remove(scrollRects_, s); }
void UiSystem::Register(PagingView* p) { Add(pagers_, p); }
void UiSystem::Unregister(PagingView* p) { Remove(pagers_, p); }
void UiSystem::Register(RecyclingListView* l) { Add(lists_, l); }
void UiSystem::Unregister(RecyclingListView* l) { Remove(lists_, l); }

} // namespace eng
