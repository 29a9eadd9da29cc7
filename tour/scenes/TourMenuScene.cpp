#include "tour/scenes/TourMenuScene.h"

#include "engine/foundation/gxCreate.h"
#include "engine/layers_scenes_transitions_nodes/GXLayerColor.h"
#include "engine/menu_nodes/GXMenu.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "tour/TourPanel.h"

namespace tour {

using namespace gx;

namespace {

constexpr gxColor3B kBackground = {35, 45, 55};
constexpr gxColor3B kLampColours[] = {{240, 240, 240}, {230, 60, 60}, {60, 200, 90}, {70, 110, 240}};
constexpr unsigned int kLampColourCount = sizeof kLampColours / sizeof kLampColours[0];

// A button in its three looks; null when an image is missing.
GXMenuItemSprite* button(GXObject* target, GXMenuHandler handler)
{
    GXSprite* normal = GXSprite::create("images/button_normal.png");
    GXSprite* selected = GXSprite::create("images/button_selected.png");
    GXSprite* disabled = GXSprite::create("images/button_disabled.png");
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

    m_pLamp = GXLayerColor::create({255, 255, 255, 255});
    m_pLamp->setContentSize(GXSize(120, 120));
    m_pLamp->setPosition(GXPoint(640, 260));
    m_pLamp->setColor(kLampColours[m_uColour]);
    addChild(m_pLamp);

    GXMenuItemSprite* next = button(this, static_cast<GXMenuHandler>(&TourMenuScene::nextColour));
    GXMenuItemSprite* reset = button(this, static_cast<GXMenuHandler>(&TourMenuScene::firstColour));
    GXMenuItemSprite* disabled = button(nullptr, nullptr);
    if (next && reset && disabled) {
        disabled->setEnabled(false);
        GXMenu* menu = GXMenu::create(next, reset, disabled, nullptr);
        menu->alignItemsVerticallyWithPadding(20);
        // The column stands left of the lamp.
        menu->setPosition(GXPoint(340, 320));
        addChild(menu);
    }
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
