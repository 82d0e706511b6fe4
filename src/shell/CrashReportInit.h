#pragma once
// CrashReportInit: brings crash reporting up before the first frame.
//
//   Start        the services platform's dependency check begins
//   check done   (on the check's worker thread) available: the default app instance is
//                fetched, which arms crash reporting and mentions an earlier run's report;
//                otherwise the error line "Could not resolve all of the services'
//                dependencies: " and the status, and crash reporting stays off

#include "platform/Component.h"

namespace shell {

class CrashReportInit : public ml::Component {
 protected:
  void Start() override;
};

}  // namespace shell
