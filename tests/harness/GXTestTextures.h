#pragma once

namespace gx {
class GXTexture2D;
}

namespace gx::test {

// An autoreleased 2x2 texture of opaque white with straight (not
// premultiplied) alpha, so that what it draws shows the vertex colours.
GXTexture2D* gxTestWhiteTexture();

}  // namespace gx::test
