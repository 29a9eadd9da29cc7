/*
 * Lays out and plays the screen shown before a match, then starts the match by itself. init uses
 * the player's position to choose which fighter record sits on each side. It then builds the
 * background, the two lines, the VS sign and each side's portrait with its name plate and six stat
 * bars, all transparent or at scale zero. It also drops the sprite frames and armatures of
 * characters and stages the match will not use. When the transition ends PlayIntro animates
 * everything, and 1.3 seconds in DrawMission may show a mission alert before GoToMatch replaces
 * the scene. kLayout keeps each side's positions, indexed by side: 0 is left and 1 is right.
 */
#include "game/screens/Versus.h"

#include <algorithm>
#include <string>

#include "audio/AudioEngine.h"
#include "engine/GXDirector.h"
#include "engine/actions/GXActionEase.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXRotateActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/actions/GXTintTo.h"
#include "engine/foundation/GXString.h"
#include "engine/foundation/gxCreate.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/layers_scenes_transitions_nodes/GXTransitionFade.h"
#include "engine/misc_nodes/GXProgressTimer.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "engine/support/GXRandom.h"
#include "engine/textures/GXTextureCache.h"
#include "extensions/studio/Armature/utils/GXArmatureDataManager.h"
#include "extensions/studio/Armature/utils/GXDataReaderHelper.h"
#include "game/match/KZPlayLayer.h"
#include "game/screens/KZMainLayer.h"
#include "game/screens/ScreensAroundMatch.h"
#include "game/screens/UserAlert.h"
#include "game/shell/HC.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUserInfo.h"

using namespace gx;

namespace {

const int kModeArcade = 0;
const int kModeTournament = 4;
// Backgrounds bg_0 to bg_4 exist for stages 0 to 4; InitBack uses stage 0 for anything outside
// that range.
const int kStageCount = 5;
const float kScreenWidth = 960.0f;
const char kStatBarImage[] = "UI/brimvaleUI/brimvale_UI.psd_Psd.Dir/eq_stbar.png";
const _gxColor3B kWhite{255, 255, 255};

// Where each side's pieces stand; the right side's plate and panel x count
// back from the portrait's width, since that portrait is mirrored.
struct SideLayout {
    GXPoint portraitAnchor;
    GXPoint portraitPosition;
    int portraitZ;
    GXPoint plateAnchor;
    float plateX;
    float plateY;
    float panelX;
    float panelY;
    float barX;
    // Bar heights inside the stat panel, top row first and about 21 points apart, matching the
    // order FillStatBars fills.
    float barY[6];
};
// For the left side, the plate's right edge sits at x 928 in the portrait. For the right side,
// whose portrait is flipped, the plate's left edge sits at width - 928, and likewise the panel at
// width - 582.
const SideLayout kLayout[2] = {
    {GXPoint(0, 0),
     GXPoint(1, 0),
     16,
     GXPoint(1, 0),
     928,
     13,
     577,
     94,
     166.5f,
     {143.5f, 122.5f, 100.5f, 78.5f, 58.5f, 37.5f}},
    {GXPoint(1, 0),
     GXPoint(958, 213),
     1,
     GXPoint(0, 0),
     -928,
     259,
     -582,
     332,
     366.5f,
     {145.5f, 123.5f, 101.5f, 79.5f, 57.5f, 35.5f}},
};

float barPercent(int stat)
{
    // A stat of 30 fills the bar to 99 %, 15 gives 49 % and 0 gives -1, which is raised to 0.
    // Values above 30 are not capped here, so 31 gives about 102.3.
    return std::max(0.0f, static_cast<float>(stat) / 30.0f * 100.0f - 1.0f);
}

GXCallFunc* call(Versus* layer, void (Versus::*step)())
{
    // Wraps a no-argument member of Versus as a call action for the sequences below.
    return GXCallFunc::create(layer, static_cast<GXCallFuncSelector>(step));
}

}  // namespace

