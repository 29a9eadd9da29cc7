#pragma once

namespace gx {
class GXObject;
}

namespace gx::extension {

// The registry side of scene loading: constructing it registers the
// component classes with the class factory, and purging it tears down the
// singletons scene data would use.
class SceneReader {
public:
    using SceneCallback = void (GXObject::*)(GXObject* pNode, GXObject* pComponent);

    SceneReader();
    virtual ~SceneReader();

    static SceneReader* sharedReader();
    // Deletes the JSON helper and the trigger manager (creating each first
    // when absent), forgets the scene callback and deletes the reader.
    static void purgeSharedReader();
    // For tests: the singleton without creating it.
    static SceneReader* existingReader();

private:
    SceneReader(const SceneReader&) = delete;
    SceneReader& operator=(const SceneReader&) = delete;

    static SceneReader* s_sharedReader;
    static GXObject* s_pListener;
    static SceneCallback s_pfnSelector;
};

}  // namespace gx::extension
