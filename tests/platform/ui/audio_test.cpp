// Audio sources on SDL's silent driver (the tests run with SDL_AUDIODRIVER=dummy).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>

#include "UiScene.h"
#include "platform/Log.h"
#include "platform/audio/AudioSource.h"

namespace {

// A mono 16-bit WAV of a 440 Hz tone.
void WriteTone(const std::filesystem::path& path, float seconds) {
  const uint32_t rate = 22050, n = static_cast<uint32_t>(seconds * rate), bytes = n * 2;
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  for (uint32_t i = 0; i < n; ++i)
    u16(static_cast<uint16_t>(
        static_cast<int16_t>(8000 * std::sin(i * 2 * 3.14159265 * 440 / rate))));
}

TEST(AudioSource, PlaysStopsWhenHiddenAndPlaysWhenShown) {
  mltest::UiScene ui;
  auto wav = ui.game.dataDir() / "tick.wav";
  WriteTone(wav, 2.0f);
  auto clip = ml::AudioClip::Load(wav.string());
  ASSERT_TRUE(clip->loaded());
  EXPECT_NEAR(clip->length(), 2.0f, 0.05f);

  ml::GameObject* tick = ui.game.engine().CreateObject("tick");
  auto* src = tick->AddComponent<ml::AudioSource>();
  src->clip = clip;
  src->Play();
  EXPECT_TRUE(src->isPlaying());
  tick->SetActive(false);
  EXPECT_FALSE(src->isPlaying());
  src->playOnShow = true;
  tick->SetActive(true);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(src->playCount(), 2);

  // The music stream: one source at a time.
  auto* music = ui.game.engine().CreateObject("music")->AddComponent<ml::AudioSource>();
  music->clip = clip;
  music->music = true;
  music->loop = true;
  music->Play();
  EXPECT_TRUE(music->isPlaying());
  music->volume = 0.0f;  // the music setting switched off
  ui.game.Step();
  EXPECT_TRUE(music->isPlaying());
  music->Stop();
  EXPECT_FALSE(music->isPlaying());
}

TEST(AudioSource, AnUnreadableFileIsNamedInTheLogAndPlaysNothing) {
  mltest::UiScene ui;
  auto bad = ui.game.dataDir() / "nothing.ogg";
  std::ofstream(bad) << "not a sound";
  auto clip = ml::AudioClip::Load(bad.string());
  EXPECT_FALSE(clip->loaded());
  auto* src = ui.game.engine().CreateObject("s")->AddComponent<ml::AudioSource>();
  src->clip = clip;
  src->Play();
  EXPECT_FALSE(src->isPlaying());
  bool named = false;
  for (const auto& line : ml::Log::Captured())
    named |= line.level == ml::Log::Level::Error &&
             line.text.starts_with("Cannot load the sound " + bad.string());
  EXPECT_TRUE(named);
}

}  // namespace
