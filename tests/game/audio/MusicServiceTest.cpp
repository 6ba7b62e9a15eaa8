/*
 * Plays named tracks through the music service and follows their volume, position and place on the
 * active list. A track at full level stands at 0.75 and a fade takes a second, so tests run 1.1
 * seconds to see its end and 0.5 to catch it half way. Switching music off pauses tracks without
 * taking them off the list, which is how they come back later.
 */
#include <gtest/gtest.h>

#include "AudioTest.h"
#include "engine/core/Time.h"

namespace {

class MusicServiceTest : public game_tests::AudioTest {
protected:
  static float Volume(game::MusicComponent* m) { return m->AudioSource()->volume; }
};

TEST_F(MusicServiceTest, PlayingAnotherTrackCrossFadesInRealTime) {
  auto* menu = Track("Menu");
  auto* play = Track("GamePlay");
  music->Play("Menu");
  RunFor(1.1);
  EXPECT_FLOAT_EQ(Volume(menu), 0.75f);

  eng::Time::SetTimeScale(2); // the stream speed-up does not hurry music
  music->Play("GamePlay");
  RunFor(0.5);
  // Half of 0.75 on both sides; a fade on scaled time would be over by now.
  EXPECT_NEAR(Volume(menu), 0.375f, 0.02f);
  EXPECT_NEAR(Volume(play), 0.375f, 0.02f);
  RunFor(0.6);
  eng::Time::SetTimeScale(1);
  EXPECT_FALSE(menu->AudioSource()->isPlaying());
  EXPECT_FLOAT_EQ(Volume(play), 0.75f);
  EXPECT_EQ(music->ActiveMusicList(), std::vector<game::MusicComponent*>{play});
}

TEST_F(MusicServiceTest, SwitchPausesAndResumesActiveTracks) {
  auto* menu = Track("Menu");
  music->Play("Menu");
  RunFor(2);
  const double position = menu->AudioSource()->time();
  music->SetIsMusicEnabled(false);
  RunFor(1.1);
  EXPECT_TRUE(menu->AudioSource()->isPaused());
  EXPECT_FLOAT_EQ(Volume(menu), 0);
  EXPECT_EQ(music->ActiveMusicList().size(), 1u);

  music->SetIsMusicEnabled(true);
  RunFor(1.1);
  EXPECT_TRUE(menu->AudioSource()->isPlaying());
  EXPECT_FLOAT_EQ(Volume(menu), 0.75f);
  EXPECT_GT(menu->AudioSource()->time(), position); // resumed, not restarted
}

TEST_F(MusicServiceTest, TrackPlayedWhileMusicIsOffWaitsSilently) {
  auto* menu = Track("Menu");
  music->SetIsMusicEnabled(false);
  music->Play("Menu");
  RunFor(0.5);
  EXPECT_EQ(music->ActiveMusicList().size(), 1u);
  EXPECT_FALSE(menu->AudioSource()->isPlaying());

  music->SetIsMusicEnabled(true);
  RunFor(1.1);
  EXPECT_TRUE(menu->AudioSource()->isPlaying());
  EXPECT_FLOAT_EQ(Volume(menu), 0.75f);
  // 1.1 seconds have run since the switch, so the track did not advance while it waited.
  EXPECT_LT(menu->AudioSource()->time(), 1.2); // from the start
}

TEST_F(MusicServiceTest, FinishedTrackThatDoesNotLoopLeavesWithinTwoSeconds) {
  auto* jingle = Track("Jingle", 0.5f, false);
  music->Play("Jingle");
  RunFor(0.6);
  EXPECT_FALSE(jingle->AudioSource()->isPlaying());
  // The clip has ended, but the service takes finished tracks off the list a little later.
  EXPECT_EQ(music->ActiveMusicList().size(), 1u);
  RunFor(1.5);
  EXPECT_TRUE(music->ActiveMusicList().empty());
}

TEST_F(MusicServiceTest, DuplicateNamesAreRefusedAndPersistentDuplicatesDestroyed) {
  auto* first = Track("Menu");
  auto* plain = Track("Menu");
  EXPECT_TRUE(log.Has(eng::LogLevel::Warning, "Multiple music items added: Menu"));
  EXPECT_EQ(music->MusicList().size(), 1u);

  auto* persistent = Make<game::MusicComponent>("Menu", 30);
  persistent->musicName = "Menu";
  persistent->persist = true;
  // The Ref turns false once the object is gone, where a plain pointer could not tell; the frame
  // run below lets the destruction happen.
  eng::Ref<eng::SceneObject> object(&persistent->object());
  object->SetActive(true);
  EXPECT_TRUE(log.Has(eng::LogLevel::Warning, "Destroying duplicate: Menu"));
  RunFrames(1);
  EXPECT_FALSE(object);
  EXPECT_EQ(music->Get("Menu"), first);
  (void)plain;
  music->Play(" Nope ");
  EXPECT_TRUE(log.Has(eng::LogLevel::Warning, "Can't find music:  Nope "));
}

TEST_F(MusicServiceTest, TheSwitchIsSaved) {
  music->SetIsMusicEnabled(false);
  // The old service has to be gone at once, so the new one can get the state from the save alone.
  eng::DestroyImmediate(music);
  EXPECT_FALSE(EngineTest::Make("Audio2")->AddComponent<game::MusicService>()->IsMusicEnabled());
}

} // namespace
