/*
 * Builds one canvas in the persistent scene at construction and from then on only switches its
 * parts on and off and swaps its buttons. The list in entries_ and the buttons on screen are two
 * views of the same page, and ShowPage replaces both together. A click carries just a label: Press
 * looks it up in entries_, runs that entry's action and puts the returned words at the foot of the
 * panel. Independently of that, a hook in the Late phase calls Step, which reads F1 and takes down
 * a notice whose time is up.
 */
#include "app/core/DeveloperPanel.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameService.h"
#include "game/core/Pelno.h"
#include "game/levels/LevelService.h"
#include "game/stream/LSService.h"

namespace app {
namespace {

constexpr int kSortOrder = 32000;    // above every pop-up
constexpr double kNoticeSeconds = 4; // real seconds a notice stays
constexpr float kWidth = 1080, kButtonHeight = 84, kGap = 12, kTop = 120;
const eng::Color kPanelColor{0.05f, 0.06f, 0.08f, 0.88f};
const eng::Color kButtonColor{0.22f, 0.25f, 0.32f, 1};
const eng::Color kTextColor{1, 1, 1, 1};

// A child whose rectangle hangs from the parent's top-left corner.
eng::RectTransform* Place(eng::SceneObject& parent, const char* name, glm::vec2 topLeft, glm::vec2 size) {
  eng::SceneObject* o = parent.CreateChild(name);
  auto* rt = o->AddComponent<eng::RectTransform>();
  // Both anchors sit on the parent's top-left corner, and UI y grows upwards, so the distance down
  // is negated: topLeft {40, 120} becomes the position (40, -120).
  rt->SetAnchors({0, 1}, {0, 1});
  rt->SetPivot({0, 1});
  rt->SetAnchoredPosition({topLeft.x, -topLeft.y});
  rt->SetSizeDelta(size);
  return rt;
}

// A child that fills its parent.
eng::RectTransform* Fill(eng::SceneObject& parent, const char* name) {
  eng::SceneObject* o = parent.CreateChild(name);
  auto* rt = o->AddComponent<eng::RectTransform>();
  // Anchors on opposite corners make the size delta a difference from the parent's size, so zero
  // means exactly as large as the parent.
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetSizeDelta({0, 0});
  return rt;
}

eng::Text* Label(eng::SceneObject& parent, const std::string& text, float size, eng::UiTextAlign align) {
  auto* t = Fill(parent, "Label")->object().AddComponent<eng::Text>();
  t->SetText(text);
  t->SetFontSize(size);
  t->alignment = align;
  t->color = kTextColor;
  return t;
}

// Points into the stream service's own data, or is null when there is no such service. Callers ask
// again at each press instead of keeping the pointer.
game::LiveStreamData* StreamNumbers() {
  auto* stream = game::Pelno::FindService<game::LSService>();
  return stream ? &stream->GetLiveStreamData() : nullptr;
}

} // namespace

DeveloperPanel::DeveloperPanel(eng::Engine& engine, bool withOptions)
    : engine_(engine), options_(engine), withOptions_(withOptions) {
  // Build comes before the hook, so that Step finds its objects from its first call.
  Build();
  hook_ = engine_.AddHook(eng::Phase::Late, [this] { Step(); });
}

DeveloperPanel::~DeveloperPanel() {
  // The hook's callback holds this panel's address, so it must be gone before the panel is. The
  // panel and the notice strip both hang under root_.
  engine_.RemoveHook(hook_);
  if (root_) engine_.DestroyImmediate(root_.Get());
}

void DeveloperPanel::Build() {
  eng::SceneObject* root = engine_.scenes().persistentScene().CreateObject("DeveloperPanel");
  root->AddComponent<eng::RectTransform>();
  root->AddComponent<eng::Canvas>()->sortOrder = kSortOrder;
  root_ = root;

  auto* panel = Fill(*root, "Panel");
  // The panel covers the upper 72% of the canvas and leaves the lowest 28% of the game in view.
  panel->SetAnchors({0, 0.28f}, {1, 1});
  panel->object().AddComponent<eng::Image>()->color = kPanelColor;
  panel_ = &panel->object();
  Label(Place(panel->object(), "Title", {0, 20}, {kWidth, 80})->object(), "Developer options (F1 closes)", 44,
        eng::UiTextAlign::Center);
  buttons_ = &Fill(panel->object(), "Buttons")->object();
  auto* message = Place(panel->object(), "Message", {40, 0}, {kWidth - 80, 150});
  // Replaces the top-left placement that Place gave: anchor and pivot move to the bottom-left
  // corner, so the message stands 40 from the left and 20 above the panel's lower edge.
  message->SetAnchors({0, 0}, {0, 0});
  message->SetPivot({0, 0});
  message->SetAnchoredPosition({40, 20});
  messageText_ = Label(message->object(), "", 32, eng::UiTextAlign::Left);
  panel_->SetActive(false);

  // A child of the root and not of the panel, so a notice can show while the panel is closed. The
  // anchors stretch it across the canvas, and Place's top-left pivot keeps it hanging from the top
  // edge.
  auto* strip = Place(*root, "Notice", {0, 0}, {kWidth, 150});
  strip->SetAnchors({0, 1}, {1, 1});
  strip->SetSizeDelta({0, 150});
  strip->object().AddComponent<eng::Image>()->color = kPanelColor;
  noticeText_ = Label(strip->object(), "", 32, eng::UiTextAlign::Center);
  noticeStrip_ = &strip->object();
  noticeStrip_->SetActive(false);
}

void DeveloperPanel::Toggle() {
  open_ = !open_;
  // Each opening starts on the options page, even when the panel was closed on the list of events.
  // Closing leaves entries_ filled, which is why Press also tests open_.
  if (open_) ShowPage(OptionsPage());
  panel_->SetActive(open_);
}

void DeveloperPanel::ShowPage(std::vector<Entry> entries) {
  entries_ = std::move(entries);
  // The old buttons go at the end of the frame: the one pressed may be raising its click now.
  for (const auto& child : buttons_->children()) {
    // Hidden at once, because the old buttons would otherwise be drawn with the new ones until
    // they are destroyed.
    child->SetActive(false);
    engine_.Destroy(child.get());
  }
  // Up to 16 entries go in two columns of (1080 - 3 * 12) / 2 = 522 each, more in three of (1080 -
  // 4 * 12) / 3 = 344. With three columns, entry 4 lands in column 1 of row 1, at x = 12 + 356 =
  // 368 and y = 120 + 96 = 216.
  const int columns = entries_.size() > 16 ? 3 : 2;
  const float width = (kWidth - kGap * static_cast<float>(columns + 1)) / static_cast<float>(columns);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const float x = kGap + static_cast<float>(i % columns) * (width + kGap);
    const float y = kTop + static_cast<float>(i / columns) * (kButtonHeight + kGap);
    auto* rt = Place(*buttons_, entries_[i].label.c_str(), {x, y}, {width, kButtonHeight});
    auto* image = rt->object().AddComponent<eng::Image>();
    image->color = kButtonColor;
    auto* button = rt->object().AddComponent<eng::Button>();
    button->targetGraphic = image;
    // The label is copied into the callback, since entries_ may be replaced while this button
    // still exists. Labels therefore act as keys within a page: of two equal ones, the first
    // answers.
    button->OnClick.Subscribe([this, label = entries_[i].label] { Press(label); });
    Label(rt->object(), entries_[i].label, columns == 3 ? 28 : 34, eng::UiTextAlign::Center);
  }
}

