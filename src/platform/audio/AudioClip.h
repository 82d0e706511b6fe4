#pragma once
// AudioClip: a sound file (WAV or OGG) under the assets folder. Clips are loaded once and
// shared; without a sound device a clip keeps its name and plays nothing.

#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"

namespace ml {

class AudioClip {
 public:
  // A clip by asset path ("sounds/tick.wav"). A file that cannot be read logs an error
  // line naming it and gives a clip that plays nothing.
  static std::shared_ptr<const AudioClip> Load(const std::string& assetPath);

  const std::string& path() const { return path_; }  // asset path
  const std::string& fullPath() const { return fullPath_; }
  AudioDevice::ClipId id() const { return id_; }
  bool loaded() const { return id_ != 0; }
  float length() const { return length_; }  // seconds; 0 when not loaded

  AudioClip(std::string path, std::string fullPath, AudioDevice::ClipId id, float length)
      : path_(std::move(path)), fullPath_(std::move(fullPath)), id_(id), length_(length) {}

 private:
  std::string path_;
  std::string fullPath_;
  AudioDevice::ClipId id_ = 0;
  float length_ = 0.0f;
};

}  // namespace ml
