#pragma once

#include "engine/foundation/GXObject.h"
#include "engine/platform/GXGL.h"

namespace gx {

class GXTexture2D;

// Redirects drawing into a texture for a grid effect, through its own frame
// buffer, and puts the previous frame buffer and clear colour back afterwards.
class GXGrabber : public GXObject {
public:
    GXGrabber();
    ~GXGrabber() override;

    // From here on drawing lands in the texture, cleared to transparent black.
    void beginGrab(GXTexture2D* pTexture);
    void endGrab(GXTexture2D* pTexture);

    GLuint getFrameBuffer() const { return m_FBO; }

private:
    GLuint m_FBO;
    GLint m_oldFBO;
    GLfloat m_oldClearColor[4];
};

}  // namespace gx
