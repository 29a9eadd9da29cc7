#include "tour/scenes/TourLayoutFileScene.h"

#include "engine/foundation/gxCreate.h"
#include "extensions/studio/readers/GUIReader.h"
#include "extensions/studio/timeline/ActionManager.h"
#include "extensions/studio/timeline/ActionNode.h"
#include "extensions/studio/timeline/ActionObject.h"
#include "extensions/studio/widgets/TouchGroup.h"
#include "extensions/studio/widgets/Widget.h"
#include "tour/TourPanel.h"

namespace tour {

using namespace gx;

namespace {

constexpr gxColor3B kBackground = {30, 40, 60};
constexpr const char* kLayoutFile = "UI/studio/everything.json";

}  // namespace

GXScene* TourLayoutFileScene::createScene()
{
    return gxCreate<TourLayoutFileScene>([](TourLayoutFileScene* scene) { return scene->init(); });
}

bool TourLayoutFileScene::init()
{
    if (!GXScene::init()) {
        return false;
    }
    addChild(tourPanel(kBackground, GXSize(960, 640)));
    ui::Widget* root = extension::GUIReader::sharedReader()->createWidgetFromJsonFile(kLayoutFile);
    if (!root) {
        return true;
    }
    // The file is laid out for 480 by 320: shown half as large again, below
    // the caption.
    root->setScale(1.5f);
    root->setPosition(GXPoint(120, 40));
    ui::TouchGroup* group = ui::TouchGroup::create();
    group->addWidget(root);
    addChild(group);
    replay(0);
    schedule(static_cast<GXScheduleSelector>(&TourLayoutFileScene::replay), 2.0f);
    return true;
}

void TourLayoutFileScene::replay(float)
{
    GXArray* actions = extension::ActionManager::sharedManager()->getActionList(kLayoutFile);
    for (unsigned int i = 0; actions && i < actions->count(); ++i) {
        auto* action = static_cast<extension::ActionObject*>(actions->objectAtIndex(i));
        GXArray* nodes = action->getActionNodeList();
        for (unsigned int j = 0; nodes && j < nodes->count(); ++j) {
            static_cast<extension::ActionNode*>(nodes->objectAtIndex(j))->play();
        }
    }
}

}  // namespace tour
