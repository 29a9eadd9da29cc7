#pragma once

#include <string>

#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "engine/textures/GXTextureCache.h"
#include "extensions/studio/Armature/GXArmature.h"
#include "extensions/studio/Armature/utils/GXArmatureDataManager.h"
#include "tests/director/DirectorFixture.h"
#include "tests/harness/GXResources.h"

namespace gx::test {

// A director on the virtual clock with the generated walker armature loaded:
// a red body at the skeleton's (0, 40), a blue additive arm 20 to its right,
// a half-green head 28 above it and a yellow star badge 24 to its left.
class ArmatureSceneTest : public DirectorTest {
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        m_pDirector->setProjection(kGXDirectorProjection2D);
        extension::GXArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(walkerPath().c_str());
    }
    void TearDown() override
    {
        extension::GXArmatureDataManager::sharedArmatureDataManager()->removeArmatureFileInfo(walkerPath().c_str());
        DirectorTest::TearDown();
        GXSpriteFrameCache::purgeSharedSpriteFrameCache();
        GXTextureCache::purgeSharedTextureCache();
    }

    static std::string walkerPath() { return resourcePath("armature/walker.ExportJson"); }

    // Runs a scene holding the armature and draws the first frame.
    void show(extension::GXArmature* armature)
    {
        GXScene* scene = GXScene::create();
        scene->addChild(armature);
        m_pDirector->runWithScene(scene);
        tick();
    }
};

}  // namespace gx::test
