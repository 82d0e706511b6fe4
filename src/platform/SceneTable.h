#pragma once
// The scene table: each build index names a scene and the steps that build it.

#include <functional>
#include <map>
#include <string>

namespace ml {

class Engine;

class SceneTable {
 public:
  struct Entry {
    std::string name;
    std::function<void(Engine&)> build;
  };

  void Add(int buildIndex, std::string name, std::function<void(Engine&)> build) {
    entries_[buildIndex] = {std::move(name), std::move(build)};
  }
  const Entry* Find(int buildIndex) const {
    auto it = entries_.find(buildIndex);
    return it == entries_.end() ? nullptr : &it->second;
  }
  int Count() const { return static_cast<int>(entries_.size()); }
  const std::map<int, Entry>& entries() const { return entries_; }

 private:
  std::map<int, Entry> entries_;
};

}  // namespace ml
