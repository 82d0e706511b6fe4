#pragma once
// An ordered list of actions that a control runs when something happens to it (a click, a
// new value). Actions are set up by the scene or added at run time.

#include <algorithm>
#include <functional>
#include <vector>

namespace ml {

template <class... Args>
class UiEvent {
 public:
  using Action = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  int AddListener(Action action) {
    actions_.push_back({nextId_, std::move(action)});
    return nextId_++;
  }
  void RemoveListener(int id) {
    std::erase_if(actions_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { actions_.clear(); }
  size_t listenerCount() const { return actions_.size(); }

  // Runs every action in the order it was added. An action may add or remove actions (or
  // destroy the control): this call runs the list as it stood when it began.
  void Invoke(Args... args) const {
    std::vector<Entry> snapshot = actions_;
    for (const Entry& e : snapshot)
      if (e.action) e.action(args...);
  }

 private:
  struct Entry {
    int id;
    Action action;
  };
  std::vector<Entry> actions_;
  int nextId_ = 1;
};

}  // namespace ml
