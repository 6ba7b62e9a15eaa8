/*
 * Drives a panel's appear and disappear as two routines that call virtual hooks and callbacks in a
 * fixed order. Creation caches the panel's own components and collects the nested panels and
 * extensions; each transition passes its delay and duration on to them, then polls their flags
 * until none is still busy. The flags are separate for each direction, so an appear does not wait
 * for parts that are only disappearing. Starting and being destroyed add the panel to PanelService
 * and remove it.
 */
#include "game/ui/BasePanel.h"

#include <algorithm>

#include "engine/core/StdCompat.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Pelno.h"
#include "game/ui/IPanelExtension.h"
#include "game/ui/PanelService.h"

namespace game {

ENG_REFLECT(BasePanel, eng::Component) { f("centerOnCamera", &BasePanel::centerOnCamera); }

// ---- life ------------------------------------------------------------------

void BasePanel::OnCreate() { RunInitialization(); }

void BasePanel::RunInitialization() {
  canvas_ = GetComponent<eng::Canvas>();
  canvasGroup_ = GetComponent<eng::CanvasGroup>();
  rectTransform_ = GetComponent<eng::RectTransform>();
  // The search also returns components on this object, so they are skipped here; otherwise the
  // panel would list itself and wait for its own flag. Extensions on the same object are wanted,
  // so the next search has no such test.
  for (auto* c : object().GetComponentsInChildren<eng::Component>(true))
    if (&c->object() != &object() && dynamic_cast<IPanel*>(c)) panels_.emplace_back(c);
  std::vector<IPanelExtension*> found;
  for (auto* c : object().GetComponentsInChildren<eng::Component>(true))
    if (auto* e = dynamic_cast<IPanelExtension*>(c)) found.push_back(e);
  SetExtensions(found);
  for (auto* e : found) e->Initialize();
  if (centerOnCamera && rectTransform_) rectTransform_->SetAnchoredPosition({0, 0});
  // Runs last, so an override can already use the cached components, the nested panels and the
  // initialised extensions.
  Initialize();
  isInitialized = true;
}

void BasePanel::OnStart() {
  if (auto* service = Pelno::FindService<PanelService>()) service->Add(this);
}

void BasePanel::OnDestroy() {
  // At shutdown the singleton may be gone before this panel, so its existence is checked before a
  // service is asked for.
  if (!SingletonComponent<Pelno>::HasInstance()) return;
  if (auto* service = Pelno::TryGetService<PanelService>()) service->Remove(this);
}

void BasePanel::OnDisable() {
  OnAppearStarted = nullptr;
  OnAppearCompleted = nullptr;
  OnDisappearStarted = nullptr;
  OnDisappearCompleted = nullptr;
}

// ---- parts -----------------------------------------------------------------

std::vector<IPanel*> BasePanel::Panels() const {
  // A destroyed panel leaves an empty reference, which the cast turns into null and the test
  // drops. The result is a fresh list, so a loop over it is not upset by changes to the stored
  // one.
  std::vector<IPanel*> live;
  for (const auto& ref : panels_)
    if (auto* p = dynamic_cast<IPanel*>(ref.Get())) live.push_back(p);
  return live;
}

std::vector<IPanelExtension*> BasePanel::Extensions() const {
  std::vector<IPanelExtension*> live;
  for (const auto& ref : extensions_)
    if (auto* e = dynamic_cast<IPanelExtension*>(ref.Get())) live.push_back(e);
  return live;
}

// Replaces the whole list and skips nulls. Extensions are not initialised here; RunInitialization
// does that itself after this call.
void BasePanel::SetExtensions(const std::vector<IPanelExtension*>& extensions) {
  extensions_.clear();
  for (auto* e : extensions)
    if (e) extensions_.emplace_back(&e->ExtensionComponent());
}

// The list is rebuilt at each poll, so an extension destroyed during a transition stops holding it
// up. With no extensions the answer is false and the wait ends.
bool BasePanel::AnyExtension(bool appearing) const {
  return std::ranges::any_of(
      Extensions(), [appearing](IPanelExtension* e) { return appearing ? e->IsAppearing() : e->IsDisappearing(); });
}

bool BasePanel::AnyNestedPanel(bool appearing) const {
  return std::ranges::any_of(Panels(),
                             [appearing](IPanel* p) { return appearing ? p->IsAppearing() : p->IsDisappearing(); });
}

// ---- switches --------------------------------------------------------------

void BasePanel::SetActive(bool active) { object().SetActive(active); }

void BasePanel::SetCanvasState(bool enabled) {
  if (canvas_) canvas_->SetEnabled(enabled);
}

void BasePanel::SetInteractible(bool interactable) {
  if (canvasGroup_) canvasGroup_->interactable = interactable;
}

void BasePanel::SetBlocksRaycasts(bool blocks) {
  if (canvasGroup_) canvasGroup_->blocksRaycasts = blocks;
}

// ---- transitions -------------------------------------------------------------

void BasePanel::Fire(Callback& callback) {
  if (callback) {
    Callback copy = callback; // the callback may assign a new one to its own slot
    copy();
  }
}

void BasePanel::Appear(Seconds delay, Seconds duration) {
  if (isAppearing) return;
  StartRoutine(CRAppear(delay, duration));
}

void BasePanel::Disappear(Seconds delay, Seconds duration) {
  if (isDisappearing) return;
  StartRoutine(CRDisappear(delay, duration));
}

eng::Routine BasePanel::CRAppearProgress() { co_await eng::NextFrame(); }
eng::Routine BasePanel::CRDisappearProgress() { co_await eng::NextFrame(); }

eng::Routine BasePanel::CRAppear(Seconds delay, Seconds duration) {
  SetCanvasState(true);
  PreAppear();
  Fire(OnPreAppear);
  // Raised only after PreAppear and OnPreAppear, which therefore still see IsAppearing as false.
  isAppearing = true;
  for (IPanel* p : Panels()) p->Appear(delay, duration);
  for (IPanelExtension* e : Extensions()) e->Appear(delay, duration);
  co_await eng::NextFrame();
  AppearStarted();
  Fire(OnAppearStarted);
  co_await CRAppearProgress();
  // An extension must have raised its flag by now, or the panel will not wait for it. The earlier
  // request and the frames since then give it time to do so.
  co_await eng::WaitWhile([this] { return AnyExtension(true); });
  co_await eng::WaitWhile([this] { return AnyNestedPanel(true); });
  AppearCompleted();
  Fire(OnAppearCompleted);
  SetBlocksRaycasts(true);
  // Cleared before OnPostAppear fires, so a handler stored from that callback is kept for the next
  // appear, while one stored during OnAppearCompleted is dropped.
  OnAppearStarted = nullptr;
  OnAppearCompleted = nullptr;
  isVisible = true;
  isAppearing = false;
  Fire(OnPostAppear);
  PostAppear();
}

eng::Routine BasePanel::CRDisappear(Seconds delay, Seconds duration) {
  PreDisappear();
  Fire(OnPreDisappear);
  isDisappearing = true;
  for (IPanel* p : Panels()) p->Disappear(delay, duration);
  for (IPanelExtension* e : Extensions()) e->Disappear(delay, duration);
  SetBlocksRaycasts(false);
  co_await eng::NextFrame();
  DisappearStarted();
  Fire(OnDisappearStarted);
  co_await CRDisappearProgress();
  co_await eng::WaitWhile([this] { return AnyExtension(false); });
  co_await eng::WaitWhile([this] { return AnyNestedPanel(false); });
  DisappearCompleted();
  Fire(OnDisappearCompleted);
  OnDisappearStarted = nullptr;
  OnDisappearCompleted = nullptr;
  // Both flags are settled before OnPostDisappear and PostDisappear, so those handlers see the
  // panel as hidden and idle.
  isDisappearing = false;
  isVisible = false;
  Fire(OnPostDisappear);
  PostDisappear();
  // This still uses the panel after PostDisappear, so an override that gives the object away has
  // to put that off until the routine has ended.
  SetCanvasState(false);
}

} // namespace game
