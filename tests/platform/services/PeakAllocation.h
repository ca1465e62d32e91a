#pragma once
// Watches the sizes passed to operator new on every thread while it lives (the test binary
// replaces the global operator new to see them): the worker thread's allocations count too.
#include <cstddef>

namespace tl::test {

class PeakAllocation {
public:
    PeakAllocation();
    ~PeakAllocation();
    PeakAllocation(const PeakAllocation&) = delete;
    PeakAllocation& operator=(const PeakAllocation&) = delete;
    /// The largest single request seen so far.
    std::size_t bytes() const;
};

}  // namespace tl::test
