#include "tour/scenes/TourBitmapFontScene.h"

#include "engine/GXDirector.h"
#include "engine/foundation/gxCreate.h"
#include "engine/label_nodes/GXLabelBMFont.h"
#include "tour/TourPanel.h"

namespace tour {

using namespace gx;

namespace {

constexpr gxColor3B kBackground = {30, 50, 70};
constexpr float kScale = 2.0f;
// In screen pixels: the label measures its glyphs with its own scale.
constexpr float kWrapWidth = 560.0f;

}  // namespace

GXScene* TourBitmapFontScene::createScene()
{
    return gxCreate<TourBitmapFontScene>([](TourBitmapFontScene* scene) { return scene->init(); });
}

bool TourBitmapFontScene::init()
{
    if (!GXScene::init()) {
        return false;
    }
    addChild(tourPanel(kBackground, GXSize(960, 640)));

    GXLabelBMFont* label = GXLabelBMFont::create();
    if (label && label->initWithString("Bitmap fonts wrap long lines between words and centre each line",
                                       "fonts/blocks.fnt", kWrapWidth, GXLabelBMFont::kAlignmentCenter, GXPointZero)) {
        label->setScale(kScale);
        label->setPosition(GXPoint(480, 380));
        addChild(label);
    }
    return true;
}

void TourBitmapFontScene::onStartRunning()
{
    GXScene::onStartRunning();
    GXDirector::sharedDirector()->setDisplayStats(true);
}

void TourBitmapFontScene::onStopRunning()
{
    GXDirector::sharedDirector()->setDisplayStats(false);
    GXScene::onStopRunning();
}

}  // namespace tour
