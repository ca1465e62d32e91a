#pragma once
// Contract other modules build on: the headless drawing backend for tests. It keeps the list of
// what the current frame drew, so a test can check what was drawn, where and in what order;
// given another backend it forwards every call there too (a software SdlGraphics gives pixels).
#include <string>
#include <vector>

#include "platform/render/Graphics.h"

namespace tl {

class RecordingGraphics : public Graphics {
public:
    /// Records only, onto a screen of this size; readPixels gives a transparent image.
    explicit RecordingGraphics(PixelSize screen = {1280, 720});
    /// Records and forwards to inner (not owned), whose screen size it reports.
    explicit RecordingGraphics(Graphics& inner);

    enum class Kind { Clear, FillRect, Texture, Target, Triangles, Lines, SetTarget, SetClip };
    struct Command {
        Kind kind;
        TargetId target;          // the target drawn into (for SetTarget: the new target)
        Rect rect;                // destination (Clip: the clip, zero when none)
        Color color;              // fill, clear or line colour; the tint for textures and targets
        BlendMode blend = BlendMode::None;
        std::string texture;      // name of the texture drawn
        std::optional<PixelRect> source;
        DrawParams params;
        TargetId drawnTarget;     // Kind::Target: which target was drawn
        std::vector<Vertex> vertices;  // Kind::Triangles (expanded per index), Kind::Lines (positions)
    };
    /// Everything drawn since the last beginFrame().
    const std::vector<Command>& commands() const { return commands_; }
    /// Commands of one kind.
    std::vector<Command> commandsOf(Kind k) const;
    int framesShown() const { return frames_; }
    /// Changes the recorded screen size (a window resize); no effect when forwarding.
    void resize(PixelSize screen) { screen_ = screen; }

    PixelSize outputSize() const override;
    PixelSize targetSize() const override;
    void beginFrame() override;
    void endFrame() override;
    TargetId createTarget(int w, int h, bool smooth) override;
    void destroyTarget(TargetId t) override;
    void setTarget(TargetId t) override;
    TargetId target() const override { return target_; }
    void setClip(std::optional<Rect> r) override;
    void clear(Color c) override;
    void fillRect(Rect r, Color c, BlendMode blend) override;
    void drawTexture(const Texture& t, std::optional<PixelRect> src, Rect dst, const DrawParams& p) override;
    bool joinsTargetParts() const override { return inner_ ? inner_->joinsTargetParts() : true; }
    void drawTarget(TargetId t, Rect dst, Color tint, BlendMode blend, std::optional<PixelRect> src) override;
    void drawTriangles(const Texture* t, std::span<const Vertex> vertices, std::span<const int> indices,
                       BlendMode blend) override;
    void drawLines(std::span<const Vec2> points, Color c, bool closed) override;
    Image readPixels() override;

private:
    Command& record(Kind k);
    Graphics* inner_ = nullptr;
    PixelSize screen_;
    std::vector<PixelSize> targets_;  // index value-1; {0,0} once destroyed
    TargetId target_;
    std::vector<Command> commands_;
    int frames_ = 0;
};

}  // namespace tl