std::vector<std::string> DeveloperPanel::Labels() const {
  std::vector<std::string> labels;
  for (const auto& e : entries_) labels.push_back(e.label);
  return labels;
}

// True means that an action ran, not that the option could act; message() tells that. A closed
// panel or an unknown label gives false and leaves the message as it was.
bool DeveloperPanel::Press(const std::string& label) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.label == label; });
  if (!open_ || it == entries_.end()) return false;
  auto action = it->action; // the action may replace the page, and with it this entry
  Say(action());
  return true;
}

void DeveloperPanel::Say(std::string message) {
  message_ = std::move(message);
  if (messageText_) messageText_->SetText(message_);
}

void DeveloperPanel::ShowNotice(const std::string& text) {
  notice_ = text;
  noticeText_->SetText(text);
  noticeStrip_->SetActive(true);
  // Unscaled time keeps the four seconds real at whatever time scale the options have set. A new
  // notice replaces the one showing and starts the time afresh.
  noticeUntil_ = eng::Time::unscaledTime() + kNoticeSeconds;
}

bool DeveloperPanel::NoticeShown() const { return noticeStrip_ && noticeStrip_->activeSelf(); }

void DeveloperPanel::Step() {
  // withOptions_ holds back the key only; the notice below runs out either way.
  if (withOptions_ && engine_.Module<eng::Input>().KeyPressed("F1")) Toggle();
  if (noticeStrip_ && noticeStrip_->activeSelf() && eng::Time::unscaledTime() >= noticeUntil_)
    noticeStrip_->SetActive(false);
}

