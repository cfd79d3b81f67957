/*
 * Gives each object a slot in one table and a handle made of the slot's index and generation.
 * Freed slots are reused, last freed first, before the table grows. Nothing here locks, so objects
 * must be created and destroyed on the main thread too.
 */
#include "platform/core/Object.h"

#include <vector>

namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct SlotTable {
    SlotTable() { free.reserve(4096); }  // freeing objects in play does not allocate
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty: the null handle
    std::vector<uint32_t> free;
    int live = 0;
};
SlotTable& Table() {
    static SlotTable table;
    return table;
}
}  // namespace

Object::Object() {
    auto& table = Table();
    uint32_t index;
    if (!table.free.empty()) {
        index = table.free.back();
        table.free.pop_back();
    } else {
        index = static_cast<uint32_t>(table.slots.size());
        table.slots.push_back({});
    }
    table.slots[index].object = this;
    handle_ = {index, table.slots[index].generation};
    ++table.live;
}

Object::~Object() {
    auto& table = Table();
    Slot& slot = table.slots[handle_.index];
    slot.object = nullptr;
    // Makes old handles stale: after the object with handle {5, 1} dies, the next one in slot 5
    // gets {5, 2}, and {5, 1} resolves to nullptr.
    ++slot.generation;
    table.free.push_back(handle_.index);
    --table.live;
}

Object* Object::Resolve(ObjectHandle handle) {
    if (handle.index == 0) return nullptr;
    auto& slots = Table().slots;
    if (handle.index >= slots.size()) return nullptr;
    const Slot& slot = slots[handle.index];
    return slot.generation == handle.generation ? slot.object : nullptr;
}

int Object::LiveCount() { return Table().live; }
