/*
 * A static scene built once in init, with no input or updates. A background and a lighter strip
 * are laid first. A title sits over three labels of equal box width that differ only in horizontal
 * alignment, and a shadowed label is at the bottom. Sharing one left edge and width lets the
 * alignments be compared against the strip.
 */
#include "tour/scenes/TourTextScene.h"

#include "engine/foundation/gxCreate.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "tour/TourPanel.h"

namespace tour {

using namespace gx;

namespace {

constexpr gxColor3B kBackground = {40, 30, 60};
constexpr gxColor3B kStrip = {70, 60, 100};
constexpr float kBoxLeft = 180;
// The strip and every boxed label run from x 180 to 780, centred on x 480.
constexpr float kBoxWidth = 600;

// A label filling the strip's width at height y, its lines set as asked.
GXLabelTTF* boxedLabel(const char* text, int alignment, float y, const gxColor3B& colour)
{
    // Each label gets a fixed 600 by 48 box; only the horizontal alignment varies, and the text is
    // always centred vertically.
    GXLabelTTF* label =
        GXLabelTTF::create(text, "Helvetica", 32, GXSize(kBoxWidth, 48), alignment, kGXVerticalTextAlignmentCenter);
    // A left-middle anchor puts the box's left edge on kBoxLeft and its vertical middle on y.
    label->setAnchorPoint(GXPoint(0, 0.5f));
    label->setPosition(GXPoint(kBoxLeft, y));
    label->setColor(colour);
    return label;
}

}  // namespace

GXScene* TourTextScene::createScene()
{
    return gxCreate<TourTextScene>([](TourTextScene* scene) { return scene->init(); });
}

bool TourTextScene::init()
{
    if (!GXScene::init()) {
        return false;
    }
    addChild(tourPanel(kBackground, GXSize(960, 640)));
    auto* strip = tourPanel(kStrip, GXSize(kBoxWidth, 210));
    // The three rows at y 390, 320 and 250, spaced 70 apart, sit over this strip.
    strip->setPosition(GXPoint(kBoxLeft, 215));
    addChild(strip);

    GXLabelTTF* title = GXLabelTTF::create("Brimvale", "brimvale.ttf", 72);
    title->setPosition(GXPoint(480, 480));
    title->setColor({255, 210, 60});
    addChild(title);

    addChild(boxedLabel("Left", kGXTextAlignmentLeft, 390, {255, 255, 255}));
    addChild(boxedLabel("Centre", kGXTextAlignmentCenter, 320, {120, 230, 255}));
    addChild(boxedLabel("Right", kGXTextAlignmentRight, 250, {255, 140, 160}));

    GXLabelTTF* shadowed = GXLabelTTF::create("A shadow falls below", "Helvetica-Bold", 40);
    // The shadow is offset 4 points right and 4 points down.
    shadowed->enableShadow(GXSize(4, -4), 1.0f, 2.0f);
    shadowed->setPosition(GXPoint(480, 120));
    addChild(shadowed);
    return true;
}

}  // namespace tour
