/*
 * Words data errors and the hints that go with them. A sink stamps its file name on each error and
 * appends it to a list owned by the caller, which must outlive the sink. Hints spell out a short
 * list of allowed names, or pick the nearest one by edit distance when the list is long.
 */
#include "platform/data/DataError.h"

#include <algorithm>
#include <cctype>
#include <numeric>

namespace tl {

std::string DataError::text() const {
    std::string s = file;
    if (line > 0) s += ":" + std::to_string(line) + ":" + std::to_string(column);
    if (!path.empty()) s += ": " + path;
    if (!field.empty()) s += ": " + field;
    return s + ": " + message;
}

void ErrorSink::add(std::string path, std::string field, std::string message) {
    out_->push_back({file_, 0, 0, std::move(path), std::move(field), std::move(message)});
}

std::string joinNames(const std::vector<std::string>& names) {
    std::string s;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Three names give "a, b or c", two give "a or b", and one stands alone.
        if (i > 0) s += i + 1 == names.size() ? " or " : ", ";
        s += names[i];
    }
    return s;
}

namespace {

// Levenshtein distance ignoring case, kept in one row: row[j] holds the previous row's value until
// overwritten, and diag saves its upper-left neighbour. "Imag" against "image" gives 1.
std::size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), std::size_t{0});
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diag = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (same ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}

}  // namespace

std::string suggest(const std::string& given, const std::vector<std::string>& allowed) {
    constexpr std::size_t kShortList = 12;
    if (allowed.empty()) return "there are none";
    if (allowed.size() <= kShortList) return "expected " + joinNames(allowed);
    const auto best = std::min_element(allowed.begin(), allowed.end(), [&](auto& x, auto& y) {
        return editDistance(given, x) < editDistance(given, y);
    });
    return "did you mean " + *best + "? (" + std::to_string(allowed.size()) + " are known)";
}

}  // namespace tl
