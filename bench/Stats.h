#pragma once
// The order statistics every benchmark reports of its samples.
#include <algorithm>
#include <vector>

namespace tl::bench {

/// The middle sample (the upper one of an even count); 0 for none.
inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

/// The sample nine tenths of the way up; 0 for none.
inline double p90(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() * 9 / 10];
}

}  // namespace tl::bench
