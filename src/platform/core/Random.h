#pragma once
// The engine's one random generator; a seed fixes every draw of a run.
#include <cstdint>

namespace tl {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }

    /// Uniform integer from a to b - 1 (b excluded); a when b <= a.
    int range(int a, int b);
    /// Uniform number from a to b, both included.
    float range(float a, float b);
    /// Uniform 64 random bits.
    std::uint64_t next();

private:
    std::uint64_t seed_ = 0, s_[4] = {};
};

}  // namespace tl
