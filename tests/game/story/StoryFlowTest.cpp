// Story runs as transcripts (tests/data/story/transcripts): a story file, the
// answers given, and what the player saw, from the first dialog to the end of
// the run. A bug report becomes a story file plus a transcript.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "StoryFixture.h"
#include "engine/core/Loader.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/room/characters/CharacterService.h"
#include "game/story/DialogEvent.h"
#include "game/story/DialogPopupLogic.h"

using story_tests::StoryFixture;
using Lines = std::vector<std::string>;

namespace {

// A transcript file: "story: PATH", "answers: SLOT SLOT ...", optionally
// "start: EVENT" (the run starts there, as the developer panel's jump starts
// it), a line "---", then the expected transcript. Lines starting with "#"
// are comments.
struct Transcript {
  // `name` is the file name without its extension and becomes the test's name. An empty `start`
  // means the run begins at the story's initial event.
  std::string name, story, start;
  // Positions of the buttons on screen, counted from 0, one for each dialog in the order they
  // open.
  std::vector<int> answers;
  Lines expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Transcript. Without it a failing case would be printed as raw bytes.
void PrintTo(const Transcript& t, std::ostream* os) { *os << t.name; }

// Reads the header up to "---" and takes the rest as expected lines. Header lines it does not know
// are skipped, and a file that cannot be opened gives an empty `story`, which the test turns into
// a failure.
Transcript ReadTranscript(const std::filesystem::path& path) {
  Transcript t{path.stem().string(), {}, {}, {}, {}};
  std::ifstream in(path);
  bool body = false;
  for (std::string line; std::getline(in, line);) {
    // This applies below "---" as well, so blank lines and lines starting with "#" can never be
    // part of an expected transcript.
    if (line.empty() || line[0] == '#') continue;
    if (body) t.expected.push_back(line);
    else if (line == "---") body = true;
    else if (line.rfind("story: ", 0) == 0) t.story = line.substr(7);
    else if (line.rfind("start: ", 0) == 0) t.start = line.substr(7);
    else if (line.rfind("answers:", 0) == 0) {
      // The prefix is matched without a trailing space, so a bare "answers:" is a valid empty
      // list. Reading stops at the first word that is not a number.
      std::istringstream slots(line.substr(8));
      for (int slot; slots >> slot;) t.answers.push_back(slot);
    }
  }
  return t;
}

// Runs while GoogleTest registers its tests, before any fixture or engine exists, so it can use
// only plain file access. A new .txt file in the folder becomes a test without a change here.
std::vector<Transcript> AllTranscripts() {
  std::vector<Transcript> all;
  for (const auto& entry : std::filesystem::directory_iterator(STREAMER_TEST_DATA_DIR "/story/transcripts"))
    if (entry.path().extension() == ".txt") all.push_back(ReadTranscript(entry.path()));
  // A directory iterator has no defined order; sorting keeps the order of the tests the same on
  // every machine.
  std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return all;
}

class StoryTranscript : public StoryFixture, public ::testing::WithParamInterface<Transcript> {};

TEST_P(StoryTranscript, PlaysAsWritten) {
  const auto& t = GetParam();
  ASSERT_FALSE(t.story.empty()) << "no story: line";
  // A run that stalls is cut off after 30 seconds of game time and returns what was seen so far,
  // so it fails on the missing lines and does not hang.
  EXPECT_EQ(Play(t.story, t.answers, 30, t.start), t.expected);
}

// The file name becomes part of the test's name, so it must be unique and consist of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, StoryTranscript, ::testing::ValuesIn(AllTranscripts()),
                         [](const auto& info) { return info.param.name; });

class StoryFlow : public StoryFixture {};

// A pop-up without texts has nothing to show, but it must not stop the story: the run still
// reaches its winning end.
TEST_F(StoryFlow, ResultPopupWithoutTextLogsAndContinues) {
  Play("story/results_only.json", {0});
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "There is no text in ResultPopupEvent"));
  EXPECT_EQ(presenter->levelCompleteCount, 1);
}

