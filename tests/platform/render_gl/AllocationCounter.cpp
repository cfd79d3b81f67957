#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local long tAllocations = 0;
thread_local int tCounters = 0;

void* Allocate(std::size_t size) noexcept {
    if (tCounters > 0) ++tAllocations;
    return std::malloc(size ? size : 1);
}
}  // namespace

// Every unaligned form, so that memory from any of them (libraries use the nothrow ones) is freed
// by the matching delete; the aligned forms stay the runtime's, new and delete alike.
void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

AllocationCounter::AllocationCounter() : start_(tAllocations) { ++tCounters; }
AllocationCounter::~AllocationCounter() { --tCounters; }
long AllocationCounter::count() const { return tAllocations - start_; }
