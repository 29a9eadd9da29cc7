#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "engine/GXDirector.h"
#include "engine/layers_scenes_transitions_nodes/GXLayer.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/menu_nodes/GXMenu.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "engine/touch_dispatcher/GXTouch.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"
#include "tests/director/DirectorFixture.h"

namespace gx::test {

// Records each activation it receives and can run a step of the test inside
// the handler, as a screen's handler would change the menu it is in.
class MenuReceiver : public GXObject {
public:
    void pressed(GXObject* sender)
    {
        auto* item = static_cast<GXMenuItem*>(sender);
        activations.push_back(item);
        if (whilePressed) {
            whilePressed(item);
        }
    }

    std::vector<GXMenuItem*> activations;
    std::function<void(GXMenuItem*)> whilePressed;
};

// A layer behind the menu at the usual priority that watches the touches
// which begin, without claiming any: a touch the menu claims never reaches it.
class TouchWitness : public GXLayer {
public:
    static TouchWitness* create()
    {
        auto* layer = new TouchWitness();
        layer->init();
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    void registerWithTouchDispatcher() override
    {
        GXDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, false);
    }
    bool gxTouchBegan(GXTouch* touch, GXEvent*) override
    {
        began.push_back(touch->getID());
        return false;
    }

    std::vector<int> began;
};

// A running scene on the 960 x 640 test view, a witness behind its menus,
// and fingers fed through the GL view as the window's mouse feeds them.
class MenuTest : public DirectorTest {
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        m_pDirector->setProjection(kGXDirectorProjection2D);
        m_pScene = GXScene::create();
        m_pWitness = TouchWitness::create();
        m_pScene->addChild(m_pWitness);
        m_pDirector->runWithScene(m_pScene);
        tick();
    }

    static GXNode* box(const _gxColor3B& colour, float width, float height)
    {
        return GXSolidNode::create(colour, GXSize(width, height));
    }

    // A 100 x 40 button calling the receiver: red, green while pressed, grey
    // while disabled.
    GXMenuItemSprite* button()
    {
        return GXMenuItemSprite::create(box({255, 0, 0}, 100, 40), box({0, 255, 0}, 100, 40),
                                        box({128, 128, 128}, 100, 40), &m_receiver,
                                        static_cast<GXMenuHandler>(&MenuReceiver::pressed));
    }

    // A menu on the scene holding the items centred at those points of the
    // window (the menu's origin is the window's centre).
    GXMenu* menuWith(const std::vector<std::pair<GXMenuItem*, GXPoint>>& items)
    {
        GXMenu* menu = GXMenu::create(nullptr);
        for (const auto& [item, where] : items) {
            item->setPosition(GXPoint(where.x - 480, where.y - 320));
            menu->addChild(item);
        }
        m_pScene->addChild(menu);
        return menu;
    }

    // One finger through the GL view, at a design point (y upwards).
    void touch(void (GXEGLViewProtocol::*phase)(int, int[], float[], float[]), float x, float y, int finger = 0)
    {
        int ids[] = {finger};
        float xs[] = {x};
        float ys[] = {640 - y};
        (m_view.*phase)(1, ids, xs, ys);
    }
    void begin(float x, float y, int finger = 0) { touch(&GXEGLViewProtocol::handleTouchesBegin, x, y, finger); }
    void move(float x, float y) { touch(&GXEGLViewProtocol::handleTouchesMove, x, y); }
    void end(float x, float y, int finger = 0) { touch(&GXEGLViewProtocol::handleTouchesEnd, x, y, finger); }
    void cancel(float x, float y) { touch(&GXEGLViewProtocol::handleTouchesCancel, x, y); }

    MenuReceiver m_receiver;
    GXScene* m_pScene = nullptr;
    TouchWitness* m_pWitness = nullptr;
};

}  // namespace gx::test
