#pragma once
// Private to the nav module: one mover on a mesh: its place, its polygon corridor toward a
// target and the straightened path through it. Valid only with the mesh it entered.
#include <vector>

#include <recastnavigation/DetourPathCorridor.h>

#include "platform/nav/NavMesh.h"

namespace tl::nav {

class PathFollower {
public:
    explicit PathFollower(const NavMesh& mesh);

    /// Stands at the point of the mesh nearest p, with no path. False when the mesh is empty.
    bool enter(Vec2 p);
    /// Paths from here to the point of the mesh nearest destination; partial (to the nearest
    /// reachable point) when it cannot be reached. False when no path could be made.
    bool plan(Vec2 destination);
    /// Follows a moving destination without a search: when the point of the mesh nearest it lies
    /// in the polygon the complete path ends in, within a cell of where the path was last
    /// searched to, only the path's end moves. False otherwise (plan again).
    bool follow(Vec2 destination);
    /// Follows a move of at most reach to p (a body's push): slides along the mesh toward p,
    /// the polygons crossed joining the corridor's start, so the path on to the target stays.
    /// False when that ends farther than reach from p (p beyond a wall or off the mesh); the
    /// follower must then enter the mesh again.
    bool rejoin(Vec2 p, float reach);
    /// Forgets the path and stays where it is.
    void clearPath();
    /// Walks up to distance along the path; returns how far it got.
    float advance(float distance);

    Vec2 position() const { return fromDetour(corridor_.getPos()); }
    bool hasPath() const { return hasPath_; }
    /// The path reaches the point nearest the destination (not only the nearest reachable one).
    bool complete() const { return complete_; }
    /// Length of the path left, along its corners; 0 without a path.
    float length() const { return length_; }
    /// From the current position through each corner to the path's end.
    const std::vector<Vec2>& points() const { return points_; }

private:
    void straighten();
    /// p lies over the polygon, seen from above.
    bool over(dtPolyRef ref, Vec2 p) const;

    const NavMesh& mesh_;
    dtPathCorridor corridor_;
    bool hasPath_ = false, complete_ = false;
    float length_ = 0;
    Vec2 searchedTo_;  // the end of the last search
    std::vector<Vec2> points_;
};

}  // namespace tl::nav
