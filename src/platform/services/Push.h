#pragma once
// Push messaging: the service hands the game a registration token (the address the game's
// server sends to) and the messages that arrive. The token is a secret: it is never logged,
// shown or stored by the game.
//
// Handlers run on the main thread, at the start of a frame (posted to the engine, as the
// advert service's events are), and may be set from any thread. A handler set after the
// token came still gets it.
//
// LocalPushMessaging works with no network: it makes a fresh random token for the run once
// a token handler is set, and delivers the messages that Deliver hands it (a desktop has no
// server to send them).

#include <functional>
#include <mutex>
#include <string>

namespace ml {

class Engine;

struct PushMessage {
  std::string from;  // the sender
  std::string text;
};

class PushMessaging {
 public:
  using TokenHandler = std::function<void(const std::string& token)>;
  using MessageHandler = std::function<void(const PushMessage& message)>;
  virtual ~PushMessaging() = default;
  // Each replaces the handler of its notification.
  virtual void OnTokenReceived(TokenHandler handler) = 0;
  virtual void OnMessageReceived(MessageHandler handler) = 0;
};

class LocalPushMessaging final : public PushMessaging {
 public:
  explicit LocalPushMessaging(Engine& engine) : engine_(engine) {}

  void OnTokenReceived(TokenHandler handler) override;
  void OnMessageReceived(MessageHandler handler) override;
  // A message arrives: posted to the message handler (dropped when there is none).
  void Deliver(PushMessage message);

 private:
  void PostToken();  // mutex_ held

  Engine& engine_;
  std::mutex mutex_;
  TokenHandler onToken_;
  MessageHandler onMessage_;
  std::string token_;
};

}  // namespace ml