TEST_F(StoryFlow, RunEndAdvancesAndSavesStoryIndexOnlyOnWin) {
  Play("story/answers.json", {0});
  EXPECT_EQ(Game()->CurrentGameState(), game::GameState::Won);
  EXPECT_EQ(levels->CurrentStoryIndex(), 1);
  auto* save = game::Pelno::GetService<game::SaveService>();
  // The default of -1 is no possible index, so a missing key cannot pass for a stored one.
  EXPECT_EQ(save->Get<int>("Pelno.LevelService.CurrentStoryIndex", -1), 1);
  // The save file is written in the background; read without this wait, it might be missing or
  // old.
  save->WaitForWrites();
  std::ifstream file(game::SaveService::SavePath());
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  EXPECT_NE(text.find("Pelno.LevelService.CurrentStoryIndex"), std::string::npos);
}

// Slot 1 of the dialog that wins with slot 0 above. After the failure the same story remains the
// current one.
TEST_F(StoryFlow, FailKeepsStoryIndex) {
  Play("story/answers.json", {1});
  EXPECT_EQ(Game()->CurrentGameState(), game::GameState::Failed);
  EXPECT_EQ(levels->CurrentStoryIndex(), 0);
}

TEST_F(StoryFlow, ActiveEventIsTheInitialEventUntilTheRunEnds) {
  StartServices({"story/conditions.json"});
  std::vector<bool> changes;
  // Subscribed before the story starts, so that the first change to true is recorded too.
  events->OnEventAvailabilityChange.Subscribe([&](bool active) { changes.push_back(active); });
  events->StartStory();
  ASSERT_TRUE(events->hasActiveEvent());
  EXPECT_EQ(events->activeEvent()->eventId, "ask");
  presenter->autoCloseResults = true;
  ASSERT_TRUE(presenter->Choose(0));
  EXPECT_EQ(events->activeEvent()->eventId, "ask"); // the inner dialog is not made active
  ASSERT_TRUE(presenter->Choose(0));
  // No frame has run since the choice, so the run ends inside Choose itself.
  EXPECT_FALSE(events->hasActiveEvent());
  // Exactly two changes: opening the inner dialog must not announce anything.
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(StoryFlow, RecursiveDialogDisablesTheChosenSlotUntilPositive) {
  StartServices({"story/recursive.json"});
  presenter->autoCloseResults = true;
  events->StartStory();
  ASSERT_EQ(presenter->Slots().size(), 3u); // indexes 0, 1, 2; one variant of slot 0
  ASSERT_TRUE(presenter->Choose(0));
  // Asked again with both variants of slot 0 disabled; the run goes on.
  ASSERT_TRUE(presenter->OpenDialog());
  EXPECT_EQ(presenter->Slots()[0].kind, game::AnswerButtonKind::Disabled);
  EXPECT_EQ(presenter->Slots()[2].kind, game::AnswerButtonKind::Rewarded);
  // Both variants of slot 0 are marked, though the player saw only one of them. Otherwise the
  // other variant could turn up as a fresh answer when the dialog is asked again.
  for (const auto& r : presenter->OpenDialog()->responses) EXPECT_EQ(r.isSelected, r.index == 0);
  EXPECT_FALSE(presenter->Choose(0));
  // A negative answer to a recursive dialog asks again and does not fail the run.
  EXPECT_EQ(presenter->levelFailCount, 0);
  ASSERT_TRUE(presenter->Choose(1));
  EXPECT_EQ(presenter->levelCompleteCount, 1);
  // Counted over the whole run, including the refused choice, which must not show the pop-up a
  // second time.
  EXPECT_EQ(std::count(presenter->transcript.begin(), presenter->transcript.end(), "result 'knock': knock knock"), 1);
}

TEST_F(StoryFlow, RewardedAnswerNeedsAWatchedVideo) {
  StartServices({"story/recursive.json"});
  events->StartStory();
  ads->watchRewarded = false;
  // Choose returns true because the button accepted the press; whether the answer counts is
  // decided by the video, so the dialog is checked separately.
  ASSERT_TRUE(presenter->Choose(2));
  EXPECT_TRUE(presenter->OpenDialog()); // still open, another choice possible
  // Checked before the second choice, which asks for another video and would add to the list.
  EXPECT_EQ(ads->Placements(game::ScriptedAdBackend::Kind::Rewarded),
            std::vector<std::string>{"dialog_recursive_door_rewarded"});
  ads->watchRewarded = true;
  ASSERT_TRUE(presenter->Choose(2));
  EXPECT_EQ(presenter->levelCompleteCount, 1);
}

TEST_F(StoryFlow, ActionStepCompletesAfterTheLongestCommandInScaledTime) {
  StartServices({"story/actions.json"});
  events->StartStory();
  // No frame has run yet, so the change was made inside StartStory.
  EXPECT_FLOAT_EQ(StreamData().happinessValue(), 0.6f); // at once: 0.5 + 0.1
  // The longest command takes 2 seconds. At 1.9 the step is still waiting, and at 1.9 + 0.2 = 2.1
  // it is over and the pop-up shows. The results are not closed automatically here, so the pop-up
  // stays open to be counted.
  RunFor(1.9);
  EXPECT_EQ(presenter->OpenResults(), 0u);
  RunFor(0.2);
  EXPECT_EQ(presenter->OpenResults(), 1u);
}

// RunFor counts unscaled seconds. At double speed 0.9 of them are 1.8 seconds of game time, short
// of the 2 the command needs, and 1.1 are 2.2, just past it.
TEST_F(StoryFlow, FasterGameTimeShortensCommandWaits) {
  StartServices({"story/actions.json"});
  eng::Time::SetTimeScale(2);
  events->StartStory();
  RunFor(0.9);
  EXPECT_EQ(presenter->OpenResults(), 0u);
  RunFor(0.2);
  EXPECT_EQ(presenter->OpenResults(), 1u);
  // The scale is set through a static call and not on the fixture, so it is put back for the tests
  // that follow.
  eng::Time::SetTimeScale(1);
}

// A command that fails never reports that it is done, so its step never completes: the other
// command takes effect, but the event stays active and nothing further is shown.
TEST_F(StoryFlow, FailingCommandIsReportedAndHoldsTheStory) {
  StartServices({"story/broken_command.json"});
  presenter->autoCloseResults = true;
  events->StartStory();
  // Long enough to tell a story that is held from one that is merely waiting for a command.
  RunFor(5);
  EXPECT_TRUE(log.Has(eng::LogLevel::Error,
                      "Story 'broken_command' event 'start': command 'AddHapiness' failed: "
                      "unknown command 'AddHapiness'"));
  EXPECT_FLOAT_EQ(StreamData().watcherPleasure(), 0.4f); // the other command ran
  EXPECT_TRUE(events->hasActiveEvent());
  EXPECT_TRUE(presenter->transcript.empty());
}

TEST_F(StoryFlow, SenderIsResolvedEachTimeTheDialogShows) {
  StartServices({"story/recursive.json"});
  std::vector<game::CharacterType> asked;
  events->SetSenderSource([&](game::CharacterType type) {
    asked.push_back(type);
    // A new object for every call, all with the same id, so that comparing pointers shows whether
    // the sender was asked for again.
    auto viewer = std::make_shared<game::CharacterDetails>();
    viewer->id = "Random";
    return std::shared_ptr<const game::CharacterDetails>(viewer);
  });
  auto story = Story("story/recursive.json");
  // The loaded story is shared, so the sender type is changed on a copy. The const cast only makes
  // MakeCopy callable; the original is not altered.
  auto dialog = std::const_pointer_cast<game::ScripableObjectEvent>(story->events.Find("door"))->MakeCopy();
  auto* door = static_cast<game::DialogEvent*>(dialog.get());
  door->senderType = game::CharacterType::Random;
  presenter->autoCloseResults = true;
  // Raised directly because StartStory would play the story's own dialog and not the changed copy.
  events->RaiseOnEvent(events->OnEvent(*door));
  ASSERT_TRUE(presenter->OpenDialog());
  auto first = presenter->OpenDialog()->senderDetails;
  ASSERT_TRUE(presenter->Choose(0)); // negative: asked again
  ASSERT_TRUE(presenter->OpenDialog());
  EXPECT_NE(presenter->OpenDialog()->senderDetails, first);
  EXPECT_EQ(asked.size(), 2u);
}

TEST_F(StoryFlow, NewsAndNoneShowNoSender) {
  StartServices({"story/answers.json"});
  int asked = 0;
  // The source returns null for everyone, so an empty result alone would prove nothing. The
  // counter does: of the three calls below only the one for Mom reaches the source.
  events->SetSenderSource([&](game::CharacterType) {
    ++asked;
    return std::shared_ptr<const game::CharacterDetails>();
  });
  EXPECT_FALSE(events->ResolveSender(game::CharacterType::News));
  EXPECT_FALSE(events->ResolveSender(game::CharacterType::None));
  events->ResolveSender(game::CharacterType::Mom);
  EXPECT_EQ(asked, 1);
}

TEST_F(StoryFlow, StartingAgainWhileRunningDoesNotEndTheRun) {
  StartServices({"story/answers.json"});
  events->StartStory();
  const auto active = events->activeEvent();
  events->StartStory(); // a second copy, not active
  // In a single run this answer wins the story. Here it belongs to the second copy, which is not
  // the active event, so its end neither completes the level nor clears the first.
  ASSERT_TRUE(presenter->Choose(0));
  EXPECT_EQ(presenter->levelCompleteCount, 0);
  EXPECT_EQ(events->activeEvent(), active);
}

TEST(DialogSlots, OneButtonPerIndexInFirstAppearanceOrder) {
  // This test has no fixture to seed the generator, and BuildSlots picks among variants at random.
  eng::Random::InitState(5);
  game::DialogEvent dialog;
  dialog.responses.resize(4);
  const int indexes[] = {0, 1, 0, 2};
  // The indexes 0, 1, 0, 2 give three buttons from four responses: responses 0 and 2 are two
  // variants of the first button.
  for (int i = 0; i < 4; ++i) dialog.responses[static_cast<std::size_t>(i)].index = indexes[i];
  dialog.responses[3].isRewarded = true;
  dialog.responses[1].isRewarded = true;
  dialog.responses[1].isSelected = true; // chosen negatively before: disabled wins over rewarded
  auto slots = game::DialogPopupLogic::BuildSlots(dialog);
  ASSERT_EQ(slots.size(), 3u);
  EXPECT_EQ(slots[0].answer->index, 0);
  EXPECT_EQ(slots[1].kind, game::AnswerButtonKind::Disabled);
  EXPECT_EQ(slots[2].kind, game::AnswerButtonKind::Rewarded);
  EXPECT_EQ(slots[0].kind, game::AnswerButtonKind::Regular);
  std::set<const game::Answer*> variants;
  // Each call picks a variant afresh, and 40 calls make it very unlikely to miss one of two.
  // Comparing addresses also shows that slots point into `dialog.responses`, so that vector must
  // not be resized while slots are in use.
  for (int i = 0; i < 40; ++i) variants.insert(game::DialogPopupLogic::BuildSlots(dialog)[0].answer);
  EXPECT_EQ(variants, (std::set<const game::Answer*>{&dialog.responses[0], &dialog.responses[2]}));
}

// ---- Advert gate ----------------------------------------------------------------

struct Gate {
  const char* name;
  const char* file;
  // An event in `file` of the kind this gate guards: a dialog, an action or a result.
  const char* eventId;
  // The advert's placement name, which also tells Switch which setting to change.
  const char* placement;
};

// The base fixture turns all advert switches off, so each case changes only the one it is about.
class AdvertGate : public StoryFixture, public ::testing::WithParamInterface<Gate> {
protected:
  void Switch(bool on) {
    auto& s = game::PelnoFramework::MutableSettings();
    // Held as std::string so that the comparisons below are of text and not of pointers. A
    // placement that matches neither name falls through to the result switch.
    const std::string p = GetParam().placement;
    (p == "dialog_interstitial"       ? s.hasAdOnDialogEvent
         : p == "action_interstitial" ? s.hasAdOnActionEvent
                                      : s.hasAdOnResultEvent) = on;
  }
  // Raises the event by its id and not through StartStory, so a case can name any event of the
  // file, not just the initial one.
  void Raise() {
    auto story = Story(GetParam().file);
    events->RaiseOnEvent(events->OnEvent(*story->events.Find(GetParam().eventId)));
  }
  int fired = 0;
};

TEST_P(AdvertGate, OnHandlesTheEventOnlyWhenTheAdvertCloses) {
  StartServices({GetParam().file});
  Switch(true);
  // Keeps the advert open until CompleteInterstitial. It has to be set before Raise, or the event
  // would already have passed the gate when it is checked.
  ads->holdAds = true;
  events->OnEventFired.Subscribe([&](game::ScripableObjectEvent&) { ++fired; });
  Raise();
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(ads->Placements(game::ScriptedAdBackend::Kind::Interstitial),
            std::vector<std::string>{GetParam().placement});
  ads->CompleteInterstitial();
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, GetParam().placement));
}

