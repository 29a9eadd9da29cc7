/*
 * Tests that the scene reader and the trigger manager singletons come and go cleanly, and that the
 * object factory still makes each component class by name after the reader is purged. The first
 * test pushes an autorelease pool of its own and pops it at the end, so the objects made there are
 * released with it. The second test checks that an empty trigger manager can be used, destroyed,
 * and destroyed again.
 */
#include <gtest/gtest.h>

#include "engine/foundation/GXAutoreleasePool.h"
#include "extensions/studio/components/GXComAttribute.h"
#include "extensions/studio/components/GXComAudio.h"
#include "extensions/studio/components/GXComController.h"
#include "extensions/studio/components/GXComRender.h"
#include "extensions/studio/components/SceneReader.h"
#include "extensions/studio/components/TriggerMng.h"
#include "extensions/studio/readers/ObjectFactory.h"

namespace gx::test {
namespace {

using namespace extension;

TEST(SceneReaderTest, PurgeLeavesNoSingletonsAndTheFactoryStillMakesEveryComponent)
{
    GXAutoreleasePoolManager::sharedManager()->pushPool();
    // Five rounds of getting and purging the reader; each purge must also leave no trigger manager
    // behind.
    for (int exit = 0; exit < 5; ++exit) {
        SceneReader::sharedReader();
        SceneReader::purgeSharedReader();
        EXPECT_EQ(SceneReader::existingReader(), nullptr);
        EXPECT_EQ(TriggerMng::existingInstance(), nullptr);
    }
    ObjectFactory* factory = ObjectFactory::sharedFactory();
    EXPECT_NE(dynamic_cast<GXComAttribute*>(factory->createObjectByName("GXComAttribute")), nullptr);
    EXPECT_NE(dynamic_cast<GXComRender*>(factory->createObjectByName("GXComRender")), nullptr);
    EXPECT_NE(dynamic_cast<GXComAudio*>(factory->createObjectByName("GXComAudio")), nullptr);
    auto* controller = dynamic_cast<GXComController*>(factory->createObjectByName("GXComController"));
    ASSERT_NE(controller, nullptr);
    // A controller made by name keeps its class name as its name.
    EXPECT_STREQ(controller->getName(), "GXComController");
    GXAutoreleasePoolManager::sharedManager()->popPool();
}

TEST(SceneReaderTest, TriggerManagerWithNothingInItTearsDown)
{
    TriggerMng* manager = TriggerMng::getInstance();
    EXPECT_EQ(TriggerMng::getInstance(), manager);
    // Removing a null dispatcher and all triggers from an empty manager must not fail.
    manager->removeMovementDispatcher(nullptr);
    manager->removeAllTriggers();
    TriggerMng::destroyInstance();
    // A second destroy, when no instance exists, must do nothing.
    TriggerMng::destroyInstance();
    EXPECT_EQ(TriggerMng::existingInstance(), nullptr);
}

}  // namespace
}  // namespace gx::test
