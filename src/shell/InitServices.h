#pragma once
// InitServices: starts push messaging and analytics before the first frame.
//
//   Start          the services platform's dependency check begins
//   check done     (on the check's worker thread, whatever its status) analytics
//                  collection goes on; the token and message notifications are subscribed
//   token          logs "Received a registration token" (never the token itself)
//   message        logs "Received a new message from: " and the sender
// The finishing step only calls the services and logs: it holds nothing of the game.

#include "platform/Component.h"

namespace ml {
class ServicesPlatform;
}

namespace shell {

class InitServices : public ml::Component {
 protected:
  void Start() override;
};

// The engine's services platform (Boot adds the local one).
ml::ServicesPlatform& ServicesOf(ml::Engine& engine);

}  // namespace shell
