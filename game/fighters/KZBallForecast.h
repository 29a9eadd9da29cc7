#pragma once

#include "engine/foundation/GXGeometry.h"

// What the match layer knows of the ball's flight, shared by address with
// both fighters: the computer opponent plans its moves on it and every
// fighter turns its head toward the ball.
struct KZBallForecast {
    // Speed, heading in degrees (0 straight up, 90 to the right, within
    // (-180, 180]), x, y, x velocity, y velocity.
    float ballMotion[6] = {};
    gx::GXPoint predictedLanding;
    float predictedLandingTime = 0.0f;
    float landingCountdown = 0.0f;
    gx::GXPoint predictedApex;
    float apexCountdown = 0.0f;
    // The own fighter's attack type of its last spike.
    int spikeState = 0;
    gx::GXPoint ownFighterPos;
    int ownWalkState = 0;
};
