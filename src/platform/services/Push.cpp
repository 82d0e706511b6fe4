/*
 * Makes a random token on first need and posts it, like each delivered message, to the engine
 * together with a copy of the handler, so the posted call reads no member that mutex_ guards.
 */
#include "platform/services/Push.h"

#include <random>

#include "platform/Engine.h"

namespace ml {

void LocalPushMessaging::OnTokenReceived(TokenHandler handler) {
  std::lock_guard lock(mutex_);
  onToken_ = std::move(handler);
  if (!onToken_) return;
  // Made once, so a later handler gets the same 64 hex digits.
  if (token_.empty()) {
    std::random_device rd;
    static constexpr char kHex[] = "0123456789abcdef";
    for (int i = 0; i < 64; ++i) token_.push_back(kHex[rd() % 16]);
  }
  PostToken();
}

void LocalPushMessaging::OnMessageReceived(MessageHandler handler) {
  std::lock_guard lock(mutex_);
  onMessage_ = std::move(handler);
}

void LocalPushMessaging::Deliver(PushMessage message) {
  std::lock_guard lock(mutex_);
  if (!onMessage_) return;
  engine_.Post([h = onMessage_, m = std::move(message)] { h(m); });
}

void LocalPushMessaging::PostToken() {
  engine_.Post([h = onToken_, t = token_] { h(t); });
}

}  // namespace ml
