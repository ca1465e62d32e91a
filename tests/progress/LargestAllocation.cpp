/*
 * Replaces the global operator new and delete with malloc and free, and notes the biggest single
 * request on a thread while a LargestAllocation lives there.
 */
#include "LargestAllocation.h"

#include <cstdlib>
#include <new>

namespace {
thread_local bool watching = false;
thread_local std::size_t largest = 0;
}  // namespace

void* operator new(std::size_t n) {
    if (watching && n > largest) largest = n;
    // malloc(0) may return null, which would look like exhausted memory.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace tl::test {

LargestAllocation::LargestAllocation() {
    watching = true;
    largest = 0;
}
LargestAllocation::~LargestAllocation() { watching = false; }
std::size_t LargestAllocation::bytes() const { return largest; }

}  // namespace tl::test
