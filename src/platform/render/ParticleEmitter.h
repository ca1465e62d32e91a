#pragma once
// A particle effect: while playing it emits rate particles a second from its object's position
// (plus burst at once on Play), each living lifetime seconds of game time, moving at speed in
// a cone of spread degrees about direction, fading start to end colour and size. Simulated in
// its per-frame step (so it freezes at time scale 0), drawn in the sorted world pass.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/render/Sprite.h"

namespace tl {

class ParticleEmitter : public Component {
public:
    /// Starts playing each time it becomes enabled on an active object.
    bool playOnAwake = true;
    float rate = 10;
    /// Particles emitted at once by Play.
    int burst = 0;
    /// Seconds of emitting after Play; 0 emits until Stop.
    float duration = 0;
    float lifetime = 1;
    float speed = 1;
    /// Degrees counter-clockwise from +x.
    float direction = 90;
    /// Width of the cone of directions in degrees; 360 is every way.
    float spread = 30;
    Vec2 gravity{0, 0};
    float startSize = 0.15f;
    float endSize = 0.05f;
    Color startColor{1, 0.8f, 0.4f, 1};
    Color endColor{1, 0.4f, 0.1f, 0};
    int maxParticles = 200;
    /// The particle's picture; a soft dot when none.
    SpriteHandle sprite;
    int sortingOrder = 10;
    bool emissive = true;

    static void describe(TypeBuilder<ParticleEmitter>& t);

    void Play();
    /// Stops emitting; living particles run out their lives.
    void Stop();
    /// Removes every living particle.
    void Clear();
    /// Emits count particles at once.
    void Emit(int count);
    bool isPlaying() const { return playing_; }

    struct Particle {
        Vec2 position, velocity;
        float age = 0, life = 1;
    };
    const std::vector<Particle>& particles() const { return particles_; }
    /// Size and colour of a particle at its age.
    float sizeOf(const Particle& p) const;
    Color colorOf(const Particle& p) const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void spawn();
    std::vector<Particle> particles_;
    Random random_;
    bool playing_ = false;
    float playedFor_ = 0, owed_ = 0;
};

}  // namespace tl
