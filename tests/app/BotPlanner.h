#pragma once
// The bot's eyes: the level on a fine grid as the player's body meets it, built from the runner's
// map and the props and traps `list` shows, and the ways through it.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <queue>
#include <string>
#include <utility>
#include <vector>

namespace tl::app::bot {

struct P {
    double x = 0, y = 0;
};
inline double dist(P a, P b) { return std::hypot(a.x - b.x, a.y - b.y); }

using nlohmann::json;

/// The level on a fine grid as the player's body meets it: where it fits clear of walls and
/// props, where spikes would hurt it and where quicksand would slow it.
class Planner {
public:
    static constexpr double kStep = 0.25;  // the fine grid's cell
    static constexpr double kBody = 0.37;  // the player's radius and a hair of room

    explicit Planner(const json& map) {
        origin_ = {map["origin"][0].get<double>(), map["origin"][1].get<double>()};
        cell_ = map["cellSize"].get<double>();
        const auto& rows = map["rows"];
        rows_ = int(rows.size());
        cols_ = rows_ ? int(rows[0].get<std::string>().size()) : 0;
        for (int r = 0; r < rows_; ++r) walls_.push_back(rows[std::size_t(rows_ - 1 - r)].get<std::string>());
        w_ = int(std::ceil(cols_ * cell_ / kStep));
        h_ = int(std::ceil(rows_ * cell_ / kStep));
        cost_.assign(std::size_t(w_) * std::size_t(h_), kFree);
        for (int j = 0; j < h_; ++j)
            for (int i = 0; i < w_; ++i)
                if (nearWall(centre(i, j))) cost_[index(i, j)] = kBlocked;
    }

    /// Sarcophagi, levers, a closed door: the body stays off them.
    void addSolid(P c, P half) { mark(c, half, kBody, kBlocked); }
    /// Spikes: crossed only where there is no way round.
    void addHazard(P c, P half) { mark(c, half, kBody, kHazard); }
    /// Quicksand: a quarter of the pace while the body is in it.
    void addSlow(P c, P half) { mark(c, half, kBody - 0.1, kSlow); }

    /// Waypoints from `from` to a spot within reach of `to` (or, with reach 0, the free spot
    /// nearest it); empty when there is none.
    std::vector<P> route(P from, P to, double reach) const {
        const std::optional<Way> way = search(from, to, reach);
        return way ? pulled(way->cells) : std::vector<P>{};
    }

    /// What the walk of route() costs, its length with quicksand and spikes weighed as the route
    /// weighs them, with the spot where it ends; kNoWay when there is no way.
    double length(P from, P to, double reach, P* end = nullptr) const {
        const std::optional<Way> way = search(from, to, reach);
        if (end) *end = way ? centreOf(way->cells.back()) : to;
        return way ? way->cost : kNoWay;
    }
    static constexpr double kNoWay = 1e6;

private:
    struct Way {
        double cost;
        std::vector<int> cells;
    };

    std::optional<Way> search(P from, P to, double reach) const {
        const std::optional<int> start = nearestFree(from);
        if (!start) return std::nullopt;
        std::vector<int> goals;
        if (reach > 0) {
            for (int k = 0; k < int(cost_.size()); ++k)
                if (cost_[std::size_t(k)] != kBlocked && dist(centreOf(k), to) <= reach) goals.push_back(k);
        } else if (auto g = nearestFree(to)) {
            goals.push_back(*g);
        }
        if (goals.empty()) return std::nullopt;
        std::vector<char> isGoal(cost_.size(), 0);
        for (int g : goals) isGoal[std::size_t(g)] = 1;
        auto h = [&](int k) { return std::max(0.0, dist(centreOf(k), to) - reach); };

        std::vector<double> best(cost_.size(), 1e18);
        std::vector<int> from_(cost_.size(), -1);
        using Item = std::pair<double, int>;
        std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
        best[std::size_t(*start)] = 0;
        open.push({h(*start), *start});
        int found = -1;
        while (!open.empty()) {
            const auto [f, k] = open.top();
            open.pop();
            if (f - h(k) > best[std::size_t(k)] + 1e-9) continue;
            if (isGoal[std::size_t(k)]) {
                found = k;
                break;
            }
            const int i = k % w_, j = k / w_;
            for (int dj = -1; dj <= 1; ++dj)
                for (int di = -1; di <= 1; ++di) {
                    if (!di && !dj) continue;
                    const int ni = i + di, nj = j + dj;
                    if (!inside(ni, nj) || blocked(ni, nj)) continue;
                    if (di && dj && (blocked(i + di, j) || blocked(i, j + dj))) continue;
                    const int n = nj * w_ + ni;
                    const double step = (di && dj ? 1.41421356 : 1.0) * kStep *
                                        std::max(weight(cost_[std::size_t(k)]), weight(cost_[std::size_t(n)]));
                    if (best[std::size_t(k)] + step < best[std::size_t(n)]) {
                        best[std::size_t(n)] = best[std::size_t(k)] + step;
                        from_[std::size_t(n)] = k;
                        open.push({best[std::size_t(n)] + h(n), n});
                    }
                }
        }
        if (found < 0) return std::nullopt;
        std::vector<int> cells;
        for (int k = found; k >= 0; k = from_[std::size_t(k)]) cells.insert(cells.begin(), k);
        return Way{best[std::size_t(found)], std::move(cells)};
    }

