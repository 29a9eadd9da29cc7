#pragma once

// The engine's matrix library: 4x4 matrices, vectors and the GL-style stacks.
#include "engine/gxmath/src/GL/mat4stack.h"
#include "engine/gxmath/src/GL/matrix.h"
#include "engine/gxmath/src/mat4.h"
#include "engine/gxmath/src/vec3.h"
#include "engine/gxmath/src/vec4.h"
