#pragma once
// Private to rendering: the 2D light of a view. The light map (coarser than the view, smoothly
// stretched) starts at the ambient colour, each point light adds its soft circle,
// cut by the shadows of the occluders in its reach (Shadows.h), and the map is multiplied
// over what the view has drawn, so the unlit rest stays dark. Only the squares the lights reach
// are stretched from the map (where their lit areas lie); the rest is multiplied by the ambient
// colour, which is the same.
#include <vector>

#include "platform/render/CameraView.h"
#include "platform/render/Shadows.h"

namespace tl {

class PointLight;
class LightOccluder;

class LightPass {
public:
    /// Screen pixels per light map pixel, each way, for a view: as many as leave the map at
    /// least kMapPixelsPerUnit a world unit (as fine as the sprites' own pixels, so that shadow
    /// edges and lit faces stay as sharp as what they fall on), at most kMaxDownscale.
    static int downscale(const CameraView& view);
    static constexpr float kMapPixelsPerUnit = 16;
    static constexpr int kMaxDownscale = 4;

    /// Lights the view's rectangle; returns how many lights it drew.
    int draw(Graphics& g, const CameraView& view, Color ambient, const std::vector<PointLight*>& lights,
             const std::vector<LightOccluder*>& occluders);
    /// Frees the targets made on g (call before switching backends).
    void release(Graphics& g);

private:
    TargetId mapFor(Graphics& g, PixelSize size);
    /// Draws the light into the map; true when it was cut by shadows (vertices_ hold its area).
    bool drawLight(Graphics& g, const CameraView& view, const PointLight& l, int down);
    std::vector<OccluderShape> shapes_;  // this frame's occluders in world space
    LitArea area_;
    std::vector<Vertex> vertices_;
    struct Map {
        Graphics* owner;
        PixelSize size;
        TargetId id;
    };
    std::vector<Map> maps_;
};

}  // namespace tl
