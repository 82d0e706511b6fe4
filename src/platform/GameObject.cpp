/*
 * Keeps the scene tree, in which each parent owns its children and each object its components, and
 * tells components when their visibility changes. An object is shown only if it and all its
 * ancestors are active, so SetActive and SetParent compare that state before and after the change
 * and call PropagateActive only when it differs. The engine holds the roots and runs the awake
 * steps and routines.
 */
#include "platform/GameObject.h"

#include <algorithm>
#include <cassert>

#include "platform/Engine.h"

namespace ml {

GameObject::GameObject(Engine& engine, std::string n)
    : name(std::move(n)), engine_(engine), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool wasShown = activeInHierarchy();
  activeSelf_ = active;
  bool nowShown = activeInHierarchy();
  // Switching an object under a hidden parent changes only its own flag; its components hear
  // nothing until the parent is shown.
  if (wasShown != nowShown) PropagateActive(nowShown);
}

void GameObject::PropagateActive(bool nowShown) {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.destroyPending_) continue;
    if (nowShown) {
      if (!c.awoken_) {
        // Inside a build the first Awake is left to FlushAwake, when the whole copy is wired up.
        if (engine_.building_ == 0) engine_.AwakeAndEnable(c);
      } else if (c.enabled_) {
        c.OnEnable();
      }
    } else {
      // A hidden object's routines end with it.
      engine_.StopRoutinesOf(c);
      if (c.awoken_ && c.enabled_) c.OnDisable();
    }
  }
  // Handlers above may reparent or add children; walk a snapshot.
  std::vector<Ref<GameObject>> kids;
  kids.reserve(children_.size());
  for (auto& ch : children_) kids.emplace_back(ch.get());
  // Children that are themselves inactive see no change.
  for (auto& k : kids)
    if (k && k->parent_ == this && k->activeSelf_) k->PropagateActive(nowShown);
}

size_t GameObject::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : engine_.roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return i;
  return 0;
}

void GameObject::SetParent(GameObject* newParent) {
  if (newParent == parent_) return;
  for (GameObject* p = newParent; p; p = p->parent_) assert(p != this && "cycle in the scene tree");
  auto& from = parent_ ? parent_->children_ : engine_.roots_;
  auto it = std::find_if(from.begin(), from.end(), [&](auto& u) { return u.get() == this; });
  assert(it != from.end());
  // Held here while between lists; erasing the slot without this would delete the object.
  std::unique_ptr<GameObject> self = std::move(*it);
  from.erase(it);
  bool wasShown = activeInHierarchy();
  parent_ = newParent;
  auto& to = parent_ ? parent_->children_ : engine_.roots_;
  to.push_back(std::move(self));
  // Only roots survive a scene load by themselves; a child shares its parent's fate.
  if (parent_) survives_ = false;
  bool nowShown = activeInHierarchy();
  if (wasShown != nowShown) PropagateActive(nowShown);
}

GameObject* GameObject::AddChild(std::string childName) {
  return engine_.CreateObject(std::move(childName), this);
}

// Each part picks the first live child of that name and never goes back: if two children are
// called "a" and only the second has "b", "a/b" gives nullptr. An empty path gives the object
// itself.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty() && at) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (const auto& ch : at->children_)
      if (ch->name == part && !ch->destroyPending_) {
        next = ch.get();
        break;
      }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(at);
}

GameObject* GameObject::FindDeep(std::string_view childName) const {
  for (const auto& ch : children_) {
    if (ch->destroyPending_) continue;
    if (ch->name == childName) return ch.get();
    if (GameObject* g = ch->FindDeep(childName)) return g;
  }
  return nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component& ref = *c;
  ref.owner_ = this;
  // Stored before Register, which may run Awake at once, so that the component is already in its
  // owner's list by then.
  components_.push_back(std::move(c));
  engine_.Register(ref);
}

}  // namespace ml
