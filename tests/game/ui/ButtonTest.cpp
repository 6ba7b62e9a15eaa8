/*
 * Checks what a tap on the game's buttons sets off: sounds, haptics, events, and for toggles the
 * setting and look that change. ButtonTest provides the services, a haptics backend that records,
 * and one tone for each button sound, so a test taps and then asks Heard what is playing.
 * MakeButton returns a button that is not yet active; the test sets its fields and then calls
 * Activate. Heard silences everything it finds, so each call covers only what started since the
 * last one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTest.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/MusicService.h"
#include "game/audio/SoundComponent.h"
#include "game/audio/SoundService.h"
#include "game/core/DataService.h"
#include "game/ui/ButtonHaptic.h"
#include "game/ui/CustomToggleButtonBehaviour.h"
#include "game/ui/DefaultButton.h"
#include "game/ui/DefaultToggleButton.h"
#include "game/ui/ToggleHapticButton.h"
#include "game/ui/ToggleMusicButton.h"
#include "game/ui/ToggleSettingsButton.h"
#include "game/ui/ToggleSoundButton.h"

namespace {

using Kind = eng::RecordingHapticsBackend::Entry::Kind;

class ButtonTest : public game_tests::UiTest {
protected:
  // The engine belongs to the base class and so exists by now. Record hands back the backend whose
  // entries the tests read.
  ButtonTest() : haptics(engine.Module<eng::Haptics>().Record()) {
    eng::SceneObject* services = Make("Services");
    sounds = services->AddComponent<game::SoundService>();
    services->AddComponent<game::MusicService>();
    data = services->AddComponent<game::DataService>();
    for (const char* name :
         {"ButtonTap", "ButtonInactive", "ButtonDown", "ButtonUp", "ButtonEnabled", "ButtonDisabled"}) {
      eng::SceneObject* o = Make(name);
      // The sound object stays inactive until its name and clip are set, so activation sees a
      // complete component.
      o->SetActive(false);
      o->AddComponent<eng::AudioSource>();
      auto* s = o->AddComponent<game::SoundComponent>();
      s->soundName = name;
      s->clips.emplace_back(std::shared_ptr<const eng::AudioClip>(eng::AudioClip::Tone(0.2f)));
      o->SetActive(true);
    }
  }

  // The names of the sounds playing now; then silence for the next check.
  std::vector<std::string> Heard() {
    std::vector<std::string> names;
    // Names come back in the order of this array, not in the order played, so tests that expect
    // several sounds sort both lists. Has is asked before Get, so a sound that is not available is
    // skipped. Only sources still playing count, so call this right after the tap.
    for (const char* name :
         {"ButtonTap", "ButtonInactive", "ButtonDown", "ButtonUp", "ButtonEnabled", "ButtonDisabled"})
      if (auto* s = sounds->Has(name) ? sounds->Get(name) : nullptr; s && s->AudioSource()->isPlaying())
        names.push_back(name);
    sounds->StopAll();
    return names;
  }

  // The platform button is added before the game's button, which goes on the same object. The
  // platform member is overwritten by each call and points to the latest one.
  template <class T> T* MakeButton(const char* name = "Button") {
    eng::SceneObject* o = Node(name);
    platform = o->AddComponent<eng::Button>();
    auto* b = o->AddComponent<T>();
    return b;
  }

  eng::RecordingHapticsBackend& haptics;
  game::SoundService* sounds = nullptr;
  game::DataService* data = nullptr;
  eng::Button* platform = nullptr;
};

struct TapCase {
  const char* name;
  bool interactable;
  std::string description;
  std::vector<std::string> sounds; // press, release, click
  eng::HapticType haptic;
  const char* logLine; // null: nothing logged
};

class ButtonTapTest : public ButtonTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(ButtonTapTest, TapPlaysSoundAndHapticAndRaisesEventsByInteractability) {
  const TapCase& c = GetParam();
  auto* button = MakeButton<game::DefaultButton>();
  button->description = c.description;
  Activate(&button->object());
  // Set after activation, so the test covers a button whose state changes while it is live.
  button->SetInteractable(c.interactable);
  int clicks = 0, downs = 0, ups = 0;
  button->OnPointerClickEvent().Subscribe([&] { ++clicks; });
  button->OnPointerDownEvent().Subscribe([&] { ++downs; });
  button->OnPointerUpEvent().Subscribe([&] { ++ups; });

  // One Tap covers press, release and click, which is why up to three sounds are heard from a
  // single call.
  button->Tap();
  std::vector<std::string> heard = Heard();
  std::sort(heard.begin(), heard.end());
  std::vector<std::string> expected = c.sounds;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(heard, expected);
  // The whole tap gives a single haptic, although it plays three sounds. The assert also keeps
  // entries()[0] from being read when the list is empty.
  ASSERT_EQ(haptics.Count(Kind::Preset), 1);
  EXPECT_EQ(haptics.entries()[0].type, c.haptic);
  // A button that is not interactable still raises its down and up events; only the click is held
  // back.
  EXPECT_EQ(clicks, c.interactable ? 1 : 0);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  int logged = 0;
  // rfind with position 0 matches only at the start of the line. The space after Button keeps out
  // lines that start with a sound name such as ButtonTap.
  for (const auto& line : log.Lines()) logged += line.text.rfind("Button ", 0) == 0;
  EXPECT_EQ(logged, c.logLine ? 1 : 0);
  if (c.logLine) {
    EXPECT_TRUE(log.Has(eng::LogLevel::Info, c.logLine));
  }
}

// An empty description falls back to the type name in the log, giving "Button DefaultButton",
// while "Play" gives "Button Play". Without interactability the tap sound becomes ButtonInactive,
// the haptic becomes Warning and no line is logged; press and release sound the same in all three
// cases.
INSTANTIATE_TEST_SUITE_P(Buttons, ButtonTapTest,
                         ::testing::Values(TapCase{"Interactable",
                                                   true,
                                                   "",
                                                   {"ButtonDown", "ButtonUp", "ButtonTap"},
                                                   eng::HapticType::Selection,
                                                   "Button DefaultButton"},
                                           TapCase{"Described",
                                                   true,
                                                   "Play",
                                                   {"ButtonDown", "ButtonUp", "ButtonTap"},
                                                   eng::HapticType::Selection,
                                                   "Button Play"},
                                           TapCase{"NotInteractable",
                                                   false,
                                                   "Play",
                                                   {"ButtonDown", "ButtonUp", "ButtonInactive"},
                                                   eng::HapticType::Warning,
                                                   nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, SwitchedOffSoundsAreSkippedAndMissingOnesReported) {
  auto* button = MakeButton<game::DefaultButton>();
  button->playDownSound = button->playUpSound = false;
  button->triggerHaptic = false;
  Activate(&button->object());
  // With the press and release sounds off, the tap sound is the only one still asked for. Its
  // object is now inactive, so the service cannot find it and logs a warning instead of playing
  // it.
  sounds->Get("ButtonTap")->object().SetActive(false);
  button->Tap();
  EXPECT_TRUE(Heard().empty());
  EXPECT_TRUE(log.Has(eng::LogLevel::Warning, "Can't find sound: ButtonTap"));
  EXPECT_EQ(haptics.Count(Kind::Preset), 0);
}

TEST_F(ButtonTest, DefaultToggleThatIsOffTurnsOnWithItsLook) {
  auto* toggle = MakeButton<game::DefaultToggleButton>();
  eng::SceneObject* label = Node("Label", &toggle->object());
  toggle->buttonText = label->AddComponent<eng::Text>();
  toggle->useText = true;
  eng::SceneObject* icon = Node("Icon", &toggle->object());
  toggle->buttonIcon = icon->AddComponent<eng::Image>();
  toggle->useColor = true;
  Activate(&toggle->object());
  // Initialising with false also applies the off look at once: the label reads OFF and the icon
  // drops to an alpha of 0.2.
  toggle->Initialize(false);
  EXPECT_EQ(toggle->buttonText->text(), "OFF");
  EXPECT_FLOAT_EQ(toggle->buttonIcon->color.a, 0.2f);
  int ons = 0;
  toggle->OnToggleOnEvent().Subscribe([&] { ++ons; });

  // Calling the click handler directly leaves out press and release, so only the toggle's own
  // sound is heard.
  toggle->OnPointerClick({});
  EXPECT_EQ(Heard(), std::vector<std::string>{"ButtonDisabled"}); // the state before the tap
  EXPECT_TRUE(toggle->ToggleState());
  EXPECT_EQ(ons, 1);
  EXPECT_EQ(toggle->buttonText->text(), "ON");
  EXPECT_FLOAT_EQ(toggle->buttonIcon->color.a, 1);

  toggle->SetInteractable(false); // still toggles, with the inactive sound
  toggle->OnPointerClick({});
  EXPECT_EQ(Heard(), std::vector<std::string>{"ButtonInactive"});
  EXPECT_FALSE(toggle->ToggleState());
}

// Unlike the plain toggle, whose sound names the state before the tap, this one names the state
// after it.
TEST_F(ButtonTest, SoundToggleTellsTheNewSetting) {
  auto* toggle = MakeButton<game::ToggleSoundButton>();
  Activate(&toggle->object());
  int offs = 0, ons = 0;
  toggle->OnToggleOffEvent().Subscribe([&] { ++offs; });
  toggle->OnToggleOnEvent().Subscribe([&] { ++ons; });
  ASSERT_TRUE(toggle->ToggleState());

  toggle->OnPointerClick({});
  EXPECT_FALSE(sounds->IsSoundEnabled());
  EXPECT_FALSE(toggle->ToggleState());
  EXPECT_TRUE(Heard().empty()); // "ButtonDisabled" was asked for, but sound is off now
  EXPECT_EQ(offs, 1);

  // The setting is already on again when the sound is asked for, so this time it can be heard.
  toggle->OnPointerClick({});
  EXPECT_TRUE(sounds->IsSoundEnabled());
  EXPECT_EQ(Heard(), std::vector<std::string>{"ButtonEnabled"});
  EXPECT_EQ(ons, 1);
}

// Each toggle must change the setting in its service and its own state together, so both sides are
// checked after one click.
TEST_F(ButtonTest, MusicAndHapticTogglesFlipTheirSettings) {
  auto* musicToggle = MakeButton<game::ToggleMusicButton>("Music");
  Activate(&musicToggle->object());
  auto* hapticToggle = MakeButton<game::ToggleHapticButton>("Haptic");
  Activate(&hapticToggle->object());
  auto* music = game::Pelno::GetService<game::MusicService>();

  musicToggle->OnPointerClick({});
  hapticToggle->OnPointerClick({});
  EXPECT_FALSE(music->IsMusicEnabled());
  EXPECT_FALSE(musicToggle->ToggleState());
  EXPECT_FALSE(data->IsHapticEnabled());
  EXPECT_FALSE(hapticToggle->ToggleState());
}

class SettingsStripTest : public ButtonTest {
protected:
  // The arrow, the strip and its closed size of 128 x 128 are set before activation. The events
  // are subscribed after it, so the list holds only what the clicks and the timer cause.
  SettingsStripTest() {
    toggle = MakeButton<game::ToggleSettingsButton>("Settings");
    toggle->iconTransfrom = Node("Arrow", &toggle->object())->GetComponent<eng::RectTransform>();
    strip = Node("Strip", &toggle->object())->GetComponent<eng::RectTransform>();
    strip->SetSize({128, 128});
    toggle->parentTransform = strip;
    Activate(&toggle->object());
    toggle->OnToggleOnEvent().Subscribe([this] { events.push_back("on"); });
    toggle->OnToggleOffEvent().Subscribe([this] { events.push_back("off"); });
  }
  float ArrowTurn() const { return toggle->iconTransfrom->transform().localEulerAngles().z; }

  game::ToggleSettingsButton* toggle = nullptr;
  eng::RectTransform* strip = nullptr;
  std::vector<std::string> events;
};

TEST_F(SettingsStripTest, StateReadsOpenExactlyWhileTheStripIsOpen) {
  toggle->OnPointerClick({});
  // The state changes with the click itself, while the strip and the arrow need the next 0.35 s to
  // arrive. Opening doubles the height from 128 to 256 and leaves the width alone.
  EXPECT_TRUE(toggle->ToggleState());
  RunFor(0.35);
  EXPECT_EQ(strip->size(), glm::vec2(128, 256));
  // Half a turn may read as 180 or -180. Adding 360 and taking the remainder gives 180 for both:
  // 540 mod 360 and 180 mod 360.
  EXPECT_NEAR(std::fmod(ArrowTurn() + 360, 360), 180, 0.5);

  toggle->OnPointerClick({});
  EXPECT_FALSE(toggle->ToggleState());
  RunFor(0.35);
  EXPECT_EQ(strip->size(), glm::vec2(128, 128));
  EXPECT_EQ(events, (std::vector<std::string>{"on", "off"}));
}

TEST_F(SettingsStripTest, OpenStripClosesItselfAfterTheWaitInRealTime) {
  // At double speed a wait in game time would be over after half the real time. The strip is still
  // open at 4.9 s and closed at 5.1 s, so the wait is about 5 s of real time.
  eng::Time::SetTimeScale(2);
  toggle->OnPointerClick({});
  RunFor(4.9);
  EXPECT_TRUE(toggle->ToggleState());
  RunFor(0.2);
  eng::Time::SetTimeScale(1);
  EXPECT_FALSE(toggle->ToggleState());
  EXPECT_EQ(events, (std::vector<std::string>{"on", "off"}));

  // A strip closed by hand and opened again gets a fresh wait.
  toggle->OnPointerClick({});
  // The first wait would end 5 s after the first opening. The strip is closed and reopened at 3 s,
  // and 3 s later, at 6 s, it is still open, so the old wait was dropped. Another 2.1 s make 5.1 s
  // since the reopening, and the new wait has run out.
  RunFor(3);
  toggle->OnPointerClick({});
  toggle->OnPointerClick({});
  RunFor(3);
  EXPECT_TRUE(toggle->ToggleState());
  RunFor(2.1);
  EXPECT_FALSE(toggle->ToggleState());
}

TEST_F(ButtonTest, SlidingSwitchFollowsItsToggle) {
  auto* toggle = MakeButton<game::DefaultToggleButton>();
  eng::SceneObject* o = &toggle->object();
  auto* look = o->AddComponent<game::CustomToggleButtonBehaviour>();
  look->ball = Node("Ball", o);
  look->ballOnPosition = Node("On", o);
  // The two marks lie on either side of 0, where the ball starts, so each check below shows that
  // the ball was really moved.
  look->ballOnPosition->transform().localPosition = {40, 0, 0};
  look->ballOffPosition = Node("Off", o);
  look->ballOffPosition->transform().localPosition = {-40, 0, 0};
  look->background = Node("Background", o)->AddComponent<eng::Image>();
  look->onText = Node("OnText", o)->AddComponent<eng::Text>();
  look->offText = Node("OffText", o)->AddComponent<eng::Text>();
  Activate(o);
  // One frame after activation the switch already shows the off state, without a click.
  RunFrames(1);
  EXPECT_EQ(look->ball->transform().localPosition.x, -40);
  EXPECT_FLOAT_EQ(look->onText->alpha(), 0);

  toggle->OnPointerClick({});
  // Long enough for the slide and the text fades to end, so the final values can be checked.
  RunFor(0.3);
  EXPECT_NEAR(look->ball->transform().localPosition.x, 40, 1e-3);
  EXPECT_FLOAT_EQ(look->onText->alpha(), 1);
  EXPECT_FLOAT_EQ(look->offText->alpha(), 0);
  // Colour channels run from 0 to 1, so a green of 250 out of 255 reads as about 0.98.
  EXPECT_NEAR(look->background->color.g, 250 / 255.0f, 1e-4);
}

TEST_F(ButtonTest, ButtonHapticPlaysOnPressAndRelease) {
  eng::SceneObject* o = Node("Plain");
  o->AddComponent<eng::Button>();
  auto* haptic = o->AddComponent<game::ButtonHaptic>();
  Activate(o);
  haptic->OnPointerDown({});
  haptic->OnPointerUp({});
  // One soft impact comes from the press and one from the release; no click is needed.
  EXPECT_EQ(haptics.Count(eng::HapticType::SoftImpact), 2);
  EXPECT_NE(haptic->PlatformButton(), nullptr);
}

} // namespace
