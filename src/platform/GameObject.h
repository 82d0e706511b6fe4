#pragma once
// GameObject: a named scene object with a transform, ordered children and components.
//
// It has its own active flag and an effective one: it is shown only when it and every parent
// are active. Destroying it (Engine::Destroy) takes effect at the end of the frame.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

namespace ml {

class Engine;

class GameObject : public Object {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  std::string name;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Engine& engine() const { return engine_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  // Survives scene changes (root objects only).
  bool survivesSceneChange() const { return survives_; }

  GameObject* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  GameObject* child(size_t i) const { return children_.at(i).get(); }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  size_t siblingIndex() const;
  // Moves this object under `newParent` (nullptr: to the scene's roots), keeping its local
  // transform, as the last child.
  void SetParent(GameObject* newParent);

  // A new empty child, last in order.
  GameObject* AddChild(std::string childName);
  // A direct child by name, or a path "a/b/c" of names below this object.
  GameObject* Find(std::string_view path) const;
  // The first descendant (depth first, in child order) with this name.
  GameObject* FindDeep(std::string_view childName) const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeHidden = false) const {
    if (!includeHidden && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& ch : children_)
      if (T* t = ch->GetComponentInChildren<T>(includeHidden)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeHidden = false) const {
    if (!includeHidden && !activeInHierarchy()) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) out.push_back(t);
    for (const auto& ch : children_) ch->GetComponentsInChildren<T>(out, includeHidden);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;

  void Attach(std::unique_ptr<Component> c);
  // Runs OnEnable/OnDisable (and a first Awake) for this subtree after its effective
  // active state changed from `wasShown`.
  void PropagateActive(bool nowShown);

  Engine& engine_;
  Transform transform_;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool survives_ = false;
  bool destroyPending_ = false;
};

}  // namespace ml