GXScene* Versus::scene()
{
    GXScene* scene = GXScene::create();
    if (Versus* layer = create()) {
        const GXSize window = GXDirector::sharedDirector()->getWinSize();
        // The design is 960 by 640, so a 1920 by 1080 window gives scales 2 and 1.6875. If the
        // layer cannot be made, the scene is returned empty.
        layer->setScaleX(window.width / 960.0f);
        layer->setScaleY(window.height / 640.0f);
        scene->addChild(layer);
    }
    return scene;
}

Versus* Versus::create()
{
    return gxCreate<Versus>([](Versus* layer) { return layer->init(); });
}

Versus::~Versus()
{
    gxLogDetail("Versus terminate");
    for (GXSprite* panel : statPanels) {
        if (panel) {
            panel->removeAllChildrenWithCleanup(true);
        }
    }
    for (GXSprite* portrait : characterSprites) {
        if (portrait) {
            portrait->removeAllChildrenWithCleanup(true);
        }
    }
    removeAllChildrenWithCleanup(true);
    GXTextureCache::sharedTextureCache()->removeUnusedTextures();
}

bool Versus::init()
{
    if (!GXLayer::init()) {
        return false;
    }
    gameInfo = KZGameInfo::sharedInstance();
    userInfo = KZUserInfo::sharedInstance();
    KZMonsterInfo* own = &gameInfo->m_aMonsterInfo[0];
    KZMonsterInfo* opponent = &gameInfo->m_aMonsterInfo[1];
    // Position 1 puts the player's own record, slot 0, on the left; any other value puts it on the
    // right.
    leftRecord = gameInfo->m_nPosition == 1 ? own : opponent;
    rightRecord = gameInfo->m_nPosition == 1 ? opponent : own;
    soloPractice = gameInfo->IsSoloPractice();

    // The effects volume follows user option 1, and is muted unless that option is exactly 1.
    g_effectOn = userInfo && userInfo->getUserOption(1) == 1;
    gxaudio::AudioEngine::sharedEngine()->setEffectsVolume(g_effectOn ? 1.0f : 0.0f);

    InitBack();
    lineSprite = GXSprite::create("vs_line.png");
    lineBrightSprite = GXSprite::create("vs_linebr.png");
    vsSprite = GXSprite::create("VS.png");
    int z = 6;
    // The plain line goes at z 6 and the bright one at z 7. Both start transparent and only flash
    // during PlayIntro.
    for (GXSprite* line : {lineSprite, lineBrightSprite}) {
        if (line) {
            line->setPosition(GXPoint(480, 315));
            line->setOpacity(0);
            addChild(line, z);
        }
        ++z;
    }
    if (vsSprite) {
        vsSprite->setPosition(gameInfo->m_obWinCenter);
        vsSprite->setScale(0);
        addChild(vsSprite, 16);
    }
    // Portraits come first because they create the stat bars that FillStatBars then sets.
    InitPortrait(0);
    InitPortrait(1);
    FillStatBars(0, leftRecord);
    FillStatBars(1, rightRecord);
    UnloadOtherResources();
    return true;
}

void Versus::InitBack()
{
    int stage = gameInfo->m_nBackground;
    if (stage < 0 || stage >= kStageCount) {
        gxLog("[[[ERROR]]]Stage %d has no background; the first stage's stands in", stage);
        stage = 0;
    }
    // Stage 3 gives "UI/brimvale_versus/bg_3.png", anchored at its top centre so it hangs from the
    // top of the screen.
    const std::string file = "UI/brimvale_versus/bg_" + std::string(1, static_cast<char>('0' + stage)) + ".png";
    if (GXSprite* back = GXSprite::create(file.c_str())) {
        back->setAnchorPoint(GXPoint(0.5f, 1));
        back->setPosition(GXPoint(480, 640));
        addChild(back, 0);
    }
    if (GXSprite* panel = GXSprite::create("vs_panel.png")) {
        panel->setAnchorPoint(GXPoint(0.5f, 0));
        panel->setPosition(GXPoint(480, 0));
        addChild(panel, 3);
    }
}

