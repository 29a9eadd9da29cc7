#pragma once

#include <vector>

namespace gx::bench {

// The crowd that the sprite benchmarks draw: one record per 32 by 32 sprite,
// moved by the program every frame. The engine's cases and the plain GL
// baseline step the same records, so they draw the same frames.
struct GXCrowdMember {
    float x;
    float y;
    float vx;
    float vy;
    // Degrees; a positive angle turns the sprite clockwise, as a node's rotation does.
    float rotation;
    float spin;
    // Which of the sheet's frames it shows.
    int frame;
};

constexpr int kCrowdFrames = 8;
constexpr float kCrowdSpriteSize = 32.0f;

// Seeded, so that every run and every case starts from the same crowd on
// the 960 by 640 screen.
std::vector<GXCrowdMember> gxCrowdMake(int count);

// Drifts across the screen, bouncing off its edges, and spins: every
// member's transform changes every frame, the worst case for drawing.
inline void gxCrowdStep(GXCrowdMember& member, float dt)
{
    member.x += member.vx * dt;
    member.y += member.vy * dt;
    if (member.x < 0.0f || member.x > 960.0f) {
        member.vx = -member.vx;
    }
    if (member.y < 0.0f || member.y > 640.0f) {
        member.vy = -member.vy;
    }
    member.rotation += member.spin * dt;
}

}  // namespace gx::bench
