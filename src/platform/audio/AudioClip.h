#pragma once
// AudioClip: a sound file (WAV or OGG) under the assets folder. Clips are loaded once and
// shared; without a sound device a clip keeps its name and plays nothing. A streamed clip
// (music) is never decoded into memory: it plays only through the music stream, which reads
// the file as it plays.

#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"

namespace ml {

class AudioClip {
 public:
  // A clip by asset path ("sounds/tick.wav"). A file that cannot be read logs an error
  // line naming it and gives a clip that plays nothing.
  static std::shared_ptr<const AudioClip> Load(const std::string& assetPath);
  // A clip for the music stream: the file is checked, not decoded. One that is not a
  // readable file logs an error line naming it and gives a clip that plays nothing.
  static std::shared_ptr<const AudioClip> Stream(const std::string& assetPath);

  const std::string& path() const { return path_; }  // asset path
  const std::string& fullPath() const { return fullPath_; }
  AudioDevice::ClipId id() const { return id_; }
  bool loaded() const { return id_ != 0 || streamed_; }
  bool streamed() const { return streamed_; }
  // Seconds; 0 when not loaded, when streamed, or while the sound device is still opening.
  float length() const { return length_; }

  AudioClip(std::string path, std::string fullPath, AudioDevice::ClipId id, float length,
            bool streamed = false)
      : path_(std::move(path)),
        fullPath_(std::move(fullPath)),
        id_(id),
        length_(length),
        streamed_(streamed) {}

 private:
  std::string path_;
  std::string fullPath_;
  AudioDevice::ClipId id_ = 0;
  float length_ = 0.0f;
  bool streamed_ = false;
};

}  // namespace ml
