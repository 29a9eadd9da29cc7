/*
 * Keeps the scene reader as a lazily created singleton whose constructor registers four component
 * classes with the shared object factory. Purging it also tears down the JSON helper and the
 * trigger manager and clears the static listener and callback, so the next sharedReader builds a
 * fresh reader that registers the classes again.
 */
#include "extensions/studio/components/SceneReader.h"

#include "extensions/studio/components/ComponentCreator.h"
#include "extensions/studio/components/GXComAttribute.h"
#include "extensions/studio/components/GXComAudio.h"
#include "extensions/studio/components/GXComController.h"
#include "extensions/studio/components/GXComRender.h"
#include "extensions/studio/components/TriggerMng.h"
#include "extensions/studio/readers/JsonHelper.h"
#include "extensions/studio/readers/ObjectFactory.h"

namespace gx::extension {

SceneReader* SceneReader::s_sharedReader = nullptr;
GXObject* SceneReader::s_pListener = nullptr;
SceneReader::SceneCallback SceneReader::s_pfnSelector = nullptr;

SceneReader::SceneReader()
{
    ObjectFactory* pFactory = ObjectFactory::sharedFactory();
    pFactory->registerClass(ObjectFactory::TInfo("GXComAttribute", createComponentObject<GXComAttribute>));
    pFactory->registerClass(ObjectFactory::TInfo("GXComRender", createComponentObject<GXComRender>));
    pFactory->registerClass(ObjectFactory::TInfo("GXComAudio", createComponentObject<GXComAudio>));
    // These names match the registrations the component files make at static initialisation.
    pFactory->registerClass(ObjectFactory::TInfo("GXComController", createComponentObject<GXComController>));
}

SceneReader::~SceneReader() = default;

SceneReader* SceneReader::sharedReader()
{
    if (!s_sharedReader) {
        // The first call creates the reader, and with it the class registrations.
        s_sharedReader = new SceneReader();
    }
    return s_sharedReader;
}

SceneReader* SceneReader::existingReader()
{
    return s_sharedReader;
}

void SceneReader::purgeSharedReader()
{
    // Each getter runs before its purge, so the purge always has an instance to tear down.
    JsonHelper::sharedHelper();
    JsonHelper::purgeSharedHelper();
    TriggerMng::getInstance();
    TriggerMng::destroyInstance();
    s_pListener = nullptr;
    s_pfnSelector = nullptr;
    // Deleting a null pointer does nothing, so a purge before any reader exists still completes.
    delete s_sharedReader;
    s_sharedReader = nullptr;
}

}  // namespace gx::extension
