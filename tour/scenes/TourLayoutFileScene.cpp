/*
 * Loads a screen of widgets from a JSON layout file, scales and places it, and wraps it in a touch
 * group. Each badge button found by name gets a touch listener and an entry in m_counts.
 * onBadgeTouched raises that badge's count when a touch on it ends and writes the new count into
 * the badge's count label.
 */
#include "tour/scenes/TourLayoutFileScene.h"

#include <string>

#include "engine/foundation/gxCreate.h"
#include "extensions/studio/readers/GUIReader.h"
#include "extensions/studio/widgets/Label.h"
#include "extensions/studio/widgets/TouchGroup.h"
#include "extensions/studio/widgets/Widget.h"
#include "tour/TourNextLayer.h"
#include "tour/TourPanel.h"

namespace tour {

using namespace gx;

namespace {

constexpr gxColor3B kBackground = {30, 40, 60};
constexpr const char* kLayoutFile = "UI/brimvaleUI/UserStatus.json";
// Looks up Button_us_ic_0 to Button_us_ic_8; a name that is not found is skipped.
constexpr int kBadges = 9;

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
        return false;
    }
    // The screen is laid out for 960 by 640: shown at four fifths, centred
    // below the caption.
    root->setScale(0.8f);
    // At 0.8 the 960-wide layout is 768 wide, and (960 - 768) / 2 = 96 puts it in the middle
    // horizontally.
    root->setPosition(GXPoint(96, 8));
    for (int i = 0; i < kBadges; ++i) {
        const std::string name = "Button_us_ic_" + std::to_string(i);
        if (ui::Widget* badge = root->getChildByName(name.c_str())) {
            badge->setTouchEventListener(this,
                                         static_cast<ui::TouchEventSelector>(&TourLayoutFileScene::onBadgeTouched));
            // Counts start at 0; the label keeps its layout text until the first tap.
            m_counts[badge] = 0;
        }
    }
    ui::TouchGroup* group = ui::TouchGroup::create();
    group->setTouchPriority(kTourControlTouchPriority);
    group->addWidget(root);
    addChild(group);
    return true;
}

void TourLayoutFileScene::onBadgeTouched(GXObject* sender, ui::TouchEventType type)
{
    auto* badge = static_cast<ui::Widget*>(sender);
    // Only finished touches count, and only from widgets registered above.
    if (type != ui::kTouchEventEnded || !m_counts.count(badge)) {
        return;
    }
    if (auto* count = static_cast<ui::Label*>(badge->getChildByName("Label_us_count"))) {
        count->setText(std::to_string(++m_counts[badge]));
    }
}

}  // namespace tour
