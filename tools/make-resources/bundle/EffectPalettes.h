/*
 * Fixed palettes that effect motifs are painted with, each three colours of four byte channels
 * whose fourth is 255 throughout. In every palette the first colour is the lightest and the third
 * the darkest, so a motif can light its middle and shade its rim whatever palette it gets.
 * kTintable stays near-white and grey so that a later tint decides the hue. Being inline const in
 * a header, each palette is a single object, however many files include it.
 */
#pragma once

#include "bundle/EffectMotifs.h"

namespace resources {

// Element colours: bright middle, body, shade. One per character element,
// then the shared effects' own.
inline const Palette kMetal = {{255, 255, 255, 255}, {206, 218, 236, 255}, {120, 138, 170, 255}};
inline const Palette kWind = {{244, 255, 248, 255}, {150, 240, 200, 255}, {60, 190, 150, 255}};
inline const Palette kWood = {{250, 255, 215, 255}, {140, 212, 90, 255}, {62, 142, 58, 255}};
inline const Palette kWater = {{238, 250, 255, 255}, {94, 200, 255, 255}, {42, 126, 216, 255}};
inline const Palette kFire = {{255, 246, 200, 255}, {255, 160, 48, 255}, {232, 64, 42, 255}};
inline const Palette kEarth = {{255, 240, 208, 255}, {216, 160, 96, 255}, {138, 90, 42, 255}};
inline const Palette kStone = {{244, 240, 232, 255}, {184, 170, 152, 255}, {110, 100, 88, 255}};
inline const Palette kLight = {{255, 255, 255, 255}, {255, 232, 128, 255}, {255, 184, 48, 255}};
inline const Palette kDark = {{240, 216, 255, 255}, {154, 90, 216, 255}, {74, 42, 122, 255}};
inline const Palette kMachine = {{240, 251, 255, 255}, {112, 224, 255, 255}, {58, 112, 176, 255}};
// Lights the game tints: white and greys, so the tint shows its own colour.
inline const Palette kTintable = {{255, 255, 255, 255}, {236, 236, 236, 255}, {150, 150, 160, 255}};
// From here the palettes serve particular effects rather than one element each, but keep the same
// light, body, shade order.
inline const Palette kMagicFire = {{255, 240, 255, 255}, {255, 112, 200, 255}, {176, 58, 216, 255}};
inline const Palette kDarkWind = {{232, 255, 240, 255}, {96, 192, 160, 255}, {64, 58, 112, 255}};
inline const Palette kLightStone = {{255, 251, 232, 255}, {240, 216, 144, 255}, {168, 152, 112, 255}};
inline const Palette kIce = {{255, 255, 255, 255}, {168, 236, 255, 255}, {90, 168, 232, 255}};
inline const Palette kShadow = {{232, 224, 255, 255}, {122, 112, 176, 255}, {58, 52, 96, 255}};
inline const Palette kDarkBoss = {{255, 216, 232, 255}, {208, 74, 122, 255}, {74, 26, 58, 255}};

// A further set in the same layout. kDust keeps all three colours pale, so only its shade colour
// shows much contrast.
inline const Palette kGold = {{255, 255, 240, 255}, {255, 214, 90, 255}, {255, 150, 40, 255}};
inline const Palette kDust = {{255, 255, 250, 255}, {240, 230, 215, 255}, {200, 185, 165, 255}};
inline const Palette kSky = {{255, 255, 255, 255}, {150, 210, 255, 255}, {80, 150, 230, 255}};
inline const Palette kHurt = {{255, 240, 240, 255}, {255, 120, 110, 255}, {220, 60, 70, 255}};
inline const Palette kMagic = {{255, 245, 255, 255}, {200, 140, 255, 255}, {130, 80, 230, 255}};
inline const Palette kGem = {{240, 250, 255, 255}, {110, 200, 255, 255}, {60, 110, 220, 255}};
inline const Palette kBanner = {{255, 250, 230, 255}, {240, 90, 80, 255}, {110, 80, 60, 255}};

}  // namespace resources
