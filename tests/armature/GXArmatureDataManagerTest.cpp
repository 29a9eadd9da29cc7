/*
 * Checks that registering an armature file with the shared data manager brings in its armatures,
 * texture data, sheet frames and list of sheet plists, and that removal takes them away again.
 * ArmatureSheetTest makes a GL context current before each test, as loading sheets makes textures,
 * and after it removes the registrations and purges the frame and texture caches. The cases cover
 * registering one path twice, a null entry in the file's sheet list and a sheet given in place of
 * the file's own.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/GXConfiguration.h"
#include "engine/shaders/gxGLStateCache.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "engine/textures/GXTextureCache.h"
#include "extensions/studio/Armature/utils/GXArmatureDataManager.h"
#include "tests/armature/ArmatureTestSupport.h"
#include "tests/harness/GXResources.h"
#include "tests/harness/GXTempDir.h"
#include "tests/harness/GXTestGL.h"

namespace gx::test {
namespace {

// A frame in the shared sprite frame cache shows that its sheet was loaded.
bool frameCached(const char* name)
{
    return GXSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name) != nullptr;
}

// Loading sheets makes textures, so these tests need the GL context.
class ArmatureSheetTest : public ArmatureFileTest {
protected:
    void SetUp() override
    {
        std::string why;
        // Without a current context the test stops here, with the reason.
        ASSERT_TRUE(gxTestMakeGLContextCurrent(&why)) << why;
        // Cleared so no GL state remembered from an earlier context is reused.
        gxGLInvalidateStateCache();
        GXConfiguration::sharedConfiguration()->gatherGPUInfo();
    }
    void TearDown() override
    {
        // The registrations go first; the purge then clears any frame or texture still cached, so
        // the next test starts with empty caches.
        ArmatureFileTest::TearDown();
        GXSpriteFrameCache::purgeSharedSpriteFrameCache();
        GXTextureCache::purgeSharedTextureCache();
    }

    // A copy of the generated walker sheet in the test's folder.
    void copyWalkerSheet()
    {
        for (const char* name : {"walker0.plist", "walker0.png"}) {
            // The copies sit beside the test's JSON, where its relative sheet names are looked up.
            m_dir.write(name, readFile(resourcePath(std::string("armature/") + name)));
        }
    }
};

TEST_F(ArmatureSheetTest, AFileBringsItsSheetsAndTakesThemAwayAgain)
{
    const std::string path = resourcePath("armature/walker.ExportJson");
    registerFile(path);
    ASSERT_NE(manager()->getArmatureData("walker"), nullptr);
    // One file holds two armatures, walker and walker_star, as the count of 2 below confirms.
    EXPECT_NE(manager()->getArmatureData("walker_star"), nullptr);
    EXPECT_NE(manager()->getTextureData("body"), nullptr);
    EXPECT_TRUE(frameCached("body.png"));
    // The plist is recorded by its full path in the resource folder.
    EXPECT_EQ(manager()->getRelativeData(path.c_str())->plistFiles,
              std::vector<std::string>{resourcePath("armature/walker0.plist")});

    registerFile(path);
    // Registering the same path again reads nothing new: still 2 armatures.
    EXPECT_EQ(manager()->getRelativeData(path.c_str())->armatures.size(), 2u) << "read once";

    // One removal takes away data registered twice.
    manager()->removeArmatureFileInfo(path.c_str());
    EXPECT_EQ(manager()->getArmatureData("walker"), nullptr);
    EXPECT_EQ(manager()->getAnimationData("walker"), nullptr);
    EXPECT_EQ(manager()->getTextureData("body"), nullptr);
    EXPECT_FALSE(frameCached("body.png"));

    // A removed path can be registered again and brings its sheet back.
    registerFile(path);
    EXPECT_NE(manager()->getArmatureData("walker"), nullptr);
    EXPECT_TRUE(frameCached("body.png"));
}

TEST_F(ArmatureSheetTest, ANullSheetEntryEndsTheSheets)
{
    copyWalkerSheet();
    // The null after walker0.png ends the list, so gone.png, which does not exist, is never
    // loaded.
    const std::string path = registerJson(
        "sheets.ExportJson", R"({"armature_data":[{"name":"S"}],"config_file_path":["walker0.png",null,"gone.png"]})");
    EXPECT_NE(manager()->getArmatureData("S"), nullptr);
    EXPECT_TRUE(frameCached("head.png"));
    // Only walker0.png's plist, from the test folder, is recorded.
    EXPECT_EQ(manager()->getRelativeData(path.c_str())->plistFiles,
              std::vector<std::string>{m_dir.file("walker0.plist")});
}

TEST_F(ArmatureSheetTest, TheGivenSheetReplacesTheFilesOwn)
{
    copyWalkerSheet();
    const std::string path =
        m_dir.write("given.ExportJson", R"({"armature_data":[{"name":"G"}],"config_file_path":["gone.png"]})");
    // The file's own gone.png is ignored in favour of the given pair.
    registerFileWithSheet(m_dir.file("walker0.png"), m_dir.file("walker0.plist"), path);
    EXPECT_NE(manager()->getArmatureData("G"), nullptr);
    EXPECT_TRUE(frameCached("arm.png"));
    EXPECT_EQ(manager()->getRelativeData(path.c_str())->plistFiles,
              std::vector<std::string>{m_dir.file("walker0.plist")});

    // Removing the file also drops the given sheet's frames.
    manager()->removeArmatureFileInfo(path.c_str());
    EXPECT_FALSE(frameCached("arm.png"));
}

}  // namespace
}  // namespace gx::test
