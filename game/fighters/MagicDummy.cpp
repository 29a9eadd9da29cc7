/*
 * Plays a short gem-breaking show with a rising "+N" label. init builds every sprite once, hidden
 * and transparent, mostly inside m_pHolder so a shake or pulse of the holder moves the whole gem
 * but not the label, which sits on the effect node itself. MakeMagicEffect then runs one action
 * sequence on the effect node that calls MagicInitial, MagicCrack, MagicBroken and MagicFinish in
 * turn, each starting its own fades, spins and delayed sounds. Sprites are hidden again through
 * UnvisibleSprite when their fades end. InitSprites needs m_pAnimation set first, as init does.
 */
#include "game/fighters/MagicDummy.h"

#include "audio/AudioEngine.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXMoveActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXRotateActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/foundation/GXString.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXGL.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/textures/GXTextureCache.h"
#include "game/fighters/GXShake.h"
#include "game/fighters/KZAnimation.h"

namespace {

// Adds the sprite's colour onto what is behind it, so black areas leave the scene unchanged and
// bright areas brighten it; used for the burst, stone and glow.
const gx::_gxBlendFunc kAdditive{GL_ONE, GL_ONE};

// Casts a step member to the engine's callback selector type so it can sit in an action sequence.
gx::GXCallFunc* call(MagicDummy* effect, void (MagicDummy::*step)())
{
    return gx::GXCallFunc::create(effect, static_cast<gx::GXCallFuncSelector>(step));
}

// Holds for delay seconds, then fades to opacity; for example 0.18 and 0.01 bring a crack image
// fully in at 0.19 s.
gx::GXFiniteTimeAction* delayThenFade(float delay, float duration, GLubyte opacity)
{
    return gx::GXSequence::create(gx::GXDelayTime::create(delay), gx::GXFadeTo::create(duration, opacity), nullptr);
}

// Shows the sprite at once at the given opacity, usually 0 so a later fade can bring it in.
void reveal(gx::GXSprite* sprite, GLubyte opacity)
{
    sprite->setVisible(true);
    sprite->setOpacity(opacity);
}

}  // namespace

// Two-phase creation: a failed init deletes the object and returns null, otherwise it is handed to
// the autorelease pool.
MagicDummy* MagicDummy::create()
{
    auto* effect = new MagicDummy();
    if (effect->init()) {
        effect->autorelease();
        return effect;
    }
    delete effect;
    return nullptr;
}

// Clears the holder's sprites, then its own children, before asking the texture cache to drop
// textures nothing uses any more; the gem images were marked by AddGemSprite to stay.
MagicDummy::~MagicDummy()
{
    if (m_pHolder) {
        m_pHolder->removeAllChildrenWithCleanup(true);
    }
    removeAllChildrenWithCleanup(true);
    gx::GXTextureCache::sharedTextureCache()->removeUnusedTextures();
}

bool MagicDummy::init()
{
    if (!gx::GXNode::init()) {
        return false;
    }
    // InitSprites draws the burst and stone from this shared table, so without it nothing can be
    // built.
    m_pAnimation = KZAnimation::sharedInstance();
    if (!m_pAnimation) {
        gx::gxLog("The magic-stone effect has no animation table");
        return false;
    }
    // InitSprites reports failure only through m_bImageMissing, which is checked right after.
    InitSprites();
    if (m_bImageMissing) {
        gx::gxLog("The magic-stone effect is missing an image");
        return false;
    }
    return true;
}

gx::GXSprite* MagicDummy::AddGemSprite(const char* file, gx::GXPoint anchor, int z)
{
    // Every finish shows the gems among its rewards: they stay loaded for
    // the next match's rather than costing a decode each time.
    gx::GXTextureCache::sharedTextureCache()->keepWhileUnused(file);
    // On failure the flag is raised and null returned; InitSprites keeps going, so each image is
    // tried before init gives up.
    gx::GXSprite* sprite = gx::GXSprite::create(file);
    if (!sprite) {
        m_bImageMissing = true;
        return nullptr;
    }
    sprite->setAnchorPoint(anchor);
    sprite->setVisible(false);
    sprite->setOpacity(0);
    m_pHolder->addChild(sprite, z);
    return sprite;
}

