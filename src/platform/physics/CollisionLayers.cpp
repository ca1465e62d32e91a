/*
 * Holds the process-wide table of layer names and the mask of layers each one meets. A layer's
 * position in names_ is both its row in masks_ and its bit, so the two must change together.
 * define checks everything on local copies and writes the members last, which is how a rejected
 * table leaves the old one intact.
 */
#include "platform/physics/CollisionLayers.h"

#include <algorithm>

namespace tl {

CollisionLayers& CollisionLayers::instance() {
    static CollisionLayers table;
    return table;
}

void CollisionLayers::reset() {
    names_ = {kDefault};
    std::fill(std::begin(masks_), std::end(masks_), std::uint16_t{0});
    masks_[0] = bitOf(0);
}

std::string CollisionLayers::define(const std::vector<std::string>& names,
                                    const std::vector<std::pair<std::string, std::string>>& passThrough) {
    if (names.size() > kMaxLayers)
        return std::to_string(names.size()) + " layers; there can be at most " + std::to_string(kMaxLayers);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty()) return "layer " + std::to_string(i) + " has no name";
        // Looks only at the names before i, so a name does not match itself and the second of a
        // pair is the one reported.
        if (std::find(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(i), names[i]) !=
            names.begin() + static_cast<std::ptrdiff_t>(i))
            return "layer \"" + names[i] + "\" is named twice";
    }
    if (std::find(names.begin(), names.end(), kDefault) == names.end())
        return std::string("there is no \"") + kDefault + "\" layer, which colliders without a layer are on";
    // Gives names.size() for a name that is missing; the loop below must reject that before using
    // it as a row.
    auto index = [&names](const std::string& n) {
        return static_cast<int>(std::find(names.begin(), names.end(), n) - names.begin());
    };
    std::uint16_t masks[kMaxLayers] = {};
    // Three names give 0b111. Sixteen give 0xFFFF, as the shift is done in a wider unsigned type
    // before narrowing.
    const auto all = static_cast<std::uint16_t>((1u << names.size()) - 1);
    for (std::size_t i = 0; i < names.size(); ++i) masks[i] = all;
    for (const auto& [a, b] : passThrough) {
        const int ia = index(a), ib = index(b);
        for (const auto& [name, at] : {std::pair{&a, ia}, {&b, ib}})
            if (at == static_cast<int>(names.size())) return "the pair \"" + a + "\", \"" + b + "\" names \"" + *name + "\", which is no layer";
        // Cleared in both rows to keep the table symmetric. With three layers, the pair of 1 and 2
        // turns row 1 from 7 into 3 and row 2 from 7 into 5. A layer paired with itself loses its
        // own bit.
        masks[ia] = static_cast<std::uint16_t>(masks[ia] & ~bitOf(ib));
        masks[ib] = static_cast<std::uint16_t>(masks[ib] & ~bitOf(ia));
    }
    names_ = names;
    // Copies all the rows, so those past the last name become 0 and nothing of a longer old table
    // remains.
    std::copy(std::begin(masks), std::end(masks), masks_);
    return "";
}

int CollisionLayers::find(std::string_view name) const {
    const auto it = std::find(names_.begin(), names_.end(), name);
    return it == names_.end() ? -1 : static_cast<int>(it - names_.begin());
}

std::string CollisionLayers::list() const {
    std::string out;
    for (const std::string& n : names_) out += (out.empty() ? "\"" : ", \"") + n + "\"";
    return out;
}

}  // namespace tl
