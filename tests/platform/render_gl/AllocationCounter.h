// Counts heap allocations made on this thread while a scope lives, so a test can show that a
// steady frame allocates nothing. The program's operator new is replaced in AllocationCounter.cpp.
#pragma once

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;
    long count() const;

private:
    long start_;
};
