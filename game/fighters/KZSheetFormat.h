#pragma once

#include "engine/textures/GXTexture2D.h"

// The pixel format the match's own pictures load in: the fighters' armature
// sheets, their effect sheets and the court's flash and frame. They are flat
// colours with dark outlines and soft glows, which look the same at four bits
// a channel and take half the memory; the stages' backgrounds and the menus
// keep eight bits, since their long gradients would show bands.
constexpr gx::GXTexture2DPixelFormat kKZSheetPixelFormat = gx::kGXTexture2DPixelFormat_RGBA4444;