    static constexpr std::uint8_t kFree = 0, kSlow = 1, kHazard = 2, kBlocked = 3;
    static double weight(std::uint8_t c) { return c == kFree ? 1 : c == kSlow ? 5 : 400; }

    std::size_t index(int i, int j) const { return std::size_t(j) * std::size_t(w_) + std::size_t(i); }
    bool inside(int i, int j) const { return i >= 0 && j >= 0 && i < w_ && j < h_; }
    bool blocked(int i, int j) const { return !inside(i, j) || cost_[index(i, j)] == kBlocked; }
    P centre(int i, int j) const { return {origin_.x + (i + 0.5) * kStep, origin_.y + (j + 0.5) * kStep}; }
    P centreOf(int k) const { return centre(k % w_, k / w_); }
    std::optional<int> cellAt(P p) const {
        const int i = int(std::floor((p.x - origin_.x) / kStep)), j = int(std::floor((p.y - origin_.y) / kStep));
        if (!inside(i, j)) return std::nullopt;
        return j * w_ + i;
    }

    static double boxDistance(P p, P c, P half) {
        const double dx = std::max(0.0, std::fabs(p.x - c.x) - half.x), dy = std::max(0.0, std::fabs(p.y - c.y) - half.y);
        return std::hypot(dx, dy);
    }
    bool wallAt(int cx, int cy) const {
        return cx < 0 || cy < 0 || cx >= cols_ || cy >= rows_ || walls_[std::size_t(cy)][std::size_t(cx)] != '.';
    }
    bool nearWall(P p) const {
        const int x0 = int(std::floor((p.x - kBody - origin_.x) / cell_)), x1 = int(std::floor((p.x + kBody - origin_.x) / cell_));
        const int y0 = int(std::floor((p.y - kBody - origin_.y) / cell_)), y1 = int(std::floor((p.y + kBody - origin_.y) / cell_));
        for (int cy = y0; cy <= y1; ++cy)
            for (int cx = x0; cx <= x1; ++cx) {
                const P c{origin_.x + (cx + 0.5) * cell_, origin_.y + (cy + 0.5) * cell_};
                if (wallAt(cx, cy) && boxDistance(p, c, {cell_ / 2, cell_ / 2}) < kBody) return true;
            }
        return false;
    }
    void mark(P c, P half, double margin, std::uint8_t kind) {
        for (int j = 0; j < h_; ++j)
            for (int i = 0; i < w_; ++i) {
                std::uint8_t& cost = cost_[index(i, j)];
                if (cost < kind && boxDistance(centre(i, j), c, half) < margin) cost = kind;
            }
    }
    std::optional<int> nearestFree(P p) const {
        std::optional<int> out;
        double bestDistance = 1.5;  // farther than this, p is not a place to stand by
        for (int k = 0; k < int(cost_.size()); ++k)
            if (cost_[std::size_t(k)] != kBlocked)
                if (const double d = dist(centreOf(k), p); d < bestDistance) {
                    bestDistance = d;
                    out = k;
                }
        return out;
    }
    // The cells of a path pulled tight: each waypoint goes as far as a straight walk keeps to
    // ground no worse than the path itself crossed on the way.
    std::vector<P> pulled(const std::vector<int>& cells) const {
        std::vector<P> out;
        std::size_t i = 0;
        while (i + 1 < cells.size()) {
            std::size_t reach = i + 1;
            std::uint8_t worst = std::max(cost_[std::size_t(cells[i])], cost_[std::size_t(cells[i + 1])]);
            for (std::size_t j = i + 2; j < cells.size(); ++j) {
                worst = std::max(worst, cost_[std::size_t(cells[j])]);
                if (!straight(centreOf(cells[i]), centreOf(cells[j]), worst)) break;
                reach = j;
            }
            out.push_back(centreOf(cells[reach]));
            i = reach;
        }
        if (out.empty()) out.push_back(centreOf(cells.front()));
        return out;
    }
    bool straight(P a, P b, std::uint8_t worst) const {
        const int n = int(std::ceil(dist(a, b) / 0.05)) + 1;
        for (int s = 0; s <= n; ++s) {
            const double t = double(s) / n;
            const auto k = cellAt({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
            if (!k || cost_[std::size_t(*k)] > worst) return false;
        }
        return true;
    }

    P origin_;
    double cell_ = 1;
    int rows_ = 0, cols_ = 0, w_ = 0, h_ = 0;
    std::vector<std::string> walls_;  // bottom row first
    std::vector<std::uint8_t> cost_;
};

}  // namespace tl::app::bot