std::vector<DeveloperPanel::Entry> DeveloperPanel::OptionsPage() {
  // Changes one number and passes the others through with neutral arguments (0, 0 and 1). The two
  // fractions stay in 0..1, so 0.95 + 0.1 gives 1. Watchers never go below 1, because from 0 the
  // x2 button could not raise them again.
  auto stream = [this](float happiness, float pleasure, double watchers) {
    auto* data = StreamNumbers();
    if (!data) return std::string("No live stream");
    return options_.SetStreamNumbers(std::clamp(data->happinessValue() + happiness, 0.f, 1.f),
                                     std::clamp(data->watcherPleasure() + pleasure, 0.f, 1.f),
                                     std::max(1.0, data->watcherCount() * watchers));
  };
  // The range is left to SetStoryIndex: at story 0, a step of -1 hands it -1.
  auto storyIndex = [this](int step) {
    auto* levels = game::Pelno::FindService<game::LevelService>();
    return levels ? options_.SetStoryIndex(levels->CurrentStoryIndex() + step) : std::string("No level service");
  };
  auto nextState = [this] {
    auto* game = game::Pelno::FindService<game::GameService>();
    if (!game) return std::string("No game service");
    // Takes ObjectUpgrade as the last state, after which the remainder leads back to the state
    // with value 0. A state added behind it needs this constant changed, or the cycle never
    // reaches it.
    constexpr int kStates = static_cast<int>(game::GameState::ObjectUpgrade) + 1;
    return options_.SetGameState(
        static_cast<game::GameState>((static_cast<int>(game->CurrentGameState()) + 1) % kStates));
  };
  auto scaleTime = [this](float factor) {
    // The limits keep repeated presses within 1/16 to 16. The lower one also leads out of a
    // stopped game: from a scale of 0, either button gives 1/16.
    return options_.SetTimeScale(std::clamp(eng::Time::timeScale() * factor, 1.f / 16, 16.f));
  };
  return {
      {"Win the story", [this] { return options_.WinStory(); }},
      {"Fail the story", [this] { return options_.FailStory(); }},
      {"Skip the story", [this] { return options_.SkipStory(); }},
      {"Jump to event...",
       [this] {
         auto page = EventsPage();
         // The page has its Back button even with no story, so a size of 1 means that there are no
         // events to offer.
         if (page.size() <= 1) return std::string("No story to jump in");
         ShowPage(std::move(page));
         return std::string("Choose the event to jump to");
       }},
      {"Next game state", nextState},
      {"Time scale x0.5", [scaleTime] { return scaleTime(0.5f); }},
      {"Time scale x2", [scaleTime] { return scaleTime(2); }},
      {"Time scale 1", [this] { return options_.SetTimeScale(1); }},
      {"Currency 0", [this] { return options_.SetCurrency(0); }},
      {"Currency 10,000", [this] { return options_.SetCurrency(10000); }},
      {"Story index -1", [storyIndex] { return storyIndex(-1); }},
      {"Story index +1", [storyIndex] { return storyIndex(1); }},
      {"Happiness -0.1", [stream] { return stream(-0.1f, 0, 1); }},
      {"Happiness +0.1", [stream] { return stream(0.1f, 0, 1); }},
      {"Pleasure -0.1", [stream] { return stream(0, -0.1f, 1); }},
      {"Pleasure +0.1", [stream] { return stream(0, 0.1f, 1); }},
      {"Watchers x0.5", [stream] { return stream(0, 0, 0.5); }},
      {"Watchers x2", [stream] { return stream(0, 0, 2); }},
      {"Test interstitial", [this] { return options_.ShowTestInterstitial(); }},
      {"Test rewarded video", [this] { return options_.ShowTestRewardedVideo(); }},
      {"Clear the save", [this] { return options_.ClearSave(); }},
  };
}

std::vector<DeveloperPanel::Entry> DeveloperPanel::EventsPage() {
  std::vector<Entry> page{{"Back", [this] {
                             ShowPage(OptionsPage());
                             // The empty string clears the line at the foot, which still asks for
                             // an event to be chosen.
                             return std::string();
                           }}};
  for (const auto& id : options_.CurrentStoryEvents())
    page.push_back({id, [this, id] {
                      // Returns to the options before jumping, so the outcome is read under that
                      // page. Replacing the page destroys the stored entry, but Press runs its own
                      // copy of the action, which keeps id alive for the next line.
                      ShowPage(OptionsPage());
                      return options_.JumpToEvent(id);
                    }});
  return page;
}

} // namespace app
