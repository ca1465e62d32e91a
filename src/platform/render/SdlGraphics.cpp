/*
 * Implements the Graphics interface on an SDL_Renderer, either one handed in or a software one
 * drawing into a surface owned here. With batching on, fills and straight copies gather in Impl
 * while texture and blend stay the same; calls that draw another way or change the target or clip
 * flush first, so the drawing order holds. Textures upload on first use, and the upload stays with
 * the Texture, marked with the serial of the backend that made it. Uploads let go of are queued
 * and destroyed once endFrame has presented.
 */
#include "platform/render/SdlGraphics.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace tl {

namespace {

// Clamps before scaling, so 1.7 gives 255 instead of wrapping round; 0.5 scales to 127.5 and
// rounds to 128.
Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_BlendMode sdlBlend(BlendMode b) {
    switch (b) {
        case BlendMode::None: return SDL_BLENDMODE_NONE;
        case BlendMode::Alpha: return SDL_BLENDMODE_BLEND;
        case BlendMode::Add: return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply: return SDL_BLENDMODE_MOD;
    }
    // Reached only by a value outside the four cases above, which then blends as ordinary alpha.
    return SDL_BLENDMODE_BLEND;
}

// Counts from 1 and gives no number twice, so an upload left by a destroyed backend is not
// mistaken for one of a later backend, as could happen if addresses were compared.
std::uint64_t nextSerial() {
    static std::uint64_t next = 0;
    return ++next;
}

SDL_FRect sdlRect(Rect r) { return {r.x, r.y, r.w, r.h}; }

// The modulation is state of the SDL texture and stays after the draw, so every path that draws a
// texture sets it again first.
void tint(SDL_Texture* t, Color c) {
    SDL_SetTextureColorMod(t, byte(c.r), byte(c.g), byte(c.b));
    SDL_SetTextureAlphaMod(t, byte(c.a));
}

}  // namespace

struct SdlGraphics::Impl {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // software backend only; then the renderer is ours too
    // Uploads let go of during a frame die after it is shown: a software GL deleting a texture
    // a draw still waits on finishes the whole frame drawn so far first, stalling the rest.
    // Textures outliving us skip destruction.
    struct Doomed {
        std::vector<SDL_Texture*> textures;
    };
    // The only lasting strong reference. Upload deleters hold weak ones, so resetting it tells
    // them that this backend is gone.
    std::shared_ptr<Doomed> alive = std::make_shared<Doomed>();
    std::uint64_t serial = nextSerial();
    // Destroying a target leaves a null slot, never a shorter list, so other ids stay valid and an
    // old id cannot come to name a newer target.
    std::vector<SDL_Texture*> targets;                      // TargetId value - 1
    std::vector<SDL_Vertex> vertices;                       // drawTriangles' scratch, kept between calls
    TargetId target;
    PixelSize screen;

    // Straight copies of one texture (a target's too) or plain fills with one blend, one after
    // another, go to SDL as one geometry call: SDL sends each as a draw call of its own, and a
    // software GL pays for every one. Not on SDL's software renderer, which draws copies its own
    // way. The batch holds its texture's upload, so that a texture dropped after its draw lives
    // until sent.
    bool batching = false;
    SDL_Texture* batchTexture = nullptr;  // null: plain colour
    std::shared_ptr<void> batchUpload;
    SDL_BlendMode batchBlend = SDL_BLENDMODE_NONE;
    std::vector<SDL_Vertex> batch;
    std::vector<int> batchIndices;

    // Sends the waiting quads as one call and empties the batch. It must run before anything that
    // draws directly, reads pixels, or changes the target or clip, or the quads would land too
    // late or in the wrong place.
    void flush() {
        if (batch.empty()) return;
        if (batchTexture) {
            // The tint is already in each vertex's colour, so the texture's own modulation goes
            // back to neutral.
            SDL_SetTextureColorMod(batchTexture, 255, 255, 255);
            SDL_SetTextureAlphaMod(batchTexture, 255);
            SDL_SetTextureBlendMode(batchTexture, batchBlend);
        } else {
            // With no texture to carry the blend mode, geometry takes it from the renderer's draw
            // blend mode.
            SDL_SetRenderDrawBlendMode(renderer, batchBlend);
        }
        SDL_RenderGeometry(renderer, batchTexture, batch.data(), static_cast<int>(batch.size()), batchIndices.data(),
                           static_cast<int>(batchIndices.size()));
        batch.clear();
        batchIndices.clear();
        // Let go only after the geometry call. If this was the last reference, the deleter merely
        // queues the texture, which lives on until destroyDoomed.
        batchUpload.reset();
        batchTexture = nullptr;
    }