void MagicDummy::InitSprites()
{
    // Every gem sprite hangs from this holder so one shake or scale moves all of them together.
    m_pHolder = gx::GXNode::create();
    addChild(m_pHolder);
    // Makes ef_gem_1 to ef_gem_3 at z 0; the stages below show them one after another.
    for (int i = 0; i < 3; ++i) {
        const std::string file = "ef_gem_" + std::to_string(i + 1) + ".png";
        m_pCrackSprite[i] = AddGemSprite(file.c_str(), gx::GXPoint(0.48f, 0.49f), 0);
    }
    m_pWholeSprite = AddGemSprite("ef_gem_4.png", gx::GXPoint(0.49f, 0.46f), 1);
    m_pShardSprite[0] = AddGemSprite("ef_gem_5.png", gx::GXPoint(0.5f, 0.48f), 2);
    m_pShardSprite[1] = AddGemSprite("ef_gem_6.png", gx::GXPoint(0.56f, 0.48f), 2);
    // These two come from the animation table instead of a file and are added to the holder below,
    // only once both exist.
    m_pBurstSprite = m_pAnimation->CreateSprite("ing_skillg_11_0.png");
    m_pStoneSprite = m_pAnimation->CreateSprite("ce_ms_0.png");
    m_pGlowSprite = AddGemSprite("ef_gem_7.png", gx::GXPoint(0.51f, 0.48f), 5);
    // The early return leaves the label unmade; init fails on the flag regardless.
    if (!m_pBurstSprite || !m_pStoneSprite || m_bImageMissing) {
        m_bImageMissing = true;
        return;
    }
    m_pBurstSprite->setScale(3.0f);
    // Burst at z 3 and stone at z 4 sit above the shards (2) and below the glow (5).
    const std::pair<gx::GXSprite*, int> frames[] = {{m_pBurstSprite, 3}, {m_pStoneSprite, 4}};
    for (const auto& [sprite, z] : frames) {
        sprite->setVisible(false);
        sprite->setOpacity(0);
        m_pHolder->addChild(sprite, z);
    }
    for (gx::GXSprite* additive : {m_pBurstSprite, m_pStoneSprite, m_pGlowSprite}) {
        additive->setBlendFunc(kAdditive);
    }
    // Placed on the effect node, not the holder, so ShakeHolder neither shakes nor scales the
    // number.
    m_pAmountLabel = gx::GXLabelTTF::create("", "Helvetica-Bold", 45);
    m_pAmountLabel->setAnchorPoint(gx::GXPoint(0.5f, 0.5f));
    m_pAmountLabel->enableShadow(gx::GXSize(1.5f, -1.0f), 200, 0.5f);
    m_pAmountLabel->setColor(gx::_gxColor3B{255, 255, 255});
    m_pAmountLabel->setOpacity(0);
    addChild(m_pAmountLabel, 3);
}

void MagicDummy::MakeMagicEffect(int amount)
{
    // Steps land at 0, 0.3, 1.0 and 2.0 s: each delay counts from the previous call, 0.3 + 0.7 +
    // 1.0.
    runAction(gx::GXSequence::create(call(this, &MagicDummy::MagicInitial), gx::GXDelayTime::create(0.3f),
                                     call(this, &MagicDummy::MagicCrack), gx::GXDelayTime::create(0.7f),
                                     call(this, &MagicDummy::MagicBroken), gx::GXDelayTime::create(1.0f),
                                     call(this, &MagicDummy::MagicFinish), nullptr));
    // createWithFormat turns 25 into "+25".
    m_pAmountLabel->setString(gx::GXString::createWithFormat("+%d", amount)->getCString());
    m_pAmountLabel->setScale(1.0f);
    // After 1 s the label fades in over 0.5 s while rising 100 points in 0.8 s, then fades out
    // over 0.5 s while rising 50 more, ending at 2.3 s.
    m_pAmountLabel->runAction(
        gx::GXSequence::create(gx::GXDelayTime::create(1.0f),
                               gx::GXSpawn::create(gx::GXFadeTo::create(0.5f, 255), gx::GXScaleTo::create(0.8f, 1.0f),
                                                   gx::GXMoveBy::create(0.8f, gx::GXPoint(0, 100)), nullptr),
                               gx::GXSpawn::create(gx::GXFadeTo::create(0.5f, 0), gx::GXScaleTo::create(0.5f, 1.0f),
                                                   gx::GXMoveBy::create(0.5f, gx::GXPoint(0, 50)), nullptr),
                               nullptr));
}

