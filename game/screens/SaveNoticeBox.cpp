#include "game/screens/SaveNoticeBox.h"

#include "engine/GXDirector.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/platform/GXCommon.h"
#include "game/online/MainQueue.h"
#include "game/screens/ScreenHelpers.h"

namespace {

// A program that never puts a screen up (a test's, a tool's) stops waiting
// after this many frames.
const int kFramesToWait = 600;

bool screenIsUp()
{
    gx::GXScene* scene = gx::GXDirector::sharedDirector()->getRunningScene();
    return scene && scene->getChildren() && scene->getChildren()->count() > 0;
}

void showWhenUp(const std::string& key, const std::string& detail, int framesLeft)
{
    if (screenIsUp()) {
        ShowNotice(key.c_str(), detail);
    } else if (framesLeft > 0) {
        MainQueue::Post([key, detail, framesLeft] { showWhenUp(key, detail, framesLeft - 1); });
    } else {
        gx::gxLogDetail("No screen came up to show the notice %s", key.c_str());
    }
}

}  // namespace

void SaveNoticeBox::PlugIn()
{
    static SaveNoticeBox s_box;
    SaveNotices::Plug(&s_box);
}

void SaveNoticeBox::showSaveNotice(const char* key, const std::string& detail)
{
    // From the game's own loop, never from inside the save's write.
    const std::string keyText = key;
    MainQueue::Post([keyText, detail] { showWhenUp(keyText, detail, kFramesToWait); });
}
