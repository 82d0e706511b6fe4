#pragma once
// RewardedAdRequest: what the game tells the advert service with every load: the devices
// that only get test adverts, keywords, whether the app is directed at children, and extra
// key/value parameters. Built by chained calls:
//
//   RewardedAdRequest r;
//   r.AddTestDevice(RewardedAdRequest::kEmulator).AddKeyword("game")
//    .TagForChildDirectedTreatment(false).AddExtra("color_bg", "9B30FF");

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ml {

class RewardedAdRequest {
 public:
  // The test-device entry that stands for every emulator.
  static constexpr const char* kEmulator = "EMULATOR";

  // Once per entry, in order; a repeated identifier is kept as given.
  RewardedAdRequest& AddTestDevice(std::string deviceId) {
    testDevices_.push_back(std::move(deviceId));
    return *this;
  }
  RewardedAdRequest& AddKeyword(std::string keyword) {
    keywords_.push_back(std::move(keyword));
    return *this;
  }
  RewardedAdRequest& TagForChildDirectedTreatment(bool childDirected) {
    childDirected_ = childDirected;
    return *this;
  }
  RewardedAdRequest& AddExtra(std::string key, std::string value) {
    extras_.emplace_back(std::move(key), std::move(value));
    return *this;
  }

  const std::vector<std::string>& testDevices() const { return testDevices_; }
  const std::vector<std::string>& keywords() const { return keywords_; }
  // Unset until tagged either way.
  std::optional<bool> childDirected() const { return childDirected_; }
  const std::vector<std::pair<std::string, std::string>>& extras() const { return extras_; }

 private:
  std::vector<std::string> testDevices_;
  std::vector<std::string> keywords_;
  std::optional<bool> childDirected_;
  std::vector<std::pair<std::string, std::string>> extras_;
};

}  // namespace ml