void MagicDummy::SpinShards(float degrees)
{
    // stopAllActions drops the previous spin so speeds replace rather than add; shard 0 turns by
    // degrees every 0.5 s and shard 1 the opposite way, so 20 gives 40 degrees a second each.
    for (int i = 0; i < 2; ++i) {
        m_pShardSprite[i]->stopAllActions();
        m_pShardSprite[i]->runAction(
            gx::GXRepeatForever::create(gx::GXRotateBy::create(0.5f, i == 0 ? degrees : -degrees)));
    }
}

void MagicDummy::ShakeHolder(float strength, float up, float upTime, float down, float downTime, float settleTime)
{
    // Owned by the holder's actions alone, so it never outlives the holder.
    auto* shake = new GXShake();
    // The 0.2 s shake runs alongside the scale pulse below; if its init fails only the pulse
    // plays.
    if (shake->initWithDuration(0.2f, strength, strength)) {
        m_pHolder->runAction(shake);
    }
    shake->release();
    // With MagicCrack's numbers the holder swells to 1.1 in 0.1 s, shrinks to 0.9 in 0.05 s and
    // returns to 1 in 0.03 s, 0.18 s in all.
    m_pHolder->runAction(gx::GXSequence::create(gx::GXScaleTo::create(upTime, up),
                                                gx::GXScaleTo::create(downTime, down),
                                                gx::GXScaleTo::create(settleTime, 1.0f), nullptr));
}

gx::GXFiniteTimeAction* MagicDummy::FadeOutAndHide(float duration, gx::GXSprite* sprite)
{
    return gx::GXSequence::create(gx::GXFadeTo::create(duration, 0), HideAction(sprite), nullptr);
}

gx::GXFiniteTimeAction* MagicDummy::HideAfter(float delay, gx::GXSprite* sprite)
{
    return gx::GXSequence::create(gx::GXDelayTime::create(delay), HideAction(sprite), nullptr);
}

gx::GXFiniteTimeAction* MagicDummy::HideAction(gx::GXSprite* sprite)
{
    // The sprite travels as the callback's object and UnvisibleSprite casts it back.
    return gx::GXCallFuncO::create(this, static_cast<gx::GXCallFuncOSelector>(&MagicDummy::UnvisibleSprite), sprite);
}

void MagicDummy::MagicInitial()
{
    for (gx::GXSprite* sprite : {m_pCrackSprite[0], m_pWholeSprite}) {
        sprite->setVisible(true);
        sprite->runAction(gx::GXFadeTo::create(0.2f, 255));
    }
    // SpinShards stops every shard action, so it must run before the fade-in below or the fade
    // would be cancelled.
    SpinShards(20.0f);
    for (gx::GXSprite* shard : m_pShardSprite) {
        shard->setVisible(true);
        shard->runAction(gx::GXFadeTo::create(0.2f, 255));
    }
    // The glow starts faint at 50 and is pulsed brighter by the later stages.
    reveal(m_pGlowSprite, 50);
    PlaySound("MS_FirstTurn.mp3", 0.2f);
    PlaySound("MS_Base.mp3");
}

void MagicDummy::MagicCrack()
{
    ShakeHolder(3.0f, 1.1f, 0.1f, 0.9f, 0.05f, 0.03f);
    // Crack 0 is hidden at 0.2 s, just after crack 1 reaches full opacity at 0.19 s, so the gem is
    // never bare.
    m_pCrackSprite[0]->runAction(HideAfter(0.2f, m_pCrackSprite[0]));
    reveal(m_pCrackSprite[1], 0);
    m_pCrackSprite[1]->runAction(delayThenFade(0.18f, 0.01f, 255));
    PlaySound("MS_Crack.mp3", 0.18f);
    SpinShards(127.0f);
    // Stopping first keeps an unfinished glow fade from fighting this one.
    m_pGlowSprite->stopAllActions();
    m_pGlowSprite->runAction(
        gx::GXSequence::create(gx::GXFadeTo::create(0.2f, 180), gx::GXFadeTo::create(0.2f, 70), nullptr));
}

