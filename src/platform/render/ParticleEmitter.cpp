/*
 * Simulates a list of short-lived particles. Play starts the emitting and resets its clock, update
 * moves and ages what is alive before adding what is due, and spawn places new particles by the
 * object's current position and rotation. Stop ends only the emission, while disabling the
 * component also drops the living particles.
 */
#include "platform/render/ParticleEmitter.h"

#include <algorithm>
#include <functional>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace tl {

void ParticleEmitter::describe(TypeBuilder<ParticleEmitter>& t) {
    t.field("playOnAwake", &ParticleEmitter::playOnAwake);
    t.field("rate", &ParticleEmitter::rate);
    t.field("burst", &ParticleEmitter::burst);
    t.field("duration", &ParticleEmitter::duration);
    t.field("lifetime", &ParticleEmitter::lifetime);
    t.field("speed", &ParticleEmitter::speed);
    t.field("direction", &ParticleEmitter::direction);
    t.field("spread", &ParticleEmitter::spread);
    t.field("gravity", &ParticleEmitter::gravity);
    t.field("startSize", &ParticleEmitter::startSize);
    t.field("endSize", &ParticleEmitter::endSize);
    t.field("startColor", &ParticleEmitter::startColor);
    t.field("endColor", &ParticleEmitter::endColor);
    t.field("maxParticles", &ParticleEmitter::maxParticles);
    t.field("sprite", &ParticleEmitter::sprite);
    t.field("sortingOrder", &ParticleEmitter::sortingOrder);
    t.field("emissive", &ParticleEmitter::emissive);
    t.op("Play", &ParticleEmitter::Play);
    t.op("Stop", &ParticleEmitter::Stop);
    t.op("Clear", &ParticleEmitter::Clear);
    t.op("Emit", &ParticleEmitter::Emit);
}

void ParticleEmitter::awake() {
    // Its own generator, so effects never shift the game's random draws; still fixed by the seed.
    random_.reseed(world().random().seed() ^ std::hash<std::string>{}(gameObject().path()));
}

void ParticleEmitter::onEnable() {
    if (playOnAwake) Play();
}

void ParticleEmitter::onDisable() {
    playing_ = false;
    particles_.clear();
}

// Calling this while already playing restarts the duration and drops any fraction owed, but keeps
// living particles and adds another burst.
void ParticleEmitter::Play() {
    playing_ = true;
    playedFor_ = 0;
    owed_ = 0;
    Emit(burst);
}

void ParticleEmitter::Stop() { playing_ = false; }

void ParticleEmitter::Clear() { particles_.clear(); }

// Works whether or not the emitter is playing. Once maxParticles are alive the rest of count is
// dropped, and a zero or negative count does nothing.
void ParticleEmitter::Emit(int count) {
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) spawn();
}

void ParticleEmitter::spawn() {
    // Half the cone lies on either side: a spread of 30 about direction 90 gives 75 to 105
    // degrees, plus the object's rotation.
    const float half = std::clamp(spread, 0.0f, 360.0f) / 2;
    const float angle = direction + gameObject().rotation() + random_.range(-half, half);
    Particle p;
    p.position = gameObject().position().xy();
    p.velocity = rotate({speed, 0}, angle);
    // A life above zero keeps the division by p.life in sizeOf and colorOf valid.
    p.life = std::max(lifetime, 1e-3f);
    particles_.push_back(p);
}

void ParticleEmitter::update() {
    const float dt = world().deltaTime();
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // The dead go before Emit runs, so their places under maxParticles can be refilled in the same
    // step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (!playing_) return;
    playedFor_ += dt;
    // The step that reaches the duration emits nothing more.
    if (duration > 0 && playedFor_ >= duration) {
        playing_ = false;
        return;
    }
    // Carries the fraction of a particle between steps. At rate 10 and steps of 0.016 s, owed_
    // grows by 0.16; the seventh step reaches 1.12, emits one and keeps 0.12.
    owed_ += rate * dt;
    const int due = static_cast<int>(owed_);
    owed_ -= static_cast<float>(due);
    Emit(due);
}

float ParticleEmitter::sizeOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
    return startSize + (endSize - startSize) * t;
}

Color ParticleEmitter::colorOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    return {mix(startColor.r, endColor.r), mix(startColor.g, endColor.g), mix(startColor.b, endColor.b),
            mix(startColor.a, endColor.a)};
}

}  // namespace tl
