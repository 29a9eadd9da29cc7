#pragma once

#include <string>
#include <vector>

#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "engine/textures/GXTextureCache.h"
#include "extensions/studio/readers/GUIReader.h"
#include "extensions/studio/timeline/ActionManager.h"
#include "extensions/studio/widgets/Widget.h"
#include "tests/director/DirectorFixture.h"
#include "tests/harness/GXTempDir.h"
#include "tools/make-resources/formats/BinaryTreeWriter.h"

namespace gx::test {

// Reads layout files written into a temporary folder, as JSON and as their
// binary twin, with a director whose window is 960 x 640 points.
class LayoutReaderTest : public DirectorTest {
protected:
    void TearDown() override
    {
        extension::GUIReader::purgeSharedReader();
        extension::ActionManager::purgeSharedManager();
        GXSpriteFrameCache::purgeSharedSpriteFrameCache();
        GXTextureCache::purgeSharedTextureCache();
        GXAutoreleasePoolManager::sharedManager()->popPool();
        DirectorTest::TearDown();
    }

    ui::Widget* readJson(const std::string& json, const std::string& name = "case.json")
    {
        return extension::GUIReader::sharedReader()->createWidgetFromJsonFile(m_dir.write(name, json).c_str());
    }
    // The same document as a binary tree file.
    ui::Widget* readBinary(const std::string& json, const std::string& name = "case.csb")
    {
        const std::vector<uint8_t> bytes = resources::makeBinaryTree(json, false);
        const std::string path = m_dir.write(name, std::string(bytes.begin(), bytes.end()));
        return extension::GUIReader::sharedReader()->createWidgetFromBinaryFile(path.c_str());
    }
    // A file of version 1.2.0.0 whose tree is the one widget node.
    static std::string layoutOf(const std::string& widgetNode)
    {
        return R"({"version":"1.2.0.0","designWidth":480,"designHeight":320,"widgetTree":)" + widgetNode + "}";
    }

    GXTempDir m_dir;
};

}  // namespace gx::test
