#include "platform/core/Object.h"

#include <vector>

namespace fs {
namespace detail {
namespace {
// Slot 0 is never used, so a zero handle is always empty. The tables are never destroyed: objects
// held by other statics (generated textures, sprites) are destroyed at exit in an order we do not control.
std::vector<HandleSlot>& Slots() {
  static auto* slots = new std::vector<HandleSlot>(1);
  return *slots;
}
std::vector<uint32_t>& FreeSlots() {
  static auto* free = new std::vector<uint32_t>;
  return *free;
}
}  // namespace

CloneRecorder* CloneRecorder::active = nullptr;

Object* ResolveHandle(uint32_t index, uint32_t generation) {
  auto& slots = Slots();
  if (index >= slots.size()) return nullptr;
  const HandleSlot& s = slots[index];
  return s.generation == generation ? s.target : nullptr;
}
}  // namespace detail

Object::Object() {
  auto& slots = detail::Slots();
  auto& free = detail::FreeSlots();
  if (!free.empty()) {
    _handleIndex = free.back();
    free.pop_back();
  } else {
    _handleIndex = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  }
  slots[_handleIndex].target = this;
  _handleGeneration = slots[_handleIndex].generation;
}

Object::Object(const Object&) : Object() {}

Object& Object::operator=(const Object&) { return *this; }

Object::~Object() {
  auto& s = detail::Slots()[_handleIndex];
  s.target = nullptr;
  ++s.generation;
  detail::FreeSlots().push_back(_handleIndex);
}

RefBase::RefBase(const RefBase& other) : _index(other._index), _generation(other._generation) {
  if (detail::CloneRecorder::active && _index) detail::CloneRecorder::active->Record(this);
}

}  // namespace fs
