#pragma once
// ShareSheet: the device's share sheet, the way a phone offers one. The game builds a request
// (files by path, each with an optional type, a subject, a text and a result handler) and
// shows it; the sheet lets the player pick where it goes and answers once with the result and
// the identifier of the app the player chose (empty when there is none).
//
//   ml::ShareRequest request;
//   request.AddFile(path).SetSubject("My Game").SetText("Check it out!")
//          .SetCallback([](ml::ShareResult r, const std::string& app) { ... });
//   ml::ShareSheetSystem::ShowIn(engine, std::move(request));
//
// Implementations: the desktop's in-game sheet (screens/share/ShareSheetPopUp.h: save a copy to the
// pictures folder or open the folder that holds the file), and ScriptedShareSheet for tests,
// which keeps each request until the test answers it. The engine holds the one in use
// (ShareSheetSystem); the handler runs on the main thread.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Engine.h"

namespace ml {

enum class ShareResult { Unknown, Shared, NotShared };
// "Unknown", "Shared" or "NotShared".
std::string_view ShareResultName(ShareResult result);

class ShareRequest {
 public:
  using Callback = std::function<void(ShareResult result, const std::string& selectedApp)>;
  struct File {
    std::string path;
    std::string type;  // a media type such as "image/png"; empty: the sheet derives it
  };

  ShareRequest& AddFile(std::string path, std::string type = {});
  ShareRequest& SetSubject(std::string subject);
  ShareRequest& SetText(std::string text);
  ShareRequest& SetCallback(Callback callback);

  const std::vector<File>& files() const { return files_; }
  const std::string& subject() const { return subject_; }
  const std::string& text() const { return text_; }
  // Runs the handler with the sheet's answer, once: later answers are dropped.
  void Answer(ShareResult result, const std::string& selectedApp);
  bool answered() const { return answered_; }

 private:
  std::vector<File> files_;
  std::string subject_;
  std::string text_;
  Callback callback_;
  bool answered_ = false;
};

class ShareSheetService {
 public:
  virtual ~ShareSheetService() = default;
  // Shows the sheet for `request`; the answer comes later through the request's handler.
  virtual void Show(ShareRequest request) = 0;
};

// The engine's share sheet. Scenes install the device's one when none is there yet; a test
// puts its double in `service` and it stays for every later scene.
class ShareSheetSystem final : public EngineSystem {
 public:
  std::unique_ptr<ShareSheetService> service;

  // The engine's system, added empty when it has none.
  static ShareSheetSystem& Of(Engine& engine);
  // Shows `request` on the engine's sheet. With no sheet installed the request is answered
  // NotShared at once, with an error line.
  static void ShowIn(Engine& engine, ShareRequest request);
};

// The share sheet of tests: it keeps every request, and answers one only when told.
class ScriptedShareSheet final : public ShareSheetService {
 public:
  void Show(ShareRequest request) override { requests.push_back(std::move(request)); }
  // Answers the oldest request not answered yet; false when there is none.
  bool Answer(ShareResult result, const std::string& selectedApp = {});
  std::vector<ShareRequest> requests;
};

}  // namespace ml
