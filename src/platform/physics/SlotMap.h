// Storage behind the physics ids: values in reusable slots, each slot with a generation that
// grows when its value is removed. Iteration runs in slot order, which keeps stepping deterministic.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/physics/PhysicsId.h"

template <class T, class Id>
class SlotMap {
public:
    Id Insert(T value) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        Slot& slot = slots_[index];
        slot.value.emplace(std::move(value));
        return {index, slot.generation};
    }

    bool Remove(Id id) {
        if (!Get(id)) return false;
        Slot& slot = slots_[id.index];
        slot.value.reset();
        if (++slot.generation == 0) slot.generation = 1;
        free_.push_back(id.index);
        return true;
    }

    T* Get(Id id) {
        if (id.index >= slots_.size()) return nullptr;
        Slot& slot = slots_[id.index];
        return slot.generation == id.generation && slot.value ? &*slot.value : nullptr;
    }
    const T* Get(Id id) const { return const_cast<SlotMap*>(this)->Get(id); }

    // The id of the live value in slot `index`, or none.
    Id IdAt(uint32_t index) const {
        if (index >= slots_.size() || !slots_[index].value) return {};
        return {index, slots_[index].generation};
    }

    uint32_t SlotCount() const { return static_cast<uint32_t>(slots_.size()); }

    // Calls fn(id, value) for every live value, in slot order.
    template <class Fn>
    void ForEach(Fn&& fn) {
        for (uint32_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i].value) fn(Id{i, slots_[i].generation}, *slots_[i].value);
        }
    }

private:
    struct Slot {
        std::optional<T> value;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};
