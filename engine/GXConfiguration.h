#pragma once

#include "engine/foundation/GXObject.h"
#include "engine/platform/GXGL.h"

namespace gx {

class GXDictionary;

// The engine's one store of settings and GPU capabilities: the engine's
// version and build switches from creation on, the GPU's strings, limits and
// extension flags once gatherGPUInfo has run with a current GL context.
// Lookups take a default for absent keys. Main thread only.
class GXConfiguration : public GXObject {
public:
    static GXConfiguration* sharedConfiguration();
    static void purgeConfiguration();

    GXConfiguration();
    ~GXConfiguration() override;

    bool init();
    // Needs a current GL context.
    void gatherGPUInfo();
    // Logs every named value as indented text.
    void dumpInfo() const;

    int getMaxTextureSize() const { return m_nMaxTextureSize; }
    bool supportsNPOT() const { return m_bSupportsNPOT; }
    bool supportsPVRTC() const { return m_bSupportsPVRTC; }
    bool supportsBGRA8888() const { return m_bSupportsBGRA8888; }
    // Substring match in the GL extension list; false before gatherGPUInfo.
    bool checkForGLExtension(const char* searchName) const;

    // A stored value of another kind than the lookup reads stops the program.
    const char* getCString(const char* key, const char* defaultValue = nullptr) const;
    bool getBool(const char* key, bool defaultValue = false) const;
    double getNumber(const char* key, double defaultValue = 0.0) const;

protected:
    GLint m_nMaxTextureSize;
    bool m_bSupportsPVRTC;
    bool m_bSupportsNPOT;
    bool m_bSupportsBGRA8888;
    bool m_bSupportsDiscardFramebuffer;
    bool m_bSupportsVAO;
    GLint m_nMaxSamplesAllowed;
    GLint m_nMaxTextureUnits;
    const char* m_pGlExtensions;
    GXDictionary* m_pValueDict;
};

}  // namespace gx
