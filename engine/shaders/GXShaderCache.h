#pragma once

#include "engine/foundation/GXObject.h"

namespace gx {

class GXDictionary;
class GXGLProgram;

// The built-in programs, in the order they are built.
enum {
    kGXShaderType_PositionTextureColor,
    kGXShaderType_PositionTextureColorAlphaTest,
    kGXShaderType_PositionColor,
    kGXShaderType_PositionTexture,
    kGXShaderType_PositionTexture_uColor,
    kGXShaderType_PositionTextureA8Color,
    kGXShaderType_Position_uColor,
    kGXShaderType_PositionLengthTextureColor,
    kGXShaderType_ControlSwitch,
    kGXShaderType_MAX,
};

// The registry of the nine built-in programs, looked up by key; every node
// gets its program here, each built-in one compiled when it is first asked
// for. Main thread only.
class GXShaderCache : public GXObject {
public:
    GXShaderCache();
    ~GXShaderCache() override;

    static GXShaderCache* sharedShaderCache();
    // Drops the registry; programs still retained by nodes stay valid until
    // those release them. The next sharedShaderCache builds everything anew.
    static void purgeSharedShaderCache();

    bool init();
    // Compiles every built-in program now (each would be at its first use).
    void loadDefaultShaders();
    // Builds the built-in program of the type into the given one. A program
    // that fails to link stops the engine, as one that fails to compile does.
    void loadDefaultShader(GXGLProgram* program, int type);
    // The program registered under the key, not retained for the caller; null when there is none.
    GXGLProgram* programForKey(const char* key);

private:
    // Compiles the built-in program of the type and registers it under its key.
    GXGLProgram* addDefaultProgram(int type);

    GXDictionary* m_pPrograms;
};

}  // namespace gx
