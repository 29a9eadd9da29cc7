/*
 * Builds the overlay shown after a match: a dim sprite that fades to opacity 150 over 0.3 s, a
 * verdict and an "own : other" score read from the shared game info. The first touch replaces the
 * scene with the main layer through a white fade. MakeInitialPos needs the layer already placed in
 * the tree, as it reads its world origin and hands the confirm binding to this layer.
 */
#include "game/match/MatchResultLayer.h"

#include <cstdio>

#include "engine/GXDirector.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/foundation/gxCreate.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/layers_scenes_transitions_nodes/GXTransitionFade.h"
#include "engine/platform/GXTouchBindings.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/screens/KZMainLayer.h"
#include "game/shell/KZGameInfo.h"

using namespace gx;

MatchResultLayer* MatchResultLayer::create()
{
    return gxCreate<MatchResultLayer>([](MatchResultLayer* layer) { return layer->init(); });
}

bool MatchResultLayer::init()
{
    if (!GXLayer::init()) {
        return false;
    }
    KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
    const GXPoint centre = gameInfo->m_obWinCenter;
    // A missing dim image only drops the dimming; the labels are still built.
    if (GXSprite* dim = GXSprite::create("UI/brimvaleUI/brimvale_UI.psd_Psd.Dir/fadeout.png")) {
        dim->setPosition(centre);
        dim->setOpacity(0);
        dim->runAction(GXFadeTo::create(0.3f, 150));
        addChild(dim, 0);
    }
    const int own = gameInfo->m_nScore[0];
    const int other = gameInfo->m_nScore[1];
    // Slot 0 against slot 1: a score of 3 to 1 reads YOU WIN, and 2 to 2 reads DRAW.
    const char* verdict = own > other ? "YOU WIN" : (own < other ? "YOU LOSE" : "DRAW");
    GXLabelTTF* title = GXLabelTTF::create(verdict, "brimvale.ttf", 96);
    title->setPosition(GXPoint(centre.x, centre.y + 60));
    addChild(title, 1);
    char score[32];
    std::snprintf(score, sizeof score, "%d : %d", own, other);
    GXLabelTTF* points = GXLabelTTF::create(score, "brimvale.ttf", 72);
    points->setPosition(GXPoint(centre.x, centre.y - 50));
    addChild(points, 1);
    setTouchEnabled(true);
    return true;
}

void MatchResultLayer::MakeInitialPos()
{
    KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
    const GXPoint origin = convertToWorldSpace(GXPoint(0, 0));
    // The world offset is divided by the game's scale so that the layer's origin lands on the
    // world origin.
    setPosition(GXPoint(-origin.x / gameInfo->m_fScaleX, -origin.y / gameInfo->m_fScaleY));
    GXTouchBindings* bindings = GXTouchBindings::sharedBindings();
    bindings->clear();
    bindings->setOwner(this);
    bindings->publish(GXTouchControl::kConfirm, convertToWorldSpace(gameInfo->m_obWinCenter));
}

void MatchResultLayer::gxTouchesBegan(GXSet*, GXEvent*)
{
    // Touch goes off first, so a second tap during the 0.2 s fade cannot start another scene
    // change.
    setTouchEnabled(false);
    GXDirector::sharedDirector()->replaceScene(
        GXTransitionFade::create(0.2f, KZMainLayer::scene(), _gxColor3B{255, 255, 255}));
}

void MatchResultLayer::onStopRunning()
{
    GXTouchBindings* bindings = GXTouchBindings::sharedBindings();
    // The bindings are cleared only if this layer still owns them, so a screen that has taken them
    // over keeps its own.
    if (bindings->owner() == this) {
        bindings->clear();
    }
    GXLayer::onStopRunning();
}
