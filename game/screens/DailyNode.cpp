/*
 * Builds one card of the daily ladder from its step: a background, a light drawn additively but
 * hidden at zero opacity, an icon picked by step, the step's stones printed from kStones, and a
 * stamp hidden at double scale. The step is fixed before init, which reads it to pick the icon and
 * the amount. MarkDay then either animates the light for today's card or shows the stamp and greys
 * the card for a taken one.
 */
#include "game/screens/DailyNode.h"

#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXRotateActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXGL.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/screens/ScreenHelpers.h"
#include "game/shell/HC.h"

namespace {

// Icon number per step: steps 0 to 2 use icon 1, steps 3 to 5 icon 2, step 6 icon 3.
const int kIconNumbers[DailyNode::kSteps] = {1, 1, 1, 2, 2, 2, 3};
// Points from the card picture's foot to the amount's: the dark border and
// the foot's shade take the first 26.
const float kLabelLift = 30.0f;

}  // namespace

const int DailyNode::kStones[DailyNode::kSteps] = {500, 500, 500, 1000, 1000, 1000, 3000};

DailyNode* DailyNode::create(int step)
{
    // The range check comes before init, so kIconNumbers and kStones are only ever indexed from 0
    // to 6.
    if (step < 0 || step >= kSteps) {
        gx::gxLog("[[[ERROR]]]No daily step %d", step);
        return nullptr;
    }
    auto* node = new DailyNode();
    // Set before init, which reads the step for the icon file and the amount.
    node->m_nStep = step;
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

DailyNode::~DailyNode()
{
    removeAllChildrenWithCleanup(true);
}

bool DailyNode::init()
{
    if (!gx::GXNode::init()) {
        return false;
    }
    m_pBackground = SpriteOrEmpty("lgb_day.png");
    addChild(m_pBackground, 0);
    m_pLight = SpriteOrEmpty("eq_pt_ic.png");
    m_pLight->setAnchorPoint(gx::GXPoint(0.46f, 0.48f));
    m_pLight->setOpacity(0);
    // Additive blending, so the light only brightens the card under it.
    m_pLight->setBlendFunc(gx::_gxBlendFunc{GL_ONE, GL_ONE});
    addChild(m_pLight, 1);
    char icon[96];
    // Step 4, for example, reads kIconNumbers[4] = 2 and loads pc_si_02.png.
    std::snprintf(icon, sizeof(icon), "UI/brimvaleUI/brimvale_UI.psd_Psd.Dir/pc_si_0%d.png", kIconNumbers[m_nStep]);
    m_pIcon = SpriteOrEmpty(icon);
    addChild(m_pIcon, 2);
    char amount[16];
    std::snprintf(amount, sizeof(amount), "%d", kStones[m_nStep]);
    m_pLabel = gx::GXLabelTTF::create(amount, "brimvale.ttf", 45);
    m_pLabel->setAnchorPoint(gx::GXPoint(0.5f, 0));
    // On the card's face, above its dark foot: 10 points up from the
    // picture's edge it sat on the border.
    m_pLabel->setPosition(gx::GXPoint(0, kLabelLift - m_pBackground->getContentSize().height / 2));
    m_pLabel->enableShadow(gx::GXSize(1.5f, -1), 200, 0.5f);
    m_pLabel->setColor(gx::_gxColor3B{89, 51, 29});
    addChild(m_pLabel, 3);
    m_pStamp = SpriteOrEmpty("lgb_dayget.png");
    m_pStamp->setOpacity(0);
    m_pStamp->setScale(2.0f);
    m_pStamp->setRotation(0);
    addChild(m_pStamp, 4);
    return true;
}

void DailyNode::MarkDay(bool today)
{
    if (today) {
        HC::PlaySound("MS_Chime.mp3");
        // Each one-second loop fades the light to 180, holds 0.4 s, fades to 80, turns it 180
        // degrees and pulses its scale from 1.0 to 0.9; all three parts last exactly one second,
        // so the spawn repeats in step.
        m_pLight->runAction(gx::GXRepeatForever::create(gx::GXSpawn::create(
            gx::GXSequence::create(gx::GXFadeTo::create(0.3f, 180), gx::GXDelayTime::create(0.4f),
                                   gx::GXFadeTo::create(0.3f, 80), nullptr),
            gx::GXRotateBy::create(1.0f, 180),
            gx::GXSequence::create(gx::GXScaleTo::create(0.5f, 1.0f), gx::GXScaleTo::create(0.5f, 0.9f), nullptr),
            nullptr)));
        // Today's card is dimmed slightly while its amount turns white.
        m_pBackground->setColor(gx::_gxColor3B{178, 178, 178});
        m_pLabel->setColor(gx::_gxColor3B{255, 255, 255});
        return;
    }
    // The stamp jumps from its hidden scale 2 and rotation 0 straight to 1.2 and -30, fully
    // opaque.
    m_pStamp->setScale(1.2f);
    m_pStamp->setRotation(-30);
    m_pStamp->setOpacity(255);
    // Background, light and icon are greyed to half; the label and the stamp keep their colours.
    for (gx::GXSprite* sprite : {m_pBackground, m_pLight, m_pIcon}) {
        sprite->setColor(gx::_gxColor3B{128, 128, 128});
    }
}