char Versus::portraitLetter(int side) const
{
    // In a solo course the right portrait is the practice target, and its variant is m_nSubMode -
    // 1, so sub-mode 2 loads ch_p_1.png.
    if (side == 1 && soloPractice) {
        return 'p';
    }
    const KZMonsterInfo* record = side == 0 ? leftRecord : rightRecord;
    return record->m_cCharLetter;
}

int Versus::portraitVariant(int side) const
{
    if (side == 1 && soloPractice) {
        return gameInfo->m_nSubMode - 1;
    }
    const KZMonsterInfo* record = side == 0 ? leftRecord : rightRecord;
    return record->m_nSetLevel;
}

void Versus::InitPortrait(int side)
{
    const char letter = portraitLetter(side);
    const int variant = portraitVariant(side);
    // The variant file is tried first and the plain letter file second; for letter 'a' at variant
    // 2 that is ch_a_2.png, then ch_a.png.
    GXString* first = GXString::createWithFormat("UI/brimvale_versus/ch_%c_%d.png", letter, variant);
    GXSprite* portrait = GXSprite::create(first->getCString());
    if (!portrait) {
        portrait = GXSprite::create(GXString::createWithFormat("UI/brimvale_versus/ch_%c.png", letter)->getCString());
    }
    if (!portrait) {
        // A side without its portrait shows nothing at all rather than a
        // plate and bars floating over the stage.
        gxLog("nil : %s", first->getCString());
        return;
    }
    const SideLayout& layout = kLayout[side];
    characterSprites[side] = portrait;
    portrait->setAnchorPoint(layout.portraitAnchor);
    portrait->setPosition(layout.portraitPosition);
    portrait->setFlipX(side == 1);
    addChild(portrait, layout.portraitZ);
    const float width = portrait->getContentSize().width;
    // On the flipped right portrait, plate and panel x are measured from its width, so kLayout's
    // negative values land inside the image.
    const float offset = side == 1 ? width : 0;

    const bool practiceTarget = side == 1 && soloPractice;
    GXString* plateFile = practiceTarget
                              ? GXString::createWithFormat("UI/brimvale_versus/chn_%c_%d.png", letter, variant)
                              : GXString::createWithFormat("UI/brimvale_versus/chn_%c.png", letter);
    nameSprites[side] = GXSprite::create(plateFile->getCString());
    if (nameSprites[side]) {
        nameSprites[side]->setAnchorPoint(layout.plateAnchor);
        nameSprites[side]->setPosition(GXPoint(offset + layout.plateX, layout.plateY));
        portrait->addChild(nameSprites[side], 2);
    } else {
        gxLog("nil : %s", plateFile->getCString());
    }

    GXSprite* panel = GXSprite::create(GXString::createWithFormat("vs_ch_stat_%d.png", side)->getCString());
    statPanels[side] = panel;
    if (panel) {
        panel->setAnchorPoint(GXPoint(0.5f, 0.5f));
        panel->setPosition(GXPoint(offset + layout.panelX, layout.panelY));
        // The panel goes behind the portrait (z -1), and the bars are its children, so they move
        // and scale with the portrait.
        portrait->addChild(panel, -1);
        for (int i = 0; i < 6; ++i) {
            GXSprite* barImage = GXSprite::create(kStatBarImage);
            GXProgressTimer* bar = barImage ? GXProgressTimer::create(barImage) : nullptr;
            if (!bar) {
                gxLog("nil : %s", kStatBarImage);
                continue;
            }
            bar->setType(kGXProgressTimerTypeBar);
            bar->setScaleY(0.8f);
            // Bars start full; midpoint (0, 0.5) makes them grow from the left, and FillStatBars
            // sets their real length.
            bar->setPercentage(100);
            bar->setMidpoint(GXPoint(0, 0.5f));
            bar->setBarChangeRate(GXPoint(0.95f, 0));
            bar->setPosition(GXPoint(layout.barX, layout.barY[i]));
            panel->addChild(bar);
            statBars[side][i] = bar;
        }
        // The bars are still built and filled here, but the panel stays hidden for letter 'v' and
        // for the practice target.
        if (letter == 'v' || practiceTarget) {
            panel->setVisible(false);
        }
    }
    // Scale 0 keeps the portrait out of sight until PlayIntro moves it off screen and sets scale
    // 1.
    portrait->setScale(0);
}

