/*
 * Checks how long a KpAnimatedSprite lives given its frames, delay and loop flag, how the sprite
 * list drops dead sprites, and what an unknown particle effect does. Before each test body the
 * fixture writes a ten-frame sheet for "kp/puff" into its data root and feeds the main log into
 * log_. After each test it shuts the singleton registry down.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Core/Base/Log.h"
#include "Core/Base/SingletonRegistry.h"
#include "Game/World/KpSprite.h"
#include "Game/World/ParticleEffect.h"
#include "tests/Support/DataRoot.h"
#include "tests/Support/RecordingLogOutput.h"

namespace {

// Ten root frames: 0.5 s at 20 frames per second.
std::string TenFrames() {
  std::string layers = "<Layers>";
  for (int i = 0; i < 10; ++i)
    layers += "<Layer name=\"f" + std::to_string(i) + "\" x=\"0\" y=\"0\" width=\"4\" height=\"4\"/>";
  return layers + "</Layers>";
}

class AnimatedSpriteTest : public ::testing::Test {
 protected:
  AnimatedSpriteTest() {
    base::MainLog::Instance()->AddOutput(new testing_support::RecordingLogOutput(log_));
    root_.WriteFile("kp/puff/layers.xml", TenFrames());
  }
  ~AnimatedSpriteTest() override { SingletonRegistry::Shutdown(); }

  testing_support::DataRoot root_;
  std::vector<base::WString> log_;
};

TEST_F(AnimatedSpriteTest, AOneShotDiesOnTheFirstUpdatePastItsLastFrame) {
  KpAnimatedSprite sprite(u"kp/puff");
  EXPECT_FLOAT_EQ(sprite.duration(), 0.5f);
  // Frame 9 begins at 9 / 20 s; the next update brings the total to 0.46 s.
  sprite.update(0.44f);
  EXPECT_TRUE(sprite.isAlive()) << "the last frame starts at 0.45 s";
  sprite.update(0.02f);
  EXPECT_FALSE(sprite.isAlive()) << "0.46 s";
}

TEST_F(AnimatedSpriteTest, WithoutFpsItLastsAsLongAsAtTwenty) {
  KpAnimatedSprite sprite(u"kp/puff");
  sprite.state().fps = 0.0f;
  EXPECT_FLOAT_EQ(sprite.duration(), 0.5f);
  sprite.update(0.44f);
  EXPECT_TRUE(sprite.isAlive());
}

TEST_F(AnimatedSpriteTest, ADelayHoldsTheAnimationButNotTheLifetime) {
  KpAnimatedSprite sprite(u"kp/puff");
  sprite.delay = 0.5f;
  // Delayed updates leave state().time at zero, but 0.3 + 0.3 = 0.6 s since creation passes the
  // 0.5 s duration.
  sprite.update(0.3f);
  EXPECT_EQ(sprite.state().time, 0.0f) << "not animated while delayed";
  sprite.update(0.3f);
  EXPECT_FALSE(sprite.isAlive()) << "the lifetime counted from creation";
}

TEST_F(AnimatedSpriteTest, ALoopWrapsItsElapsedTimeAndEndsItsDelay) {
  KpAnimatedSprite sprite(u"kp/puff");
  sprite.loop = true;
  sprite.delay = 5.0f;
  // Once past the last frame's start, a loop subtracts the duration: 0.46 - 0.5 = -0.04. The 5 s
  // of delay that remained are dropped.
  sprite.update(0.46f);
  EXPECT_TRUE(sprite.isAlive());
  EXPECT_NEAR(sprite.elapsed, -0.04f, 1e-5f);
  EXPECT_EQ(sprite.delay, 0.0f);
}

TEST_F(AnimatedSpriteTest, TheListDeletesDeadSpritesAndKeepsTheOrderOfTheRest) {
  std::vector<KpSprite*> list;
  auto* shortLived = new KpAnimatedSprite(u"kp/puff");
  auto* looping = new KpAnimatedSprite(u"kp/puff");
  looping->loop = true;
  auto* still = new KpSprite;
  AppendSpriteIfAny(list, shortLived);
  // A null sprite is skipped, leaving three entries.
  AppendSpriteIfAny(list, nullptr);
  AppendSpriteIfAny(list, looping);
  AppendSpriteIfAny(list, still);
  ASSERT_EQ(list.size(), 3u);
  // At 0.6 s the one-shot is dead and removed; the other two keep their order.
  UpdateSpriteList(list, 0.6f);
  EXPECT_EQ(list, (std::vector<KpSprite*>{looping, still}));
  still->alive = false;
  UpdateSpriteList(list, 0.01f);
  EXPECT_EQ(list, (std::vector<KpSprite*>{looping}));
  // looping is still listed, so the test deletes it itself.
  delete looping;
}

TEST_F(AnimatedSpriteTest, AnUnknownParticleEffectShowsNothingButKeepsItsTime) {
  ParticleEffect effect("no_such_effect");
  EXPECT_EQ(effect.emitter(), nullptr);
  effect.speed = 2.0f;
  // Speed 2 doubles the step: 0.25 s adds 0.5 s to elapsed, though no emitter exists.
  effect.update(0.25f);
  EXPECT_FLOAT_EQ(effect.elapsed, 0.5f);
  EXPECT_EQ(std::count_if(log_.begin(), log_.end(),
                          [](const base::WString& line) { return line.find(u"no_such_effect") != line.npos; }),
            1);
}

}  // namespace
