// Sound sources as scene data describe them, with the generated sounds named as assets.
#include <filesystem>
#include <unistd.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/GeneratedSounds.h"
#include "platform/core/TestWorld.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneFile.h"

namespace fs::testing {
namespace {

using AudioData = WorldTest;

// Takes a sound name in template JSON all the way to a playable source, then checks that a bad
// name is rejected while loading.
TEST_F(AudioData, SourcesNameGeneratedSoundsAndUnknownOnesFailTheLoad) {
  auto root = std::filesystem::temp_directory_path() / ("fs_audio_data_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root);
  {
    // The enclosing block destroys resources before its root directory is removed at the end.
    Resources resources(root);
    // Has to run before a template is read: the root directory is empty, so the sound names can
    // come from nowhere else.
    ProvideGeneratedSounds(resources);
    auto tmpl = LoadTemplateText("templates/Speaker.json", R"({"template": "Speaker", "objects": [{
      "name": "Speaker", "components": [{"type": "AudioSource", "fields": {
        "clip": "Sounds/music_loop", "loop": true, "volume": 0.5, "playOnAwake": false}}]}]})", resources);
    SceneObject& speaker = Instantiate(*tmpl);
    auto* source = speaker.GetComponent<AudioSource>();
    ASSERT_NE(source->clip.Get(), nullptr);
    EXPECT_EQ(source->clip->name(), "Sounds/music_loop");
    EXPECT_GT(source->clip->length(), 5.0f);
    EXPECT_TRUE(source->loop);
    // Instantiating alone must not start the sound, because the template sets playOnAwake to
    // false; only the Play call below does.
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // The same name gives the same clip: it is made once.
    EXPECT_EQ(resources.Asset("Sounds/music_loop"), source->clip.Get());

    // The error comes from loading itself; no object is instantiated from this template.
    EXPECT_THROW(LoadTemplateText("templates/Bad.json", R"({"template": "Bad", "objects": [{
      "name": "Bad", "components": [{"type": "AudioSource", "fields": {"clip": "Sounds/kazoo"}}]}]})", resources),
                 LoadError);
  }
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace fs::testing
