#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/core/TestWorld.h"

namespace fs {
namespace {

// Frames of 1/64 s and clips at 1024 Hz: every step is exact in binary, so ends land on known frames.
constexpr float kDt = 1.0f / 64;

class AudioSourceTest : public testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Mixer::Shared().StopAll();
    Mixer::Shared().SetHasConsumer(false);
    Mixer::Shared().SetMasterGain(1.0f);
    Mixer::Shared().SetSuspended(false);
    Debug::SetSink([this](Debug::Level, const std::string& line) { log.push_back(line); });
  }
  void TearDown() override {
    WorldTest::TearDown();
    Debug::SetSink({});
    Mixer::Shared().StopAll();
  }
  static std::unique_ptr<AudioClip> Tone(float seconds, int channels = 1) {
    const auto frames = static_cast<size_t>(std::lround(seconds * 1024));
    return std::make_unique<AudioClip>("tone", channels, 1024, std::vector<float>(frames * static_cast<size_t>(channels), 0.5f));
  }
  AudioSource& Source(const AudioClip* clip, bool playOnAwake = false) {
    auto& o = SceneObject::Create("speaker");
    auto& s = o.AddComponent<AudioSource>();
    s.playOnAwake = playOnAwake;
    s.clip = clip;
    return s;
  }
  void Frames(int n) { Step(n, kDt); }
  // Frames stepped until the source stops, capped.
  int FramesUntilStopped(AudioSource& s, int cap = 1000) {
    int n = 0;
    while (s.isPlaying() && n < cap) {
      Frames(1);
      ++n;
    }
    return n;
  }
  std::vector<std::string> log;
};

TEST_F(AudioSourceTest, PlayAdvancesWithTheFramesAndEnds) {
  auto clip = Tone(0.5f);
  auto& s = Source(clip.get());
  EXPECT_FALSE(s.isPlaying());
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  EXPECT_FLOAT_EQ(s.time(), 0.0f);
  Frames(5);
  EXPECT_FLOAT_EQ(s.time(), 5 * kDt);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(FramesUntilStopped(s), 27);  // 0.5 s = 32 frames in all
  EXPECT_FLOAT_EQ(s.time(), 0.0f);
  EXPECT_EQ(Mixer::Shared().voiceCount(), 0u);

  s.Play();  // again from the start
  Frames(2);
  s.Play();
  EXPECT_FLOAT_EQ(s.time(), 0.0f);
  EXPECT_EQ(Mixer::Shared().voiceCount(), 1u);
}

// Plays its source from Update, as game code does.
class Player : public Component {
  FS_COMPONENT(Player)
 public:
  Ref<AudioSource> source;
  bool fire = false;

 protected:
  void Update() override {
    if (fire) source->Play();
    fire = false;
  }
};

