#pragma once
// The persistent object of the rewarded videos and the background music, "AdManager": an
// AdManager with the four ad units from settings.json and the looping music source. Every
// scene that can be the first of a run adds it; the first copy survives every scene change
// and a later scene's copy removes itself at creation.

#include <memory>

namespace ml {
class Engine;
class RewardedAdService;
}  // namespace ml

namespace economy {
class AdManager;
}

namespace scenes {

// `service` is where the videos come from (a test's scripted service); nullptr: the local one.
economy::AdManager* AddAdManager(ml::Engine& engine,
                                 std::shared_ptr<ml::RewardedAdService> service = nullptr);

}  // namespace scenes
