/*
 * Tests the render component building a node from an entry: sprites from picture files or sheet
 * frames, tile maps, particle systems, layouts wrapped in a touch group, and armatures. read()
 * makes a fresh component for each entry and keeps it in m_pRender, so later checks see the node
 * of the last entry read. The string form of read() first asserts that the JSON parsed. Refused
 * entries must leave the component with no node, and each test removes any armature data it
 * registered.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/GXArray.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/particle_nodes/GXParticleSystemQuad.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/tilemap_parallax_nodes/GXTMXTiledMap.h"
#include "extensions/studio/Armature/GXArmature.h"
#include "extensions/studio/Armature/animation/GXArmatureAnimation.h"
#include "extensions/studio/Armature/utils/GXArmatureDataManager.h"
#include "extensions/studio/components/GXComRender.h"
#include "extensions/studio/readers/GUIReader.h"
#include "extensions/studio/widgets/Layout.h"
#include "extensions/studio/widgets/TouchGroup.h"
#include "tests/components/ComponentFixture.h"
#include "tests/components/ComponentTestSupport.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXResources.h"
#include "tests/harness/GXTempDir.h"

namespace gx::test {
namespace {

using extension::GXComRender;

class ComRenderTest : public ComponentTest {
protected:
    // The component's answer to one entry, and the node it then holds.
    bool read(ComponentEntry& entry)
    {
        // A new component for every entry; the earlier one is not reused.
        m_pRender = GXComRender::create();
        return m_pRender->readFromData(entry.data());
    }
    bool read(const std::string& json)
    {
        auto entry = ComponentEntry::fromJson(json);
        // A JSON that fails to parse fails the test here, so a later refusal comes from the
        // component, not from the text.
        EXPECT_TRUE(entry->valid()) << json;
        return read(*entry);
    }

    GXComRender* m_pRender = nullptr;
};

// extra is appended after fileData as further members and must begin with a comma. For example
// ("GXSprite", "a.png", 0) gives
// {"classname":"GXSprite","fileData":{"path":"a.png","resourceType":0}}.
std::string entry(const char* className, const std::string& path, int resourceType, const char* extra = "")
{
    return std::string(R"({"classname":")") + className + R"(","fileData":{"path":")" + path + R"(","resourceType":)" +
           std::to_string(resourceType) + "}" + extra + "}";
}

TEST_F(ComRenderTest, UnnamedSpriteIsNamedByItsClassAndDrawnAsItsOwnersChild)
{
    for (const char* form : {"json", "csb"}) {
        SCOPED_TRACE(form);
        auto file = ComponentEntry::fromFile("render", form);
        ASSERT_TRUE(file->valid());
        ASSERT_TRUE(read(*file));
        // The render entry names nothing, so the name falls back to the node's class.
        EXPECT_STREQ(m_pRender->getName(), "GXSprite");
        ASSERT_NE(dynamic_cast<GXSprite*>(m_pRender->getNode()), nullptr);

        GXTestFramebuffer framebuffer(960, 640);
        GXScene* scene = GXScene::create();
        GXNode* owner = GXNode::create();
        owner->setPosition(GXPoint(480, 320));
        owner->setScale(8);
        scene->addChild(owner);
        // Adding the component to the owner makes the sprite the owner's child.
        ASSERT_TRUE(owner->addComponent(m_pRender));
        EXPECT_EQ(m_pRender->getNode()->getParent(), owner);
        // The first form's pass starts the scene, and the second form's pass replaces it.
        if (m_pDirector->getRunningScene()) {
            m_pDirector->replaceScene(scene);
        } else {
            m_pDirector->runWithScene(scene);
        }
        tick();
        // 8 x 8 quadrants, red top left and white bottom right, at scale 8.
        EXPECT_TRUE(framebuffer.pixelNear(464, 336, kRed, 0));
        // The 8 x 8 picture scaled by 8 covers 64 x 64 pixels around 480, 320, from 448 to 512
        // across. Both sample points sit 16 pixels from the centre on each axis, well inside
        // opposite quarters.
        EXPECT_TRUE(framebuffer.pixelNear(496, 304, kWhite, 0));

        // Once the frame has drained the pool, the owner holds the last
        // reference on the component and the component the last on the sprite.
        GXNode* sprite = m_pRender->getNode();
        // Retained so the sprite outlives the removal below and its parent can still be read; the
        // release after it balances this.
        sprite->retain();
        ASSERT_TRUE(owner->removeComponent(m_pRender));
        EXPECT_EQ(sprite->getParent(), nullptr);
        sprite->release();
    }
}

TEST_F(ComRenderTest, FilesOfEachKindGiveTheirNodes)
{
    // The entry's name takes the place of the class-name default.
    ASSERT_TRUE(read(entry("GXTMXTiledMap", "maps/ortho_zlib.tmx", 0, R"(,"name":"ground")")));
    EXPECT_STREQ(m_pRender->getName(), "ground");
    EXPECT_NE(dynamic_cast<GXTMXTiledMap*>(m_pRender->getNode()), nullptr);

    ASSERT_TRUE(read(entry("GXParticleSystemQuad", "particles/fire.plist", 0)));
    auto* particles = dynamic_cast<GXParticleSystemQuad*>(m_pRender->getNode());
    ASSERT_NE(particles, nullptr);
    EXPECT_TRUE(particles->getPosition().equals(GXPointZero));

    // resourceType 1 takes the path as a frame name in the sheet that plistFile names.
    ASSERT_TRUE(read(R"({"classname":"GXSprite","fileData":{"path":"derived_plain",)"
                     R"("plistFile":"sheets/derived.plist","resourceType":1}})"));
    EXPECT_NE(dynamic_cast<GXSprite*>(m_pRender->getNode()), nullptr);
}

TEST_F(ComRenderTest, LayoutFileGivesATouchGroupHoldingItsWidgetTree)
{
    for (const char* path : {"UI/studio/everything.json", "UI/studio/everything.csb"}) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(read(entry("GUIComponent", path, 0)));
        auto* group = dynamic_cast<ui::TouchGroup*>(m_pRender->getNode());
        ASSERT_NE(group, nullptr);
        // The touch group's root holds exactly one child, which must be a layout.
        ASSERT_EQ(group->getRootWidget()->getChildrenCount(), 1u);
        EXPECT_NE(dynamic_cast<ui::Layout*>(group->getRootWidget()->getChildren()->objectAtIndex(0)), nullptr);
    }
    // A plist is not a layout file, so it is refused.
    EXPECT_FALSE(read(entry("GUIComponent", "UI/studio/studio.plist", 0)));
    // The shared reader is purged so that later tests start without it.
    extension::GUIReader::purgeSharedReader();
}

TEST_F(ComRenderTest, EntriesItCannotBuildAreRefusedWithoutANode)
{
    // Each case fails for the one reason given in what, including resource types other than 0 and
    // 1 and a frame type used for a tile map. m_pRender is the component made for that case and
    // must hold no node.
    const struct {
        const char* what;
        std::string json;
    } cases[] = {
        {"a picture that is not a PNG", entry("GXSprite", "images/quadrants.jpg", 0)},
        {"a tile map that is not TMX", entry("GXTMXTiledMap", "particles/fire.plist", 0)},
        {"an unknown class", entry("GXLabel", "images/quadrants_opaque.png", 0)},
        {"another resource type", entry("GXSprite", "images/quadrants_opaque.png", 2)},
        {"no resource type", R"({"classname":"GXSprite","fileData":{"path":"images/quadrants_opaque.png"}})"},
        {"no class name", R"({"fileData":{"path":"images/quadrants_opaque.png","resourceType":0}})"},
        {"no file data", R"({"classname":"GXSprite","resourceType":0})"},
        {"no path nor plist", R"({"classname":"GXSprite","fileData":{"resourceType":0}})"},
        {"a frame the sheet lacks", R"({"classname":"GXSprite","fileData":{"path":"no_such_frame",)"
                                    R"("plistFile":"sheets/derived.plist","resourceType":1}})"},
        {"a frame without a plist", entry("GXSprite", "derived_plain", 1)},
        {"a frame for a tile map", R"({"classname":"GXTMXTiledMap","fileData":{"path":"derived_plain",)"
                                   R"("plistFile":"sheets/derived.plist","resourceType":1}})"},
        {"an armature of another format", entry("GXArmature", "armature/walker.xml", 0)},
        {"a missing armature file", entry("GXArmature", "armature/none.ExportJson", 0)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(read(c.json)) << c.what;
        EXPECT_EQ(m_pRender->getNode(), nullptr) << c.what;
    }
    GXComRender* render = GXComRender::create();
    // Null data is refused, and the name stays the class default.
    EXPECT_FALSE(render->readFromData(nullptr));
    EXPECT_STREQ(render->getName(), "GXComRender");
}

TEST_F(ComRenderTest, ArmatureFileExtensionsAreReadInAnyCase)
{
    // The armature data reader itself knows only ".json" and ".ExportJson" as
    // written: a file cased otherwise is read for its name, yet no armature
    // data gets registered, so no armature can be made from it.
    const struct {
        const char* name;
        bool made;
    } cases[] = {
        {"walker.ExportJson", true},
        {"walker.json", true},
        {"walker.EXPORTJSON", false},
        {"walker.exportjson", false},
    };
    GXTempDir dir;
    // Each name gets a copy of the same armature file. Reading succeeds every time, but only the
    // two names cased as the reader expects give an armature node.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.file(c.name);
        GXTempDir::writeAt(path, readFile(resourcePath("armature/walker.ExportJson")));
        // The selected action name must become the armature's current movement.
        ASSERT_TRUE(read(entry("GXArmature", path, 0, R"(,"selectedactionname":"walk")")));
        auto* armature = dynamic_cast<extension::GXArmature*>(m_pRender->getNode());
        ASSERT_EQ(armature != nullptr, c.made);
        if (armature) {
            EXPECT_EQ(armature->getName(), "walker");
            EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "walk");
        }
        // The registered data is removed by path so that the next copy is read afresh.
        extension::GXArmatureDataManager::sharedArmatureDataManager()->removeArmatureFileInfo(path.c_str());
    }
    // A .txt extension is refused outright, whatever the file holds.
    std::string text = dir.file("walker.txt");
    GXTempDir::writeAt(text, readFile(resourcePath("armature/walker.ExportJson")));
    EXPECT_FALSE(read(entry("GXArmature", text, 0)));
}

// A scene is outside input: an armature file whose armature shows itself in
// a bone is made once, with a line, not for ever.
TEST_F(ComRenderTest, AnArmatureShowingItselfIsMadeOnceWithALine)
{
    GXTempDir dir;
    const std::string path = dir.file("mirror.ExportJson");
    // One armature "mirror" whose only bone "b" has a display of type 1 named "mirror", that is,
    // itself.
    GXTempDir::writeAt(path, R"({"armature_data":[{"name":"mirror","bone_data":[{"name":"b",)"
                             R"("display_data":[{"name":"mirror","displayType":1}]}]}]})");
    GXLogCapture log;
    ASSERT_TRUE(read(entry("GXArmature", path, 0)));
    auto* armature = dynamic_cast<extension::GXArmature*>(m_pRender->getNode());
    ASSERT_NE(armature, nullptr);
    EXPECT_EQ(armature->getName(), "mirror");
    // The self-reference is cut with one log line, and the armature is still made once instead of
    // being built inside itself without end.
    EXPECT_TRUE(log.contains("gx: armature 'mirror' is shown inside itself, through bone 'b': not shown"));
    extension::GXArmatureDataManager::sharedArmatureDataManager()->removeArmatureFileInfo(path.c_str());
}

}  // namespace
}  // namespace gx::test