void MagicDummy::MagicBroken()
{
    ShakeHolder(5.0f, 1.3f, 0.2f, 0.8f, 0.1f, 0.05f);
    m_pCrackSprite[1]->runAction(HideAfter(0.14f, m_pCrackSprite[1]));
    reveal(m_pCrackSprite[2], 0);
    m_pCrackSprite[2]->runAction(delayThenFade(0.1f, 0.03f, 255));
    PlaySound("MS_SecondTurn.mp3", 0.1f);
    // Again before the shard sequences below, which SpinShards would otherwise stop; their last
    // step hides the shards and, through UnvisibleSprite, ends the spin.
    SpinShards(300.0f);
    for (gx::GXSprite* shard : m_pShardSprite) {
        shard->runAction(gx::GXSequence::create(
            gx::GXDelayTime::create(0.1f),
            gx::GXSpawn::create(gx::GXScaleTo::create(0.2f, 1.2f), gx::GXFadeTo::create(0.3f, 0), nullptr),
            HideAction(shard), nullptr));
    }
    m_pGlowSprite->stopAllActions();
    m_pGlowSprite->runAction(
        gx::GXSequence::create(gx::GXFadeTo::create(0.2f, 150), gx::GXFadeTo::create(0.2f, 80), nullptr));

    // The burst lights at once and plays its animation once; the stone follows 0.2 s later and
    // plays its animation three times.
    Flare(m_pBurstSprite, 0.0f, 200, "CEMS-Burst2", 1);
    Flare(m_pStoneSprite, 0.2f, 255, "CEMS-Bling", 3);
    PlaySound("MS_Chime.mp3", 0.27f);
}

void MagicDummy::Flare(gx::GXSprite* sprite, float delay, std::uint8_t opacity, const char* animationName,
                       unsigned repeats)
{
    reveal(sprite, 0);
    // Without its animation the sprite still fades in and out in time.
    gx::GXFiniteTimeAction* lightUp = gx::GXFadeTo::create(0.05f, opacity);
    // The spawn lasts as long as the longer of the animation repeats and the 0.05 s fade, so the
    // fade out waits for the animation.
    if (gx::GXAnimate* animate = m_pAnimation->GetAnimate(animationName, 1.0f)) {
        lightUp = gx::GXSpawn::create(gx::GXRepeat::create(animate, repeats), lightUp, nullptr);
    }
    sprite->runAction(
        gx::GXSequence::create(gx::GXDelayTime::create(delay), lightUp, FadeOutAndHide(0.1f, sprite), nullptr));
}

void MagicDummy::MagicFinish()
{
    // The label is not touched here; its own sequence already ends faded.
    for (gx::GXSprite* sprite : {m_pCrackSprite[2], m_pWholeSprite, m_pGlowSprite}) {
        sprite->runAction(FadeOutAndHide(0.3f, sprite));
    }
}

void MagicDummy::UnvisibleSprite(gx::GXObject* sprite)
{
    // Objects that are not nodes are ignored; stopping actions ends any endless spin before
    // hiding.
    if (auto* node = dynamic_cast<gx::GXNode*>(sprite)) {
        node->stopAllActions();
        node->setVisible(false);
    }
}

void MagicDummy::PlaySound(const char* file)
{
    gxaudio::AudioEngine::sharedEngine()->playEffect(file);
}

// The name is boxed in a GXString through "%s", so a percent sign in it is copied literally.
void MagicDummy::PlaySound(const char* file, float delay)
{
    // An action of the effect node, so stopping it silences what is still to come.
    runAction(gx::GXSequence::create(
        gx::GXDelayTime::create(delay),
        gx::GXCallFuncO::create(this, static_cast<gx::GXCallFuncOSelector>(&MagicDummy::PlayEfSound),
                                gx::GXString::createWithFormat("%s", file)),
        nullptr));
}

void MagicDummy::PlayEfSound(gx::GXObject* text)
{
    // Anything but a string is ignored.
    if (auto* file = dynamic_cast<gx::GXString*>(text)) {
        PlaySound(file->getCString());
    }
}
