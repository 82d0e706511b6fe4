#pragma once
// A template of a scene object that is copied many times ("a new copy of the line
// template"): a name and the steps that give a fresh object its components and children.

#include <functional>
#include <string>

namespace ml {

class GameObject;

struct Template {
  std::string name;
  std::function<void(GameObject&)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace ml
