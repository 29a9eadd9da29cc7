#include "tour/scenes/TourMenuScene.h"

#include "engine/foundation/gxCreate.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/menu_nodes/GXMenu.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "tour/TourPanel.h"

namespace tour {

using namespace gx;

namespace {

constexpr gxColor3B kBackground = {35, 45, 55};
constexpr gxColor3B kLampColours[] = {{255, 255, 255}, {255, 90, 110}, {110, 230, 120}, {110, 170, 255}};
constexpr unsigned int kLampColourCount = sizeof kLampColours / sizeof kLampColours[0];
constexpr float kWordsSize = 28;
// Dark words, as the outlines: white would vanish into the pill's gloss.
constexpr gxColor3B kWords = {45, 35, 70};
// The pill's face stands 18 points above the picture's foot when raised and
// 6 when pressed onto its shadow: the words stay on the face.
constexpr float kRaisedFaceMiddle = 55;
constexpr float kPressedFaceMiddle = 43;

// One look of a button: its picture with the words on its face.
GXSprite* face(const char* picture, const char* words, float middle)
{
    GXSprite* sprite = GXSprite::create(picture);
    GXLabelTTF* label = GXLabelTTF::create(words, "brimvale.ttf", kWordsSize);
    if (!sprite || !label) {
        return nullptr;
    }
    label->setPosition(GXPoint(sprite->getContentSize().width / 2, middle));
    label->setColor(kWords);
    sprite->addChild(label);
    return sprite;
}

// A button in its three looks; null when a picture is missing.
GXMenuItemSprite* button(const char* words, GXObject* target, GXMenuHandler handler)
{
    GXSprite* normal = face("tour/pill_blue.png", words, kRaisedFaceMiddle);
    GXSprite* selected = face("tour/pill_orange_down.png", words, kPressedFaceMiddle);
    GXSprite* disabled = face("tour/pill_grey.png", words, kRaisedFaceMiddle);
    if (!normal || !selected || !disabled) {
        return nullptr;
    }
    return GXMenuItemSprite::create(normal, selected, disabled, target, handler);
}

}  // namespace

GXScene* TourMenuScene::createScene()
{
    return gxCreate<TourMenuScene>([](TourMenuScene* scene) { return scene->init(); });
}

bool TourMenuScene::init()
{
    if (!GXScene::init()) {
        return false;
    }
    addChild(tourPanel(kBackground, GXSize(960, 640)));

    // The white candy, half as large again, is tinted: its dark outline stays.
    m_pLamp = GXSprite::create("tour/candy.png");
    GXMenuItemSprite* next = button("Next colour", this, static_cast<GXMenuHandler>(&TourMenuScene::nextColour));
    GXMenuItemSprite* reset = button("White again", this, static_cast<GXMenuHandler>(&TourMenuScene::firstColour));
    GXMenuItemSprite* locked = button("Locked", nullptr, nullptr);
    if (!m_pLamp || !next || !reset || !locked) {
        return false;
    }
    m_pLamp->setScale(1.5f);
    m_pLamp->setPosition(GXPoint(700, 320));
    m_pLamp->setColor(kLampColours[m_uColour]);
    addChild(m_pLamp);

    locked->setEnabled(false);
    GXMenu* menu = GXMenu::create(next, reset, locked, nullptr);
    menu->alignItemsVerticallyWithPadding(20);
    // The column stands left of the lamp.
    menu->setPosition(GXPoint(340, 320));
    addChild(menu);
    return true;
}

void TourMenuScene::nextColour(GXObject*)
{
    m_uColour = (m_uColour + 1) % kLampColourCount;
    m_pLamp->setColor(kLampColours[m_uColour]);
}

void TourMenuScene::firstColour(GXObject*)
{
    m_uColour = 0;
    m_pLamp->setColor(kLampColours[m_uColour]);
}

}  // namespace tour