void Versus::FillStatBars(int side, KZMonsterInfo* record)
{
    // Top to bottom: power, health, speed, jump, control, magic.
    const int stats[6] = {record->m_nPower, record->m_nHealth,  record->m_nSpeed,
                          record->m_nJump,  record->m_nControl, record->m_nMagic};
    for (int i = 0; i < 6; ++i) {
        if (statBars[side][i]) {
            statBars[side][i]->setPercentage(barPercent(stats[i]));
        }
    }
}

void Versus::UnloadOtherResources()
{
    GXSpriteFrameCache* frames = GXSpriteFrameCache::sharedSpriteFrameCache();
    auto* reader = extension::GXDataReaderHelper::sharedDataReaderHelper();
    auto* armatures = extension::GXArmatureDataManager::sharedArmatureDataManager();
    const int left = leftRecord->m_nCharIndex;
    const int right = rightRecord->m_nCharIndex;
    // Only the two fighters' characters keep their effect frames, body frames and armature data.
    // Without user info no character's resources are touched.
    for (int character = 0; character < KZMonStd::kCharacterCount; ++character) {
        if (character == left || character == right || !userInfo) {
            continue;
        }
        const char letter = userInfo->m_aMonsterInfo[character].m_cCharLetter;
        frames->removeSpriteFramesFromFile(GXString::createWithFormat("CEF_%c.plist", letter)->getCString());
        frames->removeSpriteFramesFromFile(GXString::createWithFormat("Char%c_00.plist", letter)->getCString());
        GXString* armature = GXString::createWithFormat("Char%c_0.ExportJson", letter);
        reader->removeConfigFile(armature->getCString());
        armatures->removeArmatureFileInfo(armature->getCString());
    }
    // Stages 1 to 4 are dropped unless they are the match's stage; this loop never removes stage
    // 0's file.
    for (int stage = 1; stage < kStageCount; ++stage) {
        if (stage != gameInfo->m_nBackground) {
            frames->removeSpriteFramesFromFile(GXString::createWithFormat("Stage%d.plist", stage)->getCString());
        }
    }
    // The Stagea and Stageb frames are kept only for a solo practice match.
    if (!soloPractice) {
        frames->removeSpriteFramesFromFile("Stagea.plist");
        frames->removeSpriteFramesFromFile("Stageb.plist");
    }
}

void Versus::onTransitionInFinished()
{
    // The intro and the versus jingle start only once the scene is fully shown, and the menu music
    // stops here.
    GXLayer::onTransitionInFinished();
    PlayIntro();
    HC::StopMusic();
    HC::PlaySound("CM_Versus.mp3");
}

