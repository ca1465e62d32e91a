#pragma once
// Watches the sizes passed to operator new on this thread while it lives (the test binary
// replaces the global operator new to see them).
#include <cstddef>

namespace tl::test {

class LargestAllocation {
public:
    LargestAllocation();
    ~LargestAllocation();
    LargestAllocation(const LargestAllocation&) = delete;
    LargestAllocation& operator=(const LargestAllocation&) = delete;
    /// The largest single request seen so far.
    std::size_t bytes() const;
};

}  // namespace tl::test
