/*
 * Logs drawing calls as commands stamped with the current target, then passes them to the inner
 * backend if there is one. beginFrame empties the log and endFrame leaves it, so a frame can be
 * inspected until the next one begins. Target sizes are kept in a table here in both modes, which
 * lets setTarget check an id before it is logged or forwarded.
 */
#include "platform/render/RecordingGraphics.h"

#include <algorithm>

namespace tl {

RecordingGraphics::RecordingGraphics(PixelSize screen) : screen_(screen) {}
RecordingGraphics::RecordingGraphics(Graphics& inner) : inner_(&inner), screen_(inner.outputSize()) {}

std::vector<RecordingGraphics::Command> RecordingGraphics::commandsOf(Kind k) const {
    std::vector<Command> out;
    std::copy_if(commands_.begin(), commands_.end(), std::back_inserter(out), [k](const Command& c) { return c.kind == k; });
    return out;
}

// The reference points into commands_, so fill it in before the next record call, which may move
// the list's storage.
RecordingGraphics::Command& RecordingGraphics::record(Kind k) {
    Command c{};
    c.kind = k;
    c.target = target_;
    commands_.push_back(std::move(c));
    return commands_.back();
}

PixelSize RecordingGraphics::outputSize() const { return inner_ ? inner_->outputSize() : screen_; }

PixelSize RecordingGraphics::targetSize() const {
    if (inner_) return inner_->targetSize();
    // Ids start at 1, so id 1 is entry 0 and value 0 is left to mean the screen.
    if (target_ && target_.value <= targets_.size()) return targets_[target_.value - 1];
    return screen_;
}

void RecordingGraphics::beginFrame() {
    commands_.clear();
    target_ = {};
    if (inner_) inner_->beginFrame();
}

// Drawing falls back to the screen, but the commands stay readable.
void RecordingGraphics::endFrame() {
    target_ = {};
    ++frames_;
    if (inner_) inner_->endFrame();
}

TargetId RecordingGraphics::createTarget(int w, int h, bool smooth) {
    if (inner_) {
        TargetId t = inner_->createTarget(w, h, smooth);
        // The inner backend chooses the id here, so the table grows to reach it: id 5 on an empty
        // table makes five entries and fills the last. A null id stores nothing and is returned as
        // it is.
        if (t.value > targets_.size()) targets_.resize(t.value);
        if (t) targets_[t.value - 1] = {w, h};
        return t;
    }
    // Without an inner backend the new entry's position gives the id. Entries are never removed,
    // so a destroyed target's id is not handed out again.
    targets_.push_back({std::max(1, w), std::max(1, h)});
    return TargetId{static_cast<std::uint32_t>(targets_.size())};
}

// Zeroing the size marks the id as dead for setTarget. If it was the current target, drawing
// returns to the screen.
void RecordingGraphics::destroyTarget(TargetId t) {
    if (t && t.value <= targets_.size()) targets_[t.value - 1] = {};
    if (target_ == t) target_ = {};
    if (inner_) inner_->destroyTarget(t);
}

void RecordingGraphics::setTarget(TargetId t) {
    const bool known = !t || (t.value <= targets_.size() && targets_[t.value - 1].w > 0);
    // An unknown or destroyed id leaves the current target in place, with nothing logged or
    // forwarded.
    if (!known) return;
    target_ = t;
    record(Kind::SetTarget);
    if (inner_) inner_->setTarget(t);
}

void RecordingGraphics::setClip(std::optional<Rect> r) {
    record(Kind::SetClip).rect = r.value_or(Rect{});
    if (inner_) inner_->setClip(r);
}

void RecordingGraphics::clear(Color c) {
    record(Kind::Clear).color = c;
    if (inner_) inner_->clear(c);
}

void RecordingGraphics::fillRect(Rect r, Color c, BlendMode blend) {
    Command& cmd = record(Kind::FillRect);
    cmd.rect = r;
    cmd.color = c;
    cmd.blend = blend;
    if (inner_) inner_->fillRect(r, c, blend);
}

void RecordingGraphics::drawTexture(const Texture& t, std::optional<PixelRect> src, Rect dst, const DrawParams& p) {
    Command& cmd = record(Kind::Texture);
    cmd.rect = dst;
    cmd.color = p.tint;
    cmd.blend = p.blend;
    cmd.texture = t.name();
    cmd.source = src;
    cmd.params = p;
    if (inner_) inner_->drawTexture(t, src, dst, p);
}

void RecordingGraphics::drawTarget(TargetId t, Rect dst, Color tint, BlendMode blend, std::optional<PixelRect> src) {
    Command& cmd = record(Kind::Target);
    cmd.rect = dst;
    cmd.color = tint;
    cmd.blend = blend;
    cmd.drawnTarget = t;
    cmd.source = src;
    if (inner_) inner_->drawTarget(t, dst, tint, blend, src);
}

void RecordingGraphics::drawTriangles(const Texture* t, std::span<const Vertex> vertices, std::span<const int> indices,
                                      BlendMode blend) {
    Command& cmd = record(Kind::Triangles);
    cmd.blend = blend;
    if (t) cmd.texture = t->name();
    // Stores one vertex per index, so a quad of four vertices and six indices is logged as six.
    // Indices out of range are left out of the log, while the inner backend gets the spans
    // unchanged.
    for (int i : indices)
        if (i >= 0 && static_cast<std::size_t>(i) < vertices.size()) cmd.vertices.push_back(vertices[static_cast<std::size_t>(i)]);
    if (inner_) inner_->drawTriangles(t, vertices, indices, blend);
}

void RecordingGraphics::drawLines(std::span<const Vec2> points, Color c, bool closed) {
    Command& cmd = record(Kind::Lines);
    cmd.color = c;
    for (Vec2 p : points) cmd.vertices.push_back({p, c, {}});
    // The closed flag is not stored; it shows as the first point repeated, so a closed triangle
    // logs four vertices.
    if (closed && !points.empty()) cmd.vertices.push_back({points.front(), c, {}});
    if (inner_) inner_->drawLines(points, c, closed);
}

Image RecordingGraphics::readPixels() {
    if (inner_) return inner_->readPixels();
    // With no inner backend there are no pixels to read, so the result is a blank image of the
    // current target's size.
    const PixelSize s = targetSize();
    return Image(s.w, s.h);
}

}  // namespace tl