// No frame runs between Raise and the check, so a gate that put the event off even by one frame
// would fail here.
TEST_P(AdvertGate, OffHandlesTheEventInTheRaisingCall) {
  StartServices({GetParam().file});
  Switch(false);
  events->OnEventFired.Subscribe([&](game::ScripableObjectEvent&) { ++fired; });
  Raise();
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(ads->Count(game::ScriptedAdBackend::Kind::Interstitial), 0);
}

// One case for each branch in Switch; a new kind of gate needs a branch there as well as a line
// here.
INSTANTIATE_TEST_SUITE_P(Kinds, AdvertGate,
                         ::testing::Values(Gate{"Dialog", "story/answers.json", "ask", "dialog_interstitial"},
                                           Gate{"Action", "story/instant_initial.json", "cheer", "action_interstitial"},
                                           Gate{"Result", "story/results_only.json", "news", "result_interstitial"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoryFlow, RecursiveDialogPassesTheDialogGateAgain) {
  StartServices({"story/recursive.json"});
  game::PelnoFramework::MutableSettings().hasAdOnDialogEvent = true;
  presenter->autoCloseResults = true;
  events->StartStory();
  ASSERT_TRUE(presenter->Choose(0));
  // One advert for the first showing and one when the negative answer brings the dialog back.
  EXPECT_EQ(ads->Placements(game::ScriptedAdBackend::Kind::Interstitial),
            (std::vector<std::string>{"dialog_interstitial", "dialog_interstitial"}));
}

TEST_F(StoryFlow, RegularAnswerWaitsForTheAnswerAdvert) {
  StartServices({"story/answers.json"});
  game::PelnoFramework::MutableSettings().hasAdOnAnswerButton = true;
  ads->holdAds = true;
  events->StartStory();
  // The choice is accepted at once, but its outcome waits for the advert to close. The dialog
  // itself opened freely, as only the answer switch is on.
  ASSERT_TRUE(presenter->Choose(0));
  EXPECT_EQ(presenter->levelCompleteCount, 0);
  ads->CompleteInterstitial();
  EXPECT_TRUE(log.Has(eng::LogLevel::Info, "answer_interstitial"));
  EXPECT_EQ(presenter->levelCompleteCount, 1);
}

// The commands finish while the advert is still open, so the finished step has to be remembered
// and the outcome given when the advert closes. Losing either signal would leave the story
// hanging.
TEST_F(StoryFlow, ActionFinishedBeforeItsAdvertContinuesAfterIt) {
  StartServices({"story/instant_initial.json"});
  game::PelnoFramework::MutableSettings().hasAdOnActionEvent = true;
  ads->holdAds = true;
  events->StartStory();
  EXPECT_FLOAT_EQ(StreamData().watcherPleasure(), 0.5f); // commands do not wait for the advert
  EXPECT_EQ(presenter->levelFailCount, 0);               // the outcome does
  ads->CompleteInterstitial();
  EXPECT_EQ(presenter->levelFailCount, 1);
}

} // namespace

namespace {

// The shipped stories, played from the shipped content folder: every story
// has at least one way to win and one to fail. The answers are button slots,
// one per dialog shown; a recursive dialog asked again takes another.
struct Shipped {
  const char* name;
  const char* file;
  std::vector<int> answers;
  // False also for a story handed over to a mini-game level, since neither a win nor a failure is
  // shown by then.
  bool wins;
  const char* handsOverTo = nullptr; // the mini-game level that then ends the run, if any
};

void PrintTo(const Shipped& c, std::ostream* os) { *os << c.name; }

class ShippedStory : public StoryFixture, public ::testing::WithParamInterface<Shipped> {
protected:
  ShippedStory() : StoryFixture(STREAMER_SOURCE_DIR "/content") {}

  // The shipped stories also act on the room (its computer, the streamer's
  // hair) and pay coins: the room scene, its characters and the economy
  // come up as well.
  void StartRoom() {
    // ASSERT returns from StartRoom only; the calling test goes on without the room, so look at
    // this failure first.
    ASSERT_TRUE(engine.scenes().LoadBuildList());
    Make("Characters")->AddComponent<game::CharacterService>();
    engine.scenes().LoadScene("scenes/Meta.json");
    engine.scenes().LoadScene("scenes/Character.json");
    RunFrames(2);
    eng::Instantiate(*engine.assets().LoadTemplate("economy/Economy.json"), Make("Economy"));
  }
};

TEST_P(ShippedStory, PlaysToItsEnd) {
  const auto& c = GetParam();
  StartServices({c.file});
  StartRoom();
  // Stories that hand over need this set to find their level, so it is filled in before the story
  // starts.
  levels->miniGamesSet = {"minigames/MiniGames.json", engine.assets().Load<game::LevelSet>("minigames/MiniGames.json")};
  // The loop in PlayCurrent stops early only on a win or a failure. A story that is handed over
  // has neither, so its case runs the full 180 seconds, or 10800 frames.
  const Lines seen = PlayCurrent(c.answers, 180); // a story takes one to two minutes of stream
  // Every answer was asked for, so the case took the path it names.
  EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const std::string& l) { return l.rfind("answer '", 0) == 0; }),
            static_cast<std::ptrdiff_t>(c.answers.size()));
  EXPECT_EQ(events->IsRunHandedOver(), c.handsOverTo != nullptr);
  if (c.handsOverTo) {
    ASSERT_NE(levels->CurrentLevel(), nullptr);
    EXPECT_EQ(levels->CurrentLevel()->ID(), c.handsOverTo);
  }
  EXPECT_EQ(presenter->levelCompleteCount, c.wins ? 1 : 0);
  // The condition groups as (wins or handed over) ? 0 : 1, so a failure is expected only when
  // neither holds.
  EXPECT_EQ(presenter->levelFailCount, c.wins || c.handsOverTo ? 0 : 1);
  // Covers the room and the economy as well, so an error logged while they load fails the case
  // too.
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

