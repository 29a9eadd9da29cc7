/*
 * Builds the bitmap-font scene: a full-screen background panel with one paragraph in the rounded
 * .fnt font, wrapped at 640 pixels and centred line by line, placed a little above the middle of
 * the screen.
 */
#include "tour/scenes/TourBitmapFontScene.h"

#include "engine/foundation/gxCreate.h"
#include "engine/label_nodes/GXLabelBMFont.h"
#include "tour/TourPanel.h"

namespace tour {

using namespace gx;

namespace {

constexpr gxColor3B kBackground = {30, 50, 70};
// In screen pixels.
constexpr float kWrapWidth = 640.0f;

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
    // If the font cannot be loaded the label is left out, but init still succeeds, so the scene
    // shows only its background and caption.
    if (label && label->initWithString("Bitmap fonts wrap long lines between words, centre each line and "
                                       "kern their letters: AVATAR, Toy, WAVE",
                                       "tour/rounded.fnt", kWrapWidth, GXLabelBMFont::kAlignmentCenter, GXPointZero)) {
        label->setPosition(GXPoint(480, 360));
        addChild(label);
    }
    return true;
}

}  // namespace tour
