#pragma once

#include "engine/foundation/GXObject.h"
#include "engine/platform/GXGL.h"

namespace gx {

// The ETC (.pkm) loader. No ETC decoder exists on this platform: every file fails.
class GXTextureETC : public GXObject {
public:
    GXTextureETC();
    bool initWithFile(const char* file);

    GLuint getName() const { return m_uName; }
    unsigned int getWidth() const { return m_uWidth; }
    unsigned int getHeight() const { return m_uHeight; }

private:
    GLuint m_uName;
    unsigned int m_uWidth;
    unsigned int m_uHeight;
};

}  // namespace gx
