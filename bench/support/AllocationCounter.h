// Heap allocations made by the whole benchmark program so far: linking AllocationCounter.cpp
// replaces the global operator new with one that counts, so a benchmark can report allocations
// per frame.
#pragma once

long AllocationCount();
