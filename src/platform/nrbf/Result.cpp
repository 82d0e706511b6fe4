/*
 * Turns an Error into one log line, leaving out the offset for "graph" errors, which concern no
 * stream position.
 */
#include "platform/nrbf/Result.h"

#include <fmt/format.h>

namespace ml::nrbf {

std::string Error::Message() const {
  if (record == "stream") return fmt::format("at offset {}: {}", offset, reason);
  if (record == "graph") return fmt::format("object graph: {}", reason);
  return fmt::format("{} record at offset {}: {}", record, offset, reason);
}

}  // namespace ml::nrbf
