#include "shell/CrashReportInit.h"

#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/services/ServicesPlatform.h"
#include "shell/InitServices.h"

namespace shell {

void CrashReportInit::Start() {
  ml::ServicesPlatform* services = &ServicesOf(engine());
  // First, here on the main thread: a service that blocks on its worker thread (a FIFO where a
  // file should be, a slow disk) can then never keep crash reports off.
  services->ArmCrashReports();
  services->CheckDependenciesAsync([services](ml::DependencyStatus status) {
    if (status == ml::DependencyStatus::Available) {
      services->DefaultInstance();
      return;
    }
    ml::Log::Error("Could not resolve all of the services' dependencies: " +
                   std::string(ml::DependencyStatusName(status)));
  });
}

void CrashReportInit::Update() {
  // The cheap tests come first: once the notice is shown, the count is not queried again.
  if (noticeShown_ || !crashNotice || ServicesOf(engine()).earlierCrashReports() == 0) return;
  noticeShown_ = true;
  crashNotice->SetActive(true);
}

}  // namespace shell