    /// Adds the quad dst showing the part src of tex (size pixels; null: a plain fill), tinted c.
    void addQuad(SDL_Texture* tex, const std::shared_ptr<void>& upload, PixelSize size, SDL_Rect src, SDL_FRect dst,
                 Color c, SDL_BlendMode blend) {
        // Quads are never reordered to batch better: copies of textures A, A, B, A go out as three
        // calls.
        if (batch.empty() || tex != batchTexture || blend != batchBlend) {
            flush();
            batchTexture = tex;
            batchUpload = upload;
            batchBlend = blend;
        }
        // Texture coordinates are fractions of the texture's size: a part at x 16, 16 wide, in a
        // texture 64 wide runs from u 0.25 to 0.5. The lower bound of 1 keeps an empty size from
        // dividing by zero.
        const float w = static_cast<float>(std::max(1, size.w)), h = static_cast<float>(std::max(1, size.h));
        const float u0 = static_cast<float>(src.x) / w, v0 = static_cast<float>(src.y) / h;
        const float u1 = static_cast<float>(src.x + src.w) / w, v1 = static_cast<float>(src.y + src.h) / h;
        const SDL_Color col{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
        // Indices count from the start of the batch, not of the quad: the second quad begins at
        // vertex 4 and adds 4, 5, 7, 7, 5, 6.
        const int first = static_cast<int>(batch.size());
        batch.push_back({{dst.x, dst.y}, col, {u0, v0}});
        batch.push_back({{dst.x + dst.w, dst.y}, col, {u1, v0}});
        batch.push_back({{dst.x + dst.w, dst.y + dst.h}, col, {u1, v1}});
        batch.push_back({{dst.x, dst.y + dst.h}, col, {u0, v1}});
        // Split along the same diagonal as SDL's own copy, so that the texels land alike.
        batchIndices.insert(batchIndices.end(), {first, first + 1, first + 3, first + 3, first + 1, first + 2});
    }

    // The order matters. Quads still waiting are dropped, not drawn; the upload they held is
    // released while the queue exists, so destroyDoomed still gets it. Resetting alive then turns
    // later deleters into no-ops, and only after that may the renderer go, which is destroyed here
    // only when it came with our own surface.
    ~Impl() {
        batch.clear();
        batchUpload.reset();
        for (SDL_Texture* t : targets)
            if (t) SDL_DestroyTexture(t);
        destroyDoomed();
        alive.reset();
        if (surface) {
            SDL_DestroyRenderer(renderer);
            SDL_FreeSurface(surface);
        }
    }

    void destroyDoomed() {
        for (SDL_Texture* t : alive->textures) SDL_DestroyTexture(t);
        alive->textures.clear();
    }

    // Null stands for the screen (value 0) as well as for an unknown or destroyed id, so a caller
    // that must tell them apart also has to test the id, as setTarget does.
    SDL_Texture* targetTexture(TargetId t) const {
        return t.value >= 1 && t.value <= targets.size() ? targets[t.value - 1] : nullptr;
    }

    /// The texture's upload on this renderer, made on first use.
    SDL_Texture* uploaded(const Texture& t) {
        Texture::Upload& up = t.upload();
        if (up.owner == serial) return static_cast<SDL_Texture*>(up.handle.get());  // null: failed before
        // Unlike a failed upload this is not recorded, so an empty texture is looked at again on
        // its next draw.
        if (t.width() <= 0 || t.height() <= 0) return nullptr;
        SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, t.width(), t.height());
        if (!tex) {
            logError("cannot upload texture '" + t.name() + "' (" + std::to_string(t.width()) + " x " +
                     std::to_string(t.height()) + "): " + SDL_GetError());
            up.owner = serial;  // do not retry every frame
            up.handle.reset();
            return nullptr;
        }
        // RGBA32 means the bytes lie in memory as r, g, b, a on any machine. Rows are packed
        // without padding: a texture 100 wide has a pitch of 400 bytes.
        SDL_UpdateTexture(tex, nullptr, t.pixels().rgba.data(), t.width() * 4);
        SDL_SetTextureScaleMode(tex, t.smooth() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        std::weak_ptr<Doomed> token = alive;
        // A texture has one upload slot. Drawing it through a second backend replaces the handle,
        // and the old SDL texture goes to the queue of the backend that made it, if that still
        // exists.
        up.owner = serial;
        up.handle = std::shared_ptr<void>(tex, [token](void* p) {
            if (const std::shared_ptr<Doomed> doomed = token.lock()) doomed->textures.push_back(static_cast<SDL_Texture*>(p));
        });
        return tex;
    }

    PixelSize queryScreen() {
        // While a target is bound SDL reports that target's size as the output size, so the last
        // size read from the screen is returned instead.
        if (!target) {
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(renderer, &w, &h);
            screen = {w, h};
        }
        return screen;
    }
};

// Reads the screen size at once, so that a value is already stored if a target is bound before the
// first frame.
SdlGraphics::SdlGraphics(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) { impl_->queryScreen(); }
SdlGraphics::~SdlGraphics() = default;

std::unique_ptr<SdlGraphics> SdlGraphics::forRenderer(SDL_Renderer* renderer) {
    auto impl = std::make_unique<Impl>();
    impl->renderer = renderer;
    SDL_RendererInfo info{};
    // If SDL cannot describe the renderer, batching stays off and each draw goes to SDL directly.
    impl->batching = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    return std::unique_ptr<SdlGraphics>(new SdlGraphics(std::move(impl)));
}

std::unique_ptr<SdlGraphics> SdlGraphics::software(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
    if (!r) {
        logError(std::string("cannot make a software renderer: ") + SDL_GetError());
        if (s) SDL_FreeSurface(s);
        return nullptr;
    }
    // Batching keeps its default of false, and the surface set below is what makes ~Impl destroy
    // the renderer and then the surface it draws into.
    auto impl = std::make_unique<Impl>();
    impl->renderer = r;
    impl->surface = s;
    return std::unique_ptr<SdlGraphics>(new SdlGraphics(std::move(impl)));
}

SDL_Renderer* SdlGraphics::renderer() const { return impl_->renderer; }

bool SdlGraphics::joinsTargetParts() const {
    // SDL's software stretch smooths only within the source rectangle, so parts show seams.
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(impl_->renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
}

bool SdlGraphics::keepsLayers() const { return impl_->batching; }

PixelSize SdlGraphics::outputSize() const { return impl_->queryScreen(); }

PixelSize SdlGraphics::targetSize() const {
    if (SDL_Texture* t = impl_->targetTexture(impl_->target)) {
        int w = 0, h = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        return {w, h};
    }
    return impl_->queryScreen();
}

void SdlGraphics::beginFrame() {
    // Leaving the target comes first: only with the screen bound does queryScreen ask SDL again
    // and notice a resized window.
    setTarget({});
    impl_->queryScreen();
}

void SdlGraphics::endFrame() {
    impl_->flush();
    setTarget({});
    SDL_RenderPresent(impl_->renderer);
    impl_->destroyDoomed();
}

TargetId SdlGraphics::createTarget(int w, int h, bool smooth) {
    impl_->flush();
    // The window's own layout: drawing the map over the frame then needs no swizzle.
    SDL_Texture* t = SDL_CreateTexture(impl_->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                       std::max(1, w), std::max(1, h));
    if (!t) {
        logError(std::string("cannot make an offscreen target: ") + SDL_GetError());
        return {};
    }
    SDL_SetTextureScaleMode(t, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // A new target texture has undefined content, so it is cleared to transparent black. The
    // target bound before is then put back, so one can be made in the middle of drawing.
    SDL_Texture* previous = SDL_GetRenderTarget(impl_->renderer);
    SDL_SetRenderTarget(impl_->renderer, t);
    SDL_SetRenderDrawColor(impl_->renderer, 0, 0, 0, 0);
    SDL_RenderClear(impl_->renderer);
    SDL_SetRenderTarget(impl_->renderer, previous);
    impl_->targets.push_back(t);
    // The id is the slot plus one: the first target gets 1, which leaves 0 for the screen.
    return TargetId{static_cast<std::uint32_t>(impl_->targets.size())};
}

void SdlGraphics::destroyTarget(TargetId id) {
    // Waiting quads may copy from this very texture, and for targets the batch holds no reference
    // that would keep it alive.
    impl_->flush();
    SDL_Texture* t = impl_->targetTexture(id);
    if (!t) return;
    // The renderer is moved back to the screen while the texture still exists, so it is never left
    // bound to a destroyed one.
    if (impl_->target == id) setTarget({});
    SDL_DestroyTexture(t);
    impl_->targets[id.value - 1] = nullptr;
}

void SdlGraphics::setTarget(TargetId id) {
    impl_->flush();
    SDL_Texture* t = impl_->targetTexture(id);
    if (id && !t) return;  // a destroyed or unknown target: keep drawing where we were
    SDL_SetRenderTarget(impl_->renderer, t);
    // Switching targets always drops the clip, so a caller sets its clip after setTarget, not
    // before.
    SDL_RenderSetClipRect(impl_->renderer, nullptr);
    impl_->target = id;
}

TargetId SdlGraphics::target() const { return impl_->target; }

void SdlGraphics::setClip(std::optional<Rect> r) {
    impl_->flush();
    if (!r) {
        SDL_RenderSetClipRect(impl_->renderer, nullptr);
        return;
    }
    // Rounds the edges, not the width, so that neighbouring views meet exactly. A clip at x 10.4,
    // 10.2 wide, covers 10 up to 21, and a neighbour starting at 20.6 also starts at 21; a width
    // rounded to 10 would leave a column between them.
    const int x0 = static_cast<int>(std::lround(r->x)), y0 = static_cast<int>(std::lround(r->y));
    const int x1 = static_cast<int>(std::lround(r->x + r->w)), y1 = static_cast<int>(std::lround(r->y + r->h));
    SDL_Rect clip{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(impl_->renderer, &clip);
}

void SdlGraphics::clear(Color c) {
    impl_->flush();
    SDL_Renderer* r = impl_->renderer;
    SDL_SetRenderDrawColor(r, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    SDL_Rect clip{};
    if (SDL_RenderIsClipEnabled(r)) SDL_RenderGetClipRect(r, &clip);
    const PixelSize size = targetSize();
    // SDL_RenderClear ignores the clip; it is far cheaper than a fill, so use it whenever the
    // clip holds the whole target (a camera filling the window).
    if (!SDL_RenderIsClipEnabled(r) || (clip.x <= 0 && clip.y <= 0 && clip.x + clip.w >= size.w && clip.y + clip.h >= size.h)) {
        SDL_RenderClear(r);
    } else {
        // The fill must replace the pixels, alpha included, as SDL_RenderClear does, and not blend
        // over them.
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(r, &clip);
    }
}

void SdlGraphics::fillRect(Rect rect, Color c, BlendMode blend) {
    if (impl_->batching) {
        // A fill is a quad with no texture, so one drawn between two copies of the same texture
        // splits them into separate batches.
        impl_->addQuad(nullptr, nullptr, {}, {}, sdlRect(rect), c, sdlBlend(blend));
        return;
    }
    impl_->flush();
    SDL_Renderer* r = impl_->renderer;
    SDL_SetRenderDrawBlendMode(r, sdlBlend(blend));
    SDL_SetRenderDrawColor(r, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    const SDL_FRect f = sdlRect(rect);
    SDL_RenderFillRectF(r, &f);
}

void SdlGraphics::drawTexture(const Texture& t, std::optional<PixelRect> src, Rect dst, const DrawParams& p) {
    SDL_Texture* tex = impl_->uploaded(t);
    if (!tex) return;
    SDL_Rect s{};
    if (src) s = {src->x, src->y, src->w, src->h};
    const SDL_FRect d = sdlRect(dst);
    const int flip = (p.flipX ? SDL_FLIP_HORIZONTAL : 0) | (p.flipY ? SDL_FLIP_VERTICAL : 0);
    // Giving a pivot rules out the straight path even at angle 0. Whatever is not straight goes
    // through SDL_RenderCopyExF and ends the batch.
    const bool straight = p.angle == 0 && !p.pivot && flip == 0;
    if (straight && impl_->batching) {
        impl_->addQuad(tex, t.upload().handle, {t.width(), t.height()}, src ? s : SDL_Rect{0, 0, t.width(), t.height()}, d,
                       p.tint, sdlBlend(p.blend));
        return;
    }
    impl_->flush();
    tint(tex, p.tint);
    SDL_SetTextureBlendMode(tex, sdlBlend(p.blend));
    if (straight) {
        SDL_RenderCopyF(impl_->renderer, tex, src ? &s : nullptr, &d);
        return;
    }
    // SDL measures the centre from the top left corner of dst, not of the screen, and turns
    // clockwise in degrees. Without a pivot, a 32 x 48 picture turns about (16, 24).
    SDL_FPoint centre{dst.w / 2, dst.h / 2};
    if (p.pivot) centre = {p.pivot->x, p.pivot->y};
    SDL_RenderCopyExF(impl_->renderer, tex, src ? &s : nullptr, &d, static_cast<double>(p.angle), &centre,
                      static_cast<SDL_RendererFlip>(flip));
}

void SdlGraphics::drawTarget(TargetId id, Rect dst, Color c, BlendMode blend, std::optional<PixelRect> src) {
    SDL_Texture* t = impl_->targetTexture(id);
    // A target cannot be drawn into itself, so that request is ignored, like one for an unknown
    // id.
    if (!t || id == impl_->target) return;
    if (impl_->batching) {
        int w = 0, h = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        const SDL_Rect s = src ? SDL_Rect{src->x, src->y, src->w, src->h} : SDL_Rect{0, 0, w, h};
        impl_->addQuad(t, nullptr, {w, h}, s, sdlRect(dst), c, sdlBlend(blend));
        return;
    }
    impl_->flush();
    tint(t, c);
    SDL_SetTextureBlendMode(t, sdlBlend(blend));
    const SDL_FRect d = sdlRect(dst);
    SDL_Rect s{};
    if (src) s = {src->x, src->y, src->w, src->h};
    SDL_RenderCopyF(impl_->renderer, t, src ? &s : nullptr, &d);
}

void SdlGraphics::drawTriangles(const Texture* t, std::span<const Vertex> vertices, std::span<const int> indices,
                                BlendMode blend) {
    impl_->flush();
    if (vertices.empty() || indices.size() < 3) return;
    SDL_Texture* tex = t ? impl_->uploaded(*t) : nullptr;
    // A texture that cannot be uploaded skips the draw; going on with null would paint the
    // triangles in plain colour.
    if (t && !tex) return;
    std::vector<SDL_Vertex>& v = impl_->vertices;
    v.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& s = vertices[i];
        v[i] = {{s.position.x, s.position.y}, {byte(s.color.r), byte(s.color.g), byte(s.color.b), byte(s.color.a)},
                {s.uv.x, s.uv.y}};
    }
    if (tex) {
        // Clears the tint an earlier drawTexture may have left on this texture; here the colour
        // comes from the vertices.
        tint(tex, {1, 1, 1, 1});
        SDL_SetTextureBlendMode(tex, sdlBlend(blend));
    }
    SDL_SetRenderDrawBlendMode(impl_->renderer, sdlBlend(blend));
    // Only whole triangles are sent: of 8 indices the first 6 are used.
    const std::size_t n = indices.size() - indices.size() % 3;
    SDL_RenderGeometry(impl_->renderer, tex, v.data(), static_cast<int>(v.size()), indices.data(), static_cast<int>(n));
}

void SdlGraphics::drawLines(std::span<const Vec2> points, Color c, bool closed) {
    impl_->flush();
    if (points.size() < 2) return;
    std::vector<SDL_FPoint> p;
    p.reserve(points.size() + 1);
    for (Vec2 q : points) p.push_back({q.x, q.y});
    // SDL draws an open line through the points, so the first is repeated at the end: a closed
    // triangle takes 4 points for its 3 sides.
    if (closed) p.push_back(p.front());
    SDL_Renderer* r = impl_->renderer;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    SDL_RenderDrawLinesF(r, p.data(), static_cast<int>(p.size()));
}

// Reads whichever target is bound, the screen or an offscreen one. For the screen, call it before
// endFrame, as SDL does not promise the picture survives presenting. A failed read is logged, and
// the image still comes back at full size.
Image SdlGraphics::readPixels() {
    impl_->flush();
    const PixelSize size = targetSize();
    Image img(size.w, size.h);
    if (img.empty()) return img;
    SDL_Rect all{0, 0, size.w, size.h};
    const bool clipped = SDL_RenderIsClipEnabled(impl_->renderer);
    SDL_Rect clip{};
    if (clipped) SDL_RenderGetClipRect(impl_->renderer, &clip);
    SDL_RenderSetClipRect(impl_->renderer, nullptr);  // some drivers read only inside the clip
    if (SDL_RenderReadPixels(impl_->renderer, &all, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), size.w * 4) != 0)
        logError(std::string("cannot read the frame's pixels: ") + SDL_GetError());
    if (clipped) SDL_RenderSetClipRect(impl_->renderer, &clip);
    return img;
}

}  // namespace tl
