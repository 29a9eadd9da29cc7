/*
 * Builds one animation set from "StageAni" or "CharSpecific" plus a kind letter. `init` reads the
 * plist and counts the set as live for its file. `LoadAnimations` then walks the "Animation" rows.
 * The first valid row loads the set's one sheet through `LoadSheet`, and every valid row is
 * registered through `KZAnimation` into the delay dictionary and the shared cache. The getters
 * read that dictionary, and the destructor drops the file's names from the shared cache once the
 * last set of that file goes.
 */
#include "game/fighters/KZSpecificAnimation.h"

#include <map>

#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "game/fighters/KZAnimation.h"
#include "game/fighters/KZSheetFormat.h"

// Returns an autoreleased set. `init`, as written, always returns true, even when the file can't
// be read.
KZSpecificAnimation* KZSpecificAnimation::create(char kind, bool stage)
{
    auto* set = new KZSpecificAnimation();
    if (!set->init(kind, stage)) {
        delete set;
        return nullptr;
    }
    set->autorelease();
    return set;
}

namespace {

// Live sets by file: sets of one file share their animations' names in the
// shared cache, so the names go only with the last of them.
std::map<std::string, int>& liveSets()
{
    // Keyed by animation file name and counting the sets made from it. It is local to the
    // function, so it is built on first use.
    static std::map<std::string, int> s_live;
    return s_live;
}

}  // namespace

KZSpecificAnimation::~KZSpecificAnimation()
{
    // A set belongs to a match (its fighters, its stage, its course): once
    // the last set of its file goes, its animations leave the shared cache
    // too, or their frames would hold the sheet's texture for the rest of
    // the game. Animations already playing keep their own reference.
    auto live = liveSets().find(m_sFile);
    // Only the last set of a file removes the names, the keys of its delay dictionary, from the
    // shared cache. Earlier sets of the same file leave them in place.
    if (live != liveSets().end() && --live->second == 0) {
        liveSets().erase(live);
        gx::GXDictElement* element = nullptr;
        GXDICT_FOREACH(m_pDelayDict, element)
        {
            m_pAnimationCache->m_pAnimations->removeObjectForKey(element->getStrKey());
        }
    }
    for (gx::GXDictionary* dict : {m_pAnimationDict, m_pDelayDict}) {
        if (dict) {
            dict->removeAllObjects();
            dict->release();
        }
    }
    // Sheet frames are removed only when a batch node was made, which is the sign that the sheet
    // was loaded.
    if (m_pBatchNode) {
        gx::GXSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(m_pSheetPlist->getCString());
        m_pBatchNode->removeAllChildrenWithCleanup(true);
        m_pBatchNode->release();
    }
    if (m_pSheetPlist) {
        m_pSheetPlist->release();
    }
    if (m_pSheetImage) {
        m_pSheetImage->release();
    }
}

bool KZSpecificAnimation::init(char kind, bool stage)
{
    // Kind 'A' with `stage` false gives "CharSpecificA.plist".
    gx::GXString* file = gx::GXString::createWithFormat(stage ? "StageAni%c.plist" : "CharSpecific%c.plist", kind);
    m_pAnimationDict = gx::GXDictionary::createWithContentsOfFile(file->getCString());
    // An unreadable file is logged and leaves a set with no rows, not a failure.
    if (m_pAnimationDict) {
        m_pAnimationDict->retain();
    } else {
        gx::gxLog("%s could not be read", file->getCString());
    }
    m_pDelayDict = gx::GXDictionary::create();
    m_pDelayDict->retain();
    m_pAnimationCache = gx::GXAnimationCache::sharedAnimationCache();
    m_sFile = file->getCString();
    // Counted even when the file was unreadable, so the destructor's decrement always has a match.
    ++liveSets()[m_sFile];
    m_pBatchNode = nullptr;
    LoadAnimations();
    return true;
}

void KZSpecificAnimation::LoadAnimations()
{
    // Notes whether any valid row came before, so a sheet that loads late is logged.
    bool firstRow = true;
    gx::GXDictElement* rowElement = nullptr;
    auto* rows =
        m_pAnimationDict ? dynamic_cast<gx::GXDictionary*>(m_pAnimationDict->objectForKey("Animation")) : nullptr;
    GXDICT_FOREACH(rows, rowElement)
    {
        const KZAnimation::Row row = KZAnimation::ReadRow(rowElement->getObject());
        if (!row.valid) {
            continue;
        }
        // Once the batch node exists, later rows skip `LoadSheet`. If creating it failed, the next
        // valid row tries again.
        if (!m_pBatchNode) {
            if (!firstRow) {
                gx::gxLog("ANIMATION FILE IS WEIRED");
            }
            LoadSheet(row.sheet);
        }
        firstRow = false;
        KZAnimation::AddRowAnimations(row, true, m_pDelayDict, nullptr);
    }
}

void KZSpecificAnimation::LoadSheet(const std::string& sheet)
{
    // Releasing the earlier names first keeps a retried load from leaking them.
    if (m_pSheetPlist) {
        m_pSheetPlist->release();
    }
    if (m_pSheetImage) {
        m_pSheetImage->release();
    }
    m_pSheetPlist = gx::GXString::create(sheet + ".plist");
    m_pSheetPlist->retain();
    m_pSheetImage = gx::GXString::create(sheet + ".png");
    m_pSheetImage->retain();
    // While this scope object lives, the sheet's frames load in the sheet pixel format.
    const gx::GXAlphaPixelFormatScope sheetFormat(kKZSheetPixelFormat);
    gx::GXSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(m_pSheetPlist->getCString());
    m_pBatchNode = gx::GXSpriteBatchNode::create(m_pSheetImage->getCString(), KZAnimation::kBatchCapacity);
    if (m_pBatchNode) {
        m_pBatchNode->retain();
    }
}

gx::GXSprite* KZSpecificAnimation::CreateSprite(const std::string& frameName)
{
    return KZAnimation::SpriteOfFrame(frameName);
}

float KZSpecificAnimation::GetDelay(const std::string& animationName)
{
    return KZAnimation::DelayOf(m_pDelayDict, animationName);
}

gx::GXAnimate* KZSpecificAnimation::GetAnimate(const std::string& animationName, float speed)
{
    return KZAnimation::AnimateOf(m_pDelayDict, animationName, speed);
}

gx::GXActionInterval* KZSpecificAnimation::GetAnimateOrPause(const std::string& animationName, float speed)
{
    // A missing animation becomes a zero-length delay, so a sequence built from it still finishes.
    if (gx::GXAnimate* animate = GetAnimate(animationName, speed)) {
        return animate;
    }
    gx::gxLog("No animation %s in the set", animationName.c_str());
    return gx::GXDelayTime::create(0.0f);
}

gx::GXFiniteTimeAction* KZSpecificAnimation::GetEffectAction(const std::string& animationName, float scaleX,
                                                             float scaleY, float speed, float fadeInTime, float outTime)
{
    // Unlike `GetAnimateOrPause`, a missing animation here gives null.
    gx::GXAnimate* animate = GetAnimate(animationName, speed);
    if (!animate) {
        return nullptr;
    }
    return KZAnimation::EffectAction(animate, gx::GXFadeIn::create(fadeInTime), gx::GXFadeOut::create(outTime), scaleX,
                                     scaleY, outTime);
}

gx::GXArray* KZSpecificAnimation::SplitFrameList(const std::string& list)
{
    return KZAnimation::SplitFrameList(list, true);
}
