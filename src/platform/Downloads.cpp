/*
 * Pairs each matching file with its write time, sorts the pairs, then returns the paths alone.
 */
#include "platform/Downloads.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <utility>

namespace ml {

std::vector<std::filesystem::path> KeptCopies(const std::filesystem::path& folder) {
  std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> found;
  std::error_code ec;
  // A folder that cannot be opened sets ec, so the list comes back empty.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.find(".damaged") == std::string::npos || !it->is_regular_file(ec)) continue;
    // A failed time read gives the minimum time, which sorts last.
    found.emplace_back(it->last_write_time(ec), it->path());
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    // Equal times fall back to descending path, as directory order is unspecified.
    return a.first != b.first ? a.first > b.first : a.second > b.second;
  });
  std::vector<std::filesystem::path> out;
  for (auto& [time, path] : found) out.push_back(std::move(path));
  return out;
}

}  // namespace ml
