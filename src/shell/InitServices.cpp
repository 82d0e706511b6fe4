#include "shell/InitServices.h"

#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/services/ServicesPlatform.h"

namespace shell {
namespace {

// A sender is outside input: it keeps to one line of the log.
std::string OneLine(const std::string& text) {
  std::string out;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    out.push_back(u < 0x20 || u == 0x7f ? '?' : c);
  }
  return out;
}

}  // namespace

ml::ServicesPlatform& ServicesOf(ml::Engine& engine) {
  if (auto* system = engine.Get<ml::ServicesSystem>()) return system->platform();
  // An engine booted without one (a tool) gets the local platform on first use.
  return engine.Add<ml::ServicesSystem>(std::make_shared<ml::LocalServicesPlatform>(engine))
      .platform();
}

void InitServices::Start() {
  ml::ServicesPlatform* services = &ServicesOf(engine());
  services->CheckDependenciesAsync([services](ml::DependencyStatus) {
    services->analytics().SetAnalyticsCollectionEnabled(true);
    services->messaging().OnTokenReceived(
        [](const std::string&) { ml::Log::Info("Received a registration token"); });
    services->messaging().OnMessageReceived([](const ml::PushMessage& message) {
      ml::Log::Info("Received a new message from: " + OneLine(message.from));
    });
  });
}

}  // namespace shell
