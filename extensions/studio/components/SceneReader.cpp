#include "extensions/studio/components/SceneReader.h"

#include "extensions/studio/components/GXComAttribute.h"
#include "extensions/studio/components/GXComAudio.h"
#include "extensions/studio/components/GXComController.h"
#include "extensions/studio/components/GXComRender.h"
#include "extensions/studio/components/TriggerMng.h"
#include "extensions/studio/readers/JsonHelper.h"
#include "extensions/studio/readers/ObjectFactory.h"

namespace gx::extension {
namespace {

template <typename T>
GXObject* createComponent()
{
    return T::create();
}

}  // namespace

SceneReader* SceneReader::s_sharedReader = nullptr;
GXObject* SceneReader::s_pListener = nullptr;
SceneReader::SceneCallback SceneReader::s_pfnSelector = nullptr;

SceneReader::SceneReader()
{
    ObjectFactory* pFactory = ObjectFactory::sharedFactory();
    pFactory->registerClass(ObjectFactory::TInfo("GXComAttribute", createComponent<GXComAttribute>));
    pFactory->registerClass(ObjectFactory::TInfo("GXComRender", createComponent<GXComRender>));
    pFactory->registerClass(ObjectFactory::TInfo("GXComAudio", createComponent<GXComAudio>));
    pFactory->registerClass(ObjectFactory::TInfo("GXComController", createComponent<GXComController>));
}

SceneReader::~SceneReader() = default;

SceneReader* SceneReader::sharedReader()
{
    if (!s_sharedReader) {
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
    JsonHelper::sharedHelper();
    JsonHelper::purgeSharedHelper();
    TriggerMng::getInstance();
    TriggerMng::destroyInstance();
    s_pListener = nullptr;
    s_pfnSelector = nullptr;
    delete s_sharedReader;
    s_sharedReader = nullptr;
}

}  // namespace gx::extension