// Each list must match the path exactly. A surplus number is never used and fails the count of
// answers, while a short list leaves a dialog open until the time is up and fails the check of the
// ending. Slots are positions, so reordering the answers in a story file changes what a case
// plays.
INSTANTIATE_TEST_SUITE_P(
    Content, ShippedStory,
    ::testing::Values(
        Shipped{"FirstStreamLive", "stories/first_stream.json", {0, 0, 0, 0}, true},
        // Mom's message gets the stream going; a second chance after ignoring the chat.
        Shipped{"FirstStreamAfterMomsMessage", "stories/first_stream.json", {1, 0, 1, 0, 1, 0}, true},
        Shipped{"FirstStreamShy", "stories/first_stream.json", {1, 1}, false},
        Shipped{"FirstStreamNoPromise", "stories/first_stream.json", {0, 0, 0, 1}, false},
        Shipped{"PizzaOpenAndTaste", "stories/pizza_courier.json", {1, 0, 0}, true},
        // Ignoring the bell asks again with that button off; the door opens at last.
        Shipped{"PizzaIgnoreThenOpen", "stories/pizza_courier.json", {0, 0, 1, 1, 1}, true},
        Shipped{"PizzaPartyForTheChat", "stories/pizza_courier.json", {2}, true},
        Shipped{"PizzaEatenOffCamera", "stories/pizza_courier.json", {1, 0, 2}, false},
        // The power comes back; the router's cable decides the rest.
        Shipped{"PowerCutCandles", "stories/power_cut.json", {0, 0, 0}, false, "cable_fix"},
        Shipped{"PowerCutGameNight", "stories/power_cut.json", {0, 1, 0}, false, "cable_fix"},
        Shipped{"PowerCutEnds", "stories/power_cut.json", {1}, false},
        Shipped{"PowerCutFuseBox", "stories/power_cut.json", {0, 1, 1}, false},
        Shipped{"HotSauceSwallowed", "stories/hot_sauce_dare.json", {0, 0, 0}, true},
        Shipped{"HotSauceLickAndWater", "stories/hot_sauce_dare.json", {0, 1, 1}, true},
        Shipped{"HotSauceRefused", "stories/hot_sauce_dare.json", {1}, false},
        Shipped{"HotSauceFaked", "stories/hot_sauce_dare.json", {0, 2}, false},
        Shipped{"DinnerBreakAndDadJoke", "stories/family_dinner.json", {0, 0, 0}, true},
        Shipped{"DinnerAfterTheLastWarning", "stories/family_dinner.json", {2, 0, 1, 1}, true},
        Shipped{"DinnerWifiSwitchedOff", "stories/family_dinner.json", {2, 1}, false},
        Shipped{"DinnerChatSnappedAt", "stories/family_dinner.json", {1, 2, 2}, false},
        // The echo is asked about until the fix that works.
        Shipped{"CollabQuizBattle", "stories/collab_call.json", {0, 0, 2, 1, 0, 0}, false, "signal_boost"},
        Shipped{"CollabTeamAndDuet", "stories/collab_call.json", {0, 1, 1, 1}, false, "signal_boost"},
        Shipped{"CollabDeclined", "stories/collab_call.json", {1}, false},
        Shipped{"CollabTakeover", "stories/collab_call.json", {0, 1, 0, 2}, false},
        Shipped{"NightLofi", "stories/late_night.json", {0, 0, 0, 0}, true},
        Shipped{"NightLoudStartKindEnd", "stories/late_night.json", {2, 1, 1, 1}, true},
        Shipped{"NightColdShoulder", "stories/late_night.json", {0, 2}, false},
        Shipped{"NightHarshCritic", "stories/late_night.json", {1, 0, 2}, false},
        Shipped{"GiveawayWheelAfterBots", "stories/big_giveaway.json", {0, 0, 2, 1, 0}, false, "gift_rain"},
        Shipped{"GiveawayChatPicks", "stories/big_giveaway.json", {1, 1, 1}, false, "gift_rain"},
        Shipped{"GiveawayRigged", "stories/big_giveaway.json", {0, 1, 2}, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