void Versus::PlayIntro()
{
    // The mission draw waits 1.3 s, after the portraits' 0.2 s delay, 0.25 s rush and 0.65 s
    // settle.
    runAction(GXSequence::create(GXDelayTime::create(1.3f), call(this, &Versus::DrawMission), nullptr));
    for (int side = 0; side < 2; ++side) {
        GXSprite* portrait = characterSprites[side];
        if (!portrait) {
            continue;
        }
        const GXPoint place = portrait->getPosition();
        // Each portrait starts one screen width out on its own side. It rushes to 40 points past
        // its place toward the centre, then eases back. For the left side, place.x + 40 is reached
        // before place.x.
        const float out = side == 0 ? -kScreenWidth : kScreenWidth;
        const float overshoot = side == 0 ? -40.0f : 40.0f;
        portrait->setPosition(GXPoint(place.x + out, place.y));
        portrait->setScale(1);
        portrait->runAction(
            GXSequence::create(GXDelayTime::create(0.2f),
                               GXEaseSineIn::create(GXMoveTo::create(0.25f, GXPoint(place.x - overshoot, place.y))),
                               GXMoveTo::create(0.65f, place), nullptr));
    }
    if (vsSprite) {
        // The VS sign grows from 0 to 1.2, 0.9 and then 1 over 0.8 s while spinning 380 degrees,
        // swinging back to 320 and ending at 360.
        vsSprite->runAction(
            GXSpawn::create(GXSequence::create(GXScaleTo::create(0.5f, 1.2f), GXScaleTo::create(0.2f, 0.9f),
                                               GXScaleTo::create(0.1f, 1.0f), nullptr),
                            GXSequence::create(GXEaseSineInOut::create(GXRotateBy::create(0.5f, 380)),
                                               GXEaseOut::create(GXRotateTo::create(0.2f, 320), 1),
                                               GXEaseOut::create(GXRotateTo::create(0.1f, 360), 1), nullptr),
                            nullptr));
        // A red flash at 0.35 s, near the sign's largest size.
        vsSprite->runAction(GXSequence::create(GXDelayTime::create(0.35f), GXTintTo::create(0.1f, 255, 50, 50),
                                               GXTintTo::create(0.1f, 250, 250, 250), nullptr));
    }
    float delay = 0;
    // The bright line starts 0.2 s after the plain one; each fades in over 0.4 s and out over 0.2
    // s.
    for (GXSprite* line : {lineSprite, lineBrightSprite}) {
        if (line) {
            line->runAction(GXSequence::create(GXDelayTime::create(delay), GXEaseIn::create(GXFadeIn::create(0.4f), 3),
                                               GXEaseIn::create(GXFadeOut::create(0.2f), 3), nullptr));
        }
        delay += 0.2f;
    }
}

void Versus::DrawMission()
{
    const int mode = gameInfo->m_nGameMode;
    // The mission is reset each time, so a mission from an earlier match never carries over.
    gameInfo->m_nMission = 0;
    // Only arcade and tournament draw, with a one-in-five chance; % 6 + 1 then picks mission 1 to
    // 6.
    if ((mode == kModeArcade || mode == kModeTournament) && gxRandomInt() % 5 == 0) {
        gameInfo->m_nMission = gxRandomInt() % 6 + 1;
    }
    if (gameInfo->m_nMission == 0) {
        GoToMatch();
        return;
    }
    // Kind 2 is the mission alert; the match follows 2 s later whether or not the alert could be
    // made.
    if (UserAlert* alert = UserAlert::create(2, static_cast<short>(gameInfo->m_nMission), false, nullptr)) {
        addChild(alert, 16);
    }
    runAction(GXSequence::create(GXDelayTime::create(2.0f), call(this, &Versus::GoToMatch), nullptr));
}

void Versus::GoToMatch()
{
    GXDirector* director = GXDirector::sharedDirector();
    // The peer may leave, or the player go home, while the portraits show:
    // the screen asked for then stands, and no match starts against nobody.
    if (director->getRunningScene() != getParent() || director->getNextScene()) {
        gxLog("Another screen was asked for before the match: it does not start");
        return;
    }
    // Sounds are preloaded only once the match is sure to be built, right before its scene is
    // made.
    PreloadSounds();
    ScreensAroundMatch::PlugIn();
    GXScene* match = KZPlayLayer::scene();
    if (!match) {
        // A match that cannot be built must not leave the player on a
        // screen that never moves on.
        gxLog("[[[ERROR]]]The match cannot start; back to the main menu");
        director->replaceScene(GXTransitionFade::create(0.2f, KZMainLayer::scene(), kWhite));
        return;
    }
    director->replaceScene(GXTransitionFade::create(0.2f, match, kWhite));
}
