// Loads arbitrary bytes as a layout file's "animation" value, from a binary
// tree file when the loader takes them and from JSON text otherwise, onto a
// small widget tree, then evaluates and plays every animation read.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/GXDirector.h"
#include "engine/actions/GXActionManager.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "extensions/studio/readers/BinLoader.h"
#include "extensions/studio/timeline/ActionManager.h"
#include "extensions/studio/timeline/ActionNode.h"
#include "extensions/studio/timeline/ActionObject.h"
#include "extensions/studio/widgets/Widget.h"

namespace {

using namespace gx::extension;

// Gives the loaded actions a root and four children whose action tags are 0 to 3. The root is
// retained once so that it survives the pool pop at the end of each input; LLVMFuzzerTestOneInput
// balances that with release.
gx::ui::Widget* makeTree()
{
    gx::ui::Widget* pRoot = gx::ui::Widget::create();
    for (int tag = 0; tag < 4; ++tag) {
        gx::ui::Widget* pChild = gx::ui::Widget::create();
        pChild->setActionTag(tag);
        pRoot->addChild(pChild);
    }
    pRoot->retain();
    // Running, so that the actions it is given step.
    pRoot->onStartRunning();
    return pRoot;
}

// The "animation" member of the root, or the root itself.
BinNode* animationNode(const BinLoader& loader)
{
    // The first child named "animation" wins if there are several. strcmp needs the loader to hand
    // back zero-terminated names.
    BinNode* pRoot = loader.GetRootBinNode();
    BinNode* pChildren = pRoot->GetChildArray(&loader);
    for (int i = 0; i < pRoot->GetChildNum(); ++i) {
        if (std::strcmp(pChildren[i].GetName(&loader), "animation") == 0) {
            return &pChildren[i];
        }
    }
    return pRoot;
}

void play(gx::GXArray* pObjects)
{
    gx::GXActionManager* pActions = gx::GXDirector::sharedDirector()->getActionManager();
    // getActionList may give null when nothing was stored under the name, so the guard on pObjects
    // ends the loop at once.
    for (unsigned int i = 0; pObjects && i < pObjects->count(); ++i) {
        auto* pObject = static_cast<ActionObject*>(pObjects->objectAtIndex(i));
        gx::GXArray* pNodes = pObject->getActionNodeList();
        for (unsigned int j = 0; j < pNodes->count(); ++j) {
            auto* pNode = static_cast<ActionNode*>(pNodes->objectAtIndex(j));
            // The times run from before the start (-1) to far past any likely end (100), so
            // updateToTime is driven outside the frames it read as well as inside.
            for (float time : {-1.0f, 0.0f, 0.05f, 0.5f, 1.0f, 100.0f}) {
                pNode->updateToTime(time);
            }
            pNode->play();
            // Four updates of 0.25 each step the started actions through one second before stop.
            for (int frame = 0; frame < 4; ++frame) {
                pActions->update(0.25f);
            }
            pNode->stop();
            pNode->isDone();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gx::ui::Widget* pRoot = makeTree();
    std::vector<char> buffer(data, data + size);
    ActionManager* pManager = ActionManager::sharedManager();
    BinLoader loader;
    // The binary form is tried first; the bytes reach the JSON parser only when ReadBinaryBuffer
    // refuses them.
    if (loader.ReadBinaryBuffer(buffer.data(), buffer.size())) {
        pManager->loadActionsFromBinary("fuzz/animation.csb", pRoot, &loader, animationNode(loader));
        play(pManager->getActionList("animation.csb"));
    } else {
        rapidjson::Document document;
        // Parse reads up to the first zero byte of c_str(), so any bytes after an embedded zero
        // are never parsed.
        document.Parse(std::string(buffer.begin(), buffer.end()).c_str());
        if (!document.HasParseError()) {
            // An object with an "animation" member gives that member; any other document, an array
            // or a scalar included, is passed whole.
            const bool wrapped = document.IsObject() && document.HasMember("animation");
            pManager->loadActionsFromJson("fuzz/animation.json", wrapped ? document["animation"] : document, pRoot);
            play(pManager->getActionList("animation.json"));
        }
    }
    // Purged before the tree goes, so no list read from one input survives into the next.
    ActionManager::purgeSharedManager();
    pRoot->onStopRunning();
    pRoot->cleanup();
    pRoot->release();
    gx::GXAutoreleasePoolManager::sharedManager()->popPool();
    return 0;
}