TEST_F(AudioSourceTest, PlayedDuringAFrameStartsCountingAtTheNext) {
  auto clip = Tone(1.0f);
  auto& o = SceneObject::Create("gun");
  auto& s = o.AddComponent<AudioSource>();
  s.playOnAwake = false;
  s.clip = clip.get();
  auto& player = o.AddComponent<Player>();
  player.source = &s;
  Frames(1);
  player.fire = true;
  Frames(1);  // played part-way through this frame: none of it has been heard yet
  EXPECT_TRUE(s.isPlaying());
  EXPECT_FLOAT_EQ(s.time(), 0.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(s.time(), kDt);
}

TEST_F(AudioSourceTest, TimeFollowsUnscaledTime) {
  auto clip = Tone(1.0f);
  auto& s = Source(clip.get());
  Time::SetTimeScale(0.25f);
  s.Play();
  Frames(10);
  Time::SetTimeScale(1.0f);
  EXPECT_FLOAT_EQ(s.time(), 10 * kDt);  // audio runs in real time; the game slows it through pitch
}

TEST_F(AudioSourceTest, PitchChangesHowLongTheClipPlays) {
  auto clip = Tone(1.0f);
  struct Case {
    float pitch;
    int frames;
  };
  for (const Case c : {Case{1.0f, 64}, Case{2.0f, 32}, Case{0.5f, 128}, Case{2.5f, 26}, Case{3.5f, 22}}) {
    auto& s = Source(clip.get());
    s.pitch = c.pitch;
    s.Play();
    EXPECT_EQ(FramesUntilStopped(s), c.frames) << "pitch " << c.pitch;
  }
}

TEST_F(AudioSourceTest, PauseHoldsAndUnPauseContinues) {
  auto clip = Tone(0.5f);
  auto& s = Source(clip.get());
  s.Play();
  Frames(5);
  s.Pause();
  EXPECT_FALSE(s.isPlaying());
  Frames(30);
  EXPECT_FLOAT_EQ(s.time(), 5 * kDt);
  s.UnPause();
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(FramesUntilStopped(s), 27);

  s.Play();
  s.Pause();
  s.Play();  // Play on a paused source starts over and plays
  EXPECT_TRUE(s.isPlaying());
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
  s.UnPause();  // nothing to continue after Stop
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(Mixer::Shared().voiceCount(), 0u);
}

TEST_F(AudioSourceTest, AppInTheBackgroundHoldsAllSound) {
  auto clip = Tone(1.0f);
  auto& s = Source(clip.get());
  s.Play();
  Frames(2);
  world.SendApplicationPause(true);
  EXPECT_TRUE(AudioListener::pause());
  Frames(10);
  EXPECT_FLOAT_EQ(s.time(), 2 * kDt);
  EXPECT_TRUE(s.isPlaying());  // held, not paused by the game
  std::vector<float> out(2 * 16, 1.0f);
  Mixer::Shared().Render(out.data(), 16);
  EXPECT_EQ(out[2 * 15], 0.0f);
  world.SendApplicationPause(false);
  Frames(1);
  EXPECT_FLOAT_EQ(s.time(), 3 * kDt);
  Mixer::Shared().Render(out.data(), 16);
  EXPECT_GT(out[2 * 15], 0.0f);
}

TEST_F(AudioSourceTest, LoopWrapsTime) {
  auto clip = Tone(0.125f);
  auto& s = Source(clip.get());
  s.loop = true;
  s.Play();
  Frames(12);  // 12 frames into an 8-frame loop
  EXPECT_TRUE(s.isPlaying());
  EXPECT_FLOAT_EQ(s.time(), 4 * kDt);
  s.SetTime(0.05f);
  EXPECT_NEAR(s.time(), 0.05f, 1e-4);
  s.SetTime(7.0f);  // beyond the end: clamped into the clip
  EXPECT_LT(s.time(), 0.125f);
  s.SetTime(0.0f);
  s.loop = false;  // takes effect on the running clip
  EXPECT_EQ(FramesUntilStopped(s), 8);
}

TEST_F(AudioSourceTest, PlayDelayedIsPlayingDuringTheDelay) {
  auto clip = Tone(0.25f);
  auto& s = Source(clip.get());
  s.PlayDelayed(3.5f * kDt);
  EXPECT_TRUE(s.isPlaying());
  Frames(3);  // still waiting
  EXPECT_TRUE(s.isPlaying());
  EXPECT_FLOAT_EQ(s.time(), 0.0f);
  EXPECT_EQ(Mixer::Shared().voiceCount(), 0u);
  Frames(1);  // the delay ran out half-way through this frame
  EXPECT_FLOAT_EQ(s.time(), 0.5f * kDt);
  EXPECT_EQ(Mixer::Shared().voiceCount(), 1u);
  EXPECT_EQ(FramesUntilStopped(s), 16);  // the 16-frame clip started half a frame late

  s.PlayDelayed(1.0f);
  Frames(10);
  s.Pause();  // the delay holds too
  Frames(100);
  s.UnPause();
  Frames(53);
  EXPECT_FLOAT_EQ(s.time(), 0.0f);
  EXPECT_TRUE(s.isPlaying());
  Frames(2);
  EXPECT_FLOAT_EQ(s.time(), kDt);

  s.PlayDelayed(1.0f);
  s.Stop();
  Frames(60);
  EXPECT_FALSE(s.isPlaying());

  s.PlayDelayed(kDt);
  s.clip = nullptr;  // gone before the delay ran out: nothing to play
  Frames(2);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndStopEndsThemAll) {
  auto music = Tone(1.0f), click = Tone(4 * kDt);
  auto& s = Source(music.get());
  s.Play();
  s.PlayOneShot(click.get(), 0.5f);
  s.PlayOneShot(click.get());
  EXPECT_EQ(Mixer::Shared().voiceCount(), 3u);
  Frames(5);  // the clicks are over, the clip plays on
  EXPECT_EQ(Mixer::Shared().voiceCount(), 1u);
  EXPECT_FLOAT_EQ(s.time(), 5 * kDt);
  s.PlayOneShot(click.get());
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(Mixer::Shared().voiceCount(), 0u);

  auto& quiet = Source(nullptr);
  quiet.PlayOneShot(click.get());  // a one-shot alone keeps the source playing
  EXPECT_TRUE(quiet.isPlaying());
  EXPECT_FLOAT_EQ(quiet.time(), 0.0f);
  EXPECT_EQ(FramesUntilStopped(quiet), 4);
  quiet.PlayOneShot(nullptr);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(AudioSourceTest, EnablingPlaysOnAwakeAndDisablingStops) {
  auto clip = Tone(1.0f);
  auto& o = SceneObject::Create("radio");
  o.SetActive(false);
  auto& s = o.AddComponent<AudioSource>();
  s.clip = clip.get();
  o.SetActive(true);
  EXPECT_TRUE(s.isPlaying());
  Frames(5);
  o.SetActive(false);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(Mixer::Shared().voiceCount(), 0u);
  s.Play();  // refused while inactive, with a warning
  EXPECT_FALSE(s.isPlaying());
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "Can not play a disabled audio source");

  o.SetActive(true);  // starts over
  EXPECT_FLOAT_EQ(s.time(), 0.0f);
  DestroyImmediate(&o);
  EXPECT_EQ(Mixer::Shared().voiceCount(), 0u);
}

TEST_F(AudioSourceTest, InstantiatedCopyDoesNotShareVoices) {
  auto clip = Tone(1.0f);
  auto& s = Source(clip.get());
  s.volume = 0.3f;
  s.Play();
  Frames(5);
  auto& copy = Instantiate(s.sceneObject());
  auto* cs = copy.GetComponent<AudioSource>();
  ASSERT_NE(cs, nullptr);
  EXPECT_FLOAT_EQ(cs->volume, 0.3f);
  EXPECT_FALSE(cs->isPlaying());
  cs->Stop();
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(Mixer::Shared().voiceCount(), 1u);
}

TEST_F(AudioSourceTest, PlayClipAtPointCleansUpAfterTheClip) {
  auto clip = Tone(0.25f);
  AudioSource* s = AudioSource::PlayClipAtPoint(clip.get(), {1, 2, 3}, 0.7f);
  ASSERT_NE(s, nullptr);
  Ref<SceneObject> object(&s->sceneObject());
  EXPECT_EQ(object->transform().position(), Vector3(1, 2, 3));
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->volume, 0.7f);
  Frames(15);
  ASSERT_TRUE(object);
  Frames(1);  // 16 frames: played out, gone at the end of that frame
  EXPECT_FALSE(object);
  EXPECT_EQ(Mixer::Shared().voiceCount(), 0u);

  clip.reset();  // a clip may go while it is heard: the voice keeps its samples
  auto other = Tone(0.3f);
  ASSERT_NE(AudioSource::PlayClipAtPoint(other.get(), {}), nullptr);
  other.reset();
  Frames(20);
  EXPECT_EQ(SceneObject::Find("One shot audio"), nullptr);

  EXPECT_EQ(AudioSource::PlayClipAtPoint(nullptr, {}), nullptr);
  EXPECT_EQ(log.size(), 1u);
}

