#pragma once

#include "engine/foundation/GXObject.h"
#include "engine/platform/GXGL.h"

namespace gx {

// Redirects drawing into its own frame buffer for a grid effect, and puts the
// previous frame buffer and clear colour back afterwards.
class GXGrabber : public GXObject {
public:
    GXGrabber();
    ~GXGrabber() override;

    void beginGrab();
    void endGrab();

    GLuint getFrameBuffer() const { return m_FBO; }

private:
    GLuint m_FBO;
    GLint m_oldFBO;
    GLfloat m_oldClearColor[4];
};

}  // namespace gx
