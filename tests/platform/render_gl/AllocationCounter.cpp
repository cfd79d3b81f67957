#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local long tAllocations = 0;
thread_local int tCounters = 0;
}  // namespace

void* operator new(std::size_t size) {
    if (tCounters > 0) ++tAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

AllocationCounter::AllocationCounter() : start_(tAllocations) { ++tCounters; }
AllocationCounter::~AllocationCounter() { --tCounters; }
long AllocationCounter::count() const { return tAllocations - start_; }