// What the mixer hears of a 3D source: rendered through the shared mixer, as the device would.
class SpatialTest : public AudioSourceTest {
 protected:
  std::pair<float, float> Heard(Vector3 position, float blend = 1.0f) {
    Mixer::Shared().StopAll();  // not even the fading tail of the last one
    auto clip = Tone(1.0f);
    auto& s = Source(clip.get());
    s.transform().SetPosition(position);
    s.spatialBlend = blend;
    s.minDistance = 1.0f;
    s.maxDistance = 50.0f;
    s.Play();
    Frames(1);
    std::vector<float> out(2 * 64);
    Mixer::Shared().Render(out.data(), 64);
    DestroyImmediate(&s.sceneObject());
    return {out[2 * 63], out[2 * 63 + 1]};
  }
};

TEST_F(SpatialTest, ListenerAttenuatesAndPans) {
  auto& camera = SceneObject::Create("camera");
  camera.transform().SetPosition({0, 0, -10});
  camera.AddComponent<AudioListener>();
  struct Case {
    Vector3 position;
    float blend, left, right;
  };
  for (const Case c : {
           Case{{0, 0, -9.5f}, 1.0f, 0.5f, 0.5f},   // within minDistance: full volume
           Case{{0, 0, -6}, 1.0f, 0.125f, 0.125f},  // 4 units ahead: 1/4
           Case{{4, 0, -10}, 1.0f, 0.0f, 0.125f},   // 4 units to the right
           Case{{-4, 0, -10}, 1.0f, 0.125f, 0.0f},
           Case{{0, 0, 190}, 1.0f, 0.01f, 0.01f},   // beyond maxDistance: held at its level
           Case{{0, 0, 190}, 0.0f, 0.5f, 0.5f},     // 2D: as is
           Case{{0, 0, 190}, 0.5f, 0.255f, 0.255f},
       }) {
    const auto [l, r] = Heard(c.position, c.blend);
    EXPECT_NEAR(l, c.left, 1e-4) << c.position.x << "," << c.position.z << " blend " << c.blend;
    EXPECT_NEAR(r, c.right, 1e-4) << c.position.x << "," << c.position.z << " blend " << c.blend;
  }

  camera.transform().SetRotation(Quaternion::Euler(0, 90, 0));  // now facing +X: the source ahead is on the left
  const auto [l, r] = Heard({0, 0, -6});
  EXPECT_NEAR(l, 0.125f, 1e-4);
  EXPECT_NEAR(r, 0.0f, 1e-4);

  AudioListener::SetVolume(0.5f);
  EXPECT_NEAR(Heard({0, 0, -9.5f}).first, 0.25f, 1e-4);
  AudioListener::SetVolume(1.0f);

  DestroyImmediate(&camera);  // no listener: heard as a 2D sound
  EXPECT_EQ(AudioListener::current(), nullptr);
  EXPECT_NEAR(Heard({0, 0, 190}).first, 0.5f, 1e-4);
}

TEST_F(SpatialTest, VolumeAndMuteReachTheMixer) {
  auto clip = Tone(1.0f);
  auto& s = Source(clip.get());
  s.Play();
  s.volume = 0.2f;  // changed while playing: heard from the next frame
  Frames(1);
  std::vector<float> out(2 * 64);
  Mixer::Shared().Render(out.data(), 64);
  EXPECT_NEAR(out[2 * 63], 0.1f, 1e-4);
  s.mute = true;
  Frames(1);
  Mixer::Shared().Render(out.data(), 64);
  Mixer::Shared().Render(out.data(), 64);
  EXPECT_EQ(out[2 * 63], 0.0f);

  s.mute = false;
  s.volume = 1.0f;
  s.Pause();  // paused at once, not from the next frame
  Mixer::Shared().Render(out.data(), 64);
  EXPECT_EQ(out[2 * 63], 0.0f);
  s.UnPause();
  Mixer::Shared().Render(out.data(), 64);
  EXPECT_GT(out[2 * 63], 0.0f);
}

}  // namespace
}  // namespace fs
