/*
 * Carries a share request from the game to the installed sheet and brings back one answer. The
 * setters fill the request and return it for chaining. ShowIn then moves it into the service, or
 * answers it itself when `service` is null, so the handler hears back either way.
 */
#include "platform/services/ShareSheet.h"

#include "platform/Log.h"

namespace ml {

std::string_view ShareResultName(ShareResult result) {
  switch (result) {
    case ShareResult::Shared:
      return "Shared";
    case ShareResult::NotShared:
      return "NotShared";
    case ShareResult::Unknown:
      break;
  }
  return "Unknown";
}

ShareRequest& ShareRequest::AddFile(std::string path, std::string type) {
  files_.push_back({std::move(path), std::move(type)});
  return *this;
}

ShareRequest& ShareRequest::SetSubject(std::string subject) {
  subject_ = std::move(subject);
  return *this;
}

ShareRequest& ShareRequest::SetText(std::string text) {
  text_ = std::move(text);
  return *this;
}

ShareRequest& ShareRequest::SetCallback(Callback callback) {
  callback_ = std::move(callback);
  return *this;
}

void ShareRequest::Answer(ShareResult result, const std::string& selectedApp) {
  if (answered_) return;
  // Set before the handler runs, so a handler that answers this same request again is ignored
  // instead of recursing.
  answered_ = true;
  if (callback_) callback_(result, selectedApp);
}

ShareSheetSystem& ShareSheetSystem::Of(Engine& engine) {
  if (auto* system = engine.Get<ShareSheetSystem>()) return *system;
  return engine.Add<ShareSheetSystem>();
}

void ShareSheetSystem::ShowIn(Engine& engine, ShareRequest request) {
  ShareSheetSystem& system = Of(engine);
  if (!system.service) {
    Log::Error("Cannot share: this device has no share sheet");
    request.Answer(ShareResult::NotShared, {});
    return;
  }
  system.service->Show(std::move(request));
}

bool ScriptedShareSheet::Answer(ShareResult result, const std::string& selectedApp) {
  // Answered requests stay in the list, in the order they were shown; the flag alone decides which
  // is next.
  for (ShareRequest& request : requests)
    if (!request.answered()) {
      request.Answer(result, selectedApp);
      return true;
    }
  return false;
}

}  // namespace ml
