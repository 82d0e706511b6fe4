#pragma once
// CrashReportInit: brings crash reporting up before the first frame.
//
//   Start        crash reports are armed here, on the main thread, before anything that can
//                block; then the services platform's dependency check begins
//   check done   (on the check's worker thread) available: the default app instance is
//                fetched, which mentions an earlier run's report; otherwise the error line
//                "Could not resolve all of the services' dependencies: " and the status
//   each frame   once crash reporting has found a report of an earlier run, `crashNotice`
//                is shown (once; the report is marked seen, so the next start says nothing)

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace shell {

class CrashReportInit : public ml::Component {
 public:
  // A small notice for the player that the game closed unexpectedly last time (optional).
  ml::Ref<ml::GameObject> crashNotice;

 protected:
  void Start() override;
  void Update() override;

 private:
  bool noticeShown_ = false;
};

}  // namespace shell
