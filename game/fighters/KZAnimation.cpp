/*
 * Reads "Animations.plist" once into a shared table. Each row's sheet is loaded into the
 * sprite-frame cache with a batch node. Each frame list in the row is expanded into frames and
 * registered in the engine's animation cache as "group-key", and the table keeps that name's delay
 * and first frame. Later lookups go by name: actions come from the animation cache, and sprites
 * from cached frames. The static parsing helpers take their own delay and first-frame
 * dictionaries, so other sets can reuse them, and missing names are logged once each.
 */
#include "game/fighters/KZAnimation.h"

#include <cstdlib>
#include <set>
#include <string>

#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXFadeActions.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/actions/GXSpawn.h"
#include "engine/foundation/GXFloat.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXAnimation.h"
#include "engine/sprite_nodes/GXSpriteFrame.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "game/fighters/KZSheetFormat.h"

namespace {

// Holds the reference created by new; purgeSharedInstance releases it and clears this pointer.
KZAnimation* s_sharedAnimation = nullptr;

// The leading decimal digits of a range end, at most nine of them, so that
// "3+4" reads as 3 and no number overflows.
long rangeEnd(const std::string& text)
{
    std::string digits;
    for (char c : text) {
        if (c < '0' || c > '9' || digits.size() == 9) {
            break;
        }
        digits += c;
    }
    return digits.empty() ? 0 : std::strtol(digits.c_str(), nullptr, 10);
}

// Expands the two ends on either side of split into (end - start) * step + 1 numbers: "3-6" with
// step 1 gives 3,4,5,6, and "6+3" with step -1 gives 6,5,4,3. A range running the other way, such
// as "6-3", adds nothing.
void appendRange(gx::GXArray* tokens, const std::string& token, size_t split, long step)
{
    const long start = rangeEnd(token.substr(0, split));
    const long end = rangeEnd(token.substr(split + 1));
    if ((end - start) * step < 0) {
        return;
    }
    long count = (end - start) * step + 1;
    // The cap keeps a list such as "0-999999999" from building a huge array; the range is cut, not
    // dropped.
    if (count > KZAnimation::kMaxRangeFrames) {
        gx::gxLog("Frame range too long [%s]", token.c_str());
        count = KZAnimation::kMaxRangeFrames;
    }
    for (long i = 0; i < count; ++i) {
        tokens->addObject(gx::GXString::createWithFormat("%ld", start + i * step));
    }
}

// A frame or animation that is missing is asked for on every move of every
// fighter: the log says so the first time only, for each name.
void sayMissing(const char* what, const std::string& name)
{
    static std::set<std::string> s_said;
    // The key joins the kind and the name; insert reports false for a pair already seen, so
    // repeats stay silent.
    if (s_said.insert(std::string(what) + " " + name).second) {
        gx::gxLog("%s [%s]", what, name.c_str());
    }
}

template <typename T>
T* objectOf(gx::GXDictionary* dict, const char* key)
{
    // A null dictionary, a missing key or a value of another type all give null, so ReadRow can
    // chain lookups without checks.
    return dict ? dynamic_cast<T*>(dict->objectForKey(key)) : nullptr;
}

}  // namespace

KZAnimation* KZAnimation::sharedInstance()
{
    // Built lazily on first use; a failed init stores nothing, so the next call would try again.
    if (!s_sharedAnimation) {
        auto* table = new KZAnimation();
        if (!table->init()) {
            delete table;
            return nullptr;
        }
        s_sharedAnimation = table;
    }
    return s_sharedAnimation;
}

void KZAnimation::purgeSharedInstance()
{
    if (s_sharedAnimation) {
        s_sharedAnimation->release();
        s_sharedAnimation = nullptr;
    }
}

KZAnimation::~KZAnimation()
{
    // Each dictionary is emptied before the table drops its reference to it.
    for (gx::GXDictionary* dict : {m_pAnimationDict, m_pSheetDict, m_pDelayDict, m_pFirstFrameDict}) {
        if (dict) {
            dict->removeAllObjects();
            dict->release();
        }
    }
    if (m_pBatchNode) {
        m_pBatchNode->release();
    }
}

bool KZAnimation::init()
{
    m_pAnimationDict = gx::GXDictionary::createWithContentsOfFile("Animations.plist");
    // A missing file is logged and leaves this null; objectOf in LoadAnimations then finds no row
    // dictionary.
    if (m_pAnimationDict) {
        m_pAnimationDict->retain();
    } else {
        gx::gxLog("Animations.plist could not be read");
    }
    m_pSheetDict = gx::GXDictionary::create();
    m_pSheetDict->retain();
    m_pDelayDict = gx::GXDictionary::create();
    m_pDelayDict->retain();
    m_pFirstFrameDict = gx::GXDictionary::create();
    m_pFirstFrameDict->retain();
    m_pAnimationCache = gx::GXAnimationCache::sharedAnimationCache();
    LoadAnimations();
    return true;
}

void KZAnimation::LoadAnimations()
{
    // Each valid row's sheet is loaded before its animations are built, because MakeFrameArray
    // finds frames only in the frame cache that LoadSheet fills.
    gx::GXDictionary* rows = objectOf<gx::GXDictionary>(m_pAnimationDict, "Animation");
    gx::GXDictElement* rowElement = nullptr;
    GXDICT_FOREACH(rows, rowElement)
    {
        const Row row = ReadRow(rowElement->getObject());
        if (!row.valid) {
            continue;
        }
        LoadSheet(row.sheet);
        // Here only "a-b" ranges expand. First frames are collected, and missing frames logged,
        // because a first-frame dictionary is passed.
        AddRowAnimations(row, false, m_pDelayDict, m_pFirstFrameDict);
    }
}

KZAnimation::Row KZAnimation::ReadRow(gx::GXObject* object)
{
    // A row that lacks any of the four entries comes back with valid false and empty strings.
    Row row;
    auto* dict = dynamic_cast<gx::GXDictionary*>(object);
    auto* sheet = objectOf<gx::GXString>(dict, "SheetName");
    auto* image = objectOf<gx::GXString>(dict, "ImageName");
    auto* info = objectOf<gx::GXDictionary>(dict, "AniInfo");
    auto* group = objectOf<gx::GXString>(info, "Name");
    row.data = objectOf<gx::GXDictionary>(info, "Data");
    if (!sheet || !image || !group || !row.data) {
        return row;
    }
    row.valid = true;
    row.sheet = sheet->m_sString;
    row.image = image->m_sString;
    row.group = group->m_sString;
    return row;
}

void KZAnimation::LoadSheet(const std::string& sheet)
{
    // A sheet whose batch node could not be made is not recorded, so a later row naming it loads
    // its frames again.
    if (m_pSheetDict->objectForKey(sheet)) {
        return;
    }
    const gx::GXAlphaPixelFormatScope sheetFormat(kKZSheetPixelFormat);
    gx::GXSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile((sheet + ".plist").c_str());
    gx::GXSpriteBatchNode* batch = gx::GXSpriteBatchNode::create((sheet + ".png").c_str(), kBatchCapacity);
    if (!batch) {
        return;
    }
    batch->retain();
    // m_pBatchNode keeps only the most recent sheet's batch; earlier batches stay held by
    // m_pSheetDict.
    if (m_pBatchNode) {
        m_pBatchNode->release();
    }
    m_pBatchNode = batch;
    m_pSheetDict->setObject(batch, sheet);
}

void KZAnimation::AddRowAnimations(const Row& row, bool descending, gx::GXDictionary* delays,
                                   gx::GXDictionary* firstFrames)
{
    const std::string& imageName = row.image;
    gx::GXAnimationCache* cache = gx::GXAnimationCache::sharedAnimationCache();
    gx::GXDictElement* entry = nullptr;
    GXDICT_FOREACH(row.data, entry)
    {
        auto* list = dynamic_cast<gx::GXString*>(entry->getObject());
        if (!list) {
            continue;
        }
        // Example: a group "BGEb" with an entry "Idle" holding "1-3;0.1" gives tokens 1,2,3,"0.1".
        // The frames are image_1.png to image_3.png, the delay is 0.1, the name is "BGEb-Idle" and
        // the first frame is image_1.png.
        gx::GXArray* tokens = SplitFrameList(list->m_sString, descending);
        gx::GXArray* frames = MakeFrameArray(imageName, tokens, firstFrames != nullptr);
        // The last token is the per-frame delay, not a frame; an empty list gives delay 0.
        const float delay = tokens->count() ? static_cast<gx::GXString*>(tokens->lastObject())->floatValue() : 0.0f;
        const std::string name = row.group + "-" + entry->getStrKey();
        if (firstFrames && tokens->count()) {
            auto* first = static_cast<gx::GXString*>(tokens->objectAtIndex(0));
            // The first frame name is stored even when that frame is not in the cache.
            firstFrames->setObject(gx::GXString::createWithFormat("%s_%s.png", imageName.c_str(), first->getCString()),
                                   name);
        }
        delays->setObject(gx::GXFloat::create(delay), name);
        cache->addAnimation(gx::GXAnimation::createWithSpriteFrames(frames, delay), name.c_str());
    }
}

gx::GXArray* KZAnimation::SplitFrameList(const std::string& list, bool descending)
{
    gx::GXArray* tokens = gx::GXArray::create();
    // Lists longer than kMaxListLength characters are cut, which can split their last token.
    const std::string text = list.substr(0, kMaxListLength);
    size_t begin = 0;
    // The <= lets a list without a trailing ';' still yield its last token; the empty tokens left
    // by ";;" or a trailing ';' are skipped.
    while (begin <= text.size()) {
        size_t end = text.find(';', begin);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string token = text.substr(begin, end - begin);
        begin = end + 1;
        if (token.empty()) {
            continue;
        }
        const size_t dash = token.find('-');
        const size_t plus = token.find('+');
        // A dash wins over a plus. Without descending, a plus stays a literal token.
        if (dash != std::string::npos) {
            appendRange(tokens, token, dash, 1);
        } else if (descending && plus != std::string::npos) {
            appendRange(tokens, token, plus, -1);
        } else {
            tokens->addObject(gx::GXString::create(token));
        }
    }
    return tokens;
}

gx::GXArray* KZAnimation::MakeFrameArray(const std::string& imageName, gx::GXArray* tokens, bool logMissing)
{
    gx::GXArray* frames = gx::GXArray::create();
    gx::GXSpriteFrameCache* cache = gx::GXSpriteFrameCache::sharedSpriteFrameCache();
    // i + 1 < count skips the last token, the delay, and cannot wrap on an empty array the way
    // count - 1 would.
    for (unsigned i = 0; i + 1 < tokens->count(); ++i) {
        auto* token = static_cast<gx::GXString*>(tokens->objectAtIndex(i));
        const std::string name = imageName + "_" + token->m_sString + ".png";
        if (gx::GXSpriteFrame* frame = cache->spriteFrameByName(name.c_str())) {
            frames->addObject(frame);
        } else if (logMissing) {
            sayMissing("Frame is nil", name);
        }
    }
    return frames;
}

gx::GXSprite* KZAnimation::CreateSprite(const std::string& frameName)
{
    return SpriteOfFrame(frameName);
}

gx::GXSprite* KZAnimation::SpriteOfFrame(const std::string& frameName)
{
    gx::GXSpriteFrame* frame = gx::GXSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName.c_str());
    if (!frame) {
        sayMissing("Frame is nil", frameName);
        return nullptr;
    }
    return gx::GXSprite::createWithSpriteFrame(frame);
}

gx::GXString* KZAnimation::GetFirstFrameName(const std::string& animationName)
{
    return dynamic_cast<gx::GXString*>(m_pFirstFrameDict->objectForKey(animationName));
}

gx::GXSprite* KZAnimation::CreateFirstFrameSprite(const std::string& animationName)
{
    gx::GXString* first = GetFirstFrameName(animationName);
    if (!first) {
        sayMissing("Frame is nil", animationName);
        return nullptr;
    }
    return CreateSprite(first->m_sString);
}

float KZAnimation::GetDelay(const std::string& animationName)
{
    return DelayOf(m_pDelayDict, animationName);
}

float KZAnimation::DelayOf(gx::GXDictionary* delays, const std::string& animationName)
{
    // An unknown name, or a value that is not a float, gives 0.
    auto* delay = dynamic_cast<gx::GXFloat*>(delays->objectForKey(animationName));
    return delay ? delay->getValue() : 0.0f;
}

gx::GXAnimate* KZAnimation::GetAnimate(const std::string& animationName, float speed)
{
    return AnimateOf(m_pDelayDict, animationName, speed);
}

gx::GXAnimate* KZAnimation::AnimateOf(gx::GXDictionary* delays, const std::string& animationName, float speed)
{
    gx::GXAnimationCache* cache = gx::GXAnimationCache::sharedAnimationCache();
    gx::GXAnimation* animation = cache->animationByName(animationName.c_str());
    if (!animation) {
        sayMissing("animation is nil", animationName);
        return nullptr;
    }
    // Speed multiplies the stored delay: speed 2 turns 0.1 s a frame into 0.2 s, so larger values
    // play slower. The delay is set on the cached animation itself; at exactly 1 it is left
    // untouched.
    if (speed != 1.0f) {
        animation->setDelayPerUnit(DelayOf(delays, animationName) * speed);
    }
    return gx::GXAnimate::create(animation);
}

gx::GXFiniteTimeAction* KZAnimation::GetEffectAction(const std::string& animationName, std::uint8_t opacity,
                                                     float scaleX, float scaleY, float speed, float fadeInTime,
                                                     float outTime)
{
    gx::GXAnimate* animate = GetAnimate(animationName, speed);
    if (!animate) {
        return nullptr;
    }
    // The effect fades in to the given opacity over fadeInTime, and out to 0 over outTime.
    return EffectAction(animate, gx::GXFadeTo::create(fadeInTime, opacity), gx::GXFadeTo::create(outTime, 0), scaleX,
                        scaleY, outTime);
}

gx::GXFiniteTimeAction* KZAnimation::EffectAction(gx::GXAnimate* animate, gx::GXFiniteTimeAction* fadeIn,
                                                  gx::GXFiniteTimeAction* fadeOut, float scaleX, float scaleY,
                                                  float outTime)
{
    // The fade-out and the scale start half an out time before the
    // animation ends, or after one whole out time for a short animation.
    float wait = animate->getAnimation()->getDuration() - outTime / 2.0f;
    // The negated test also catches NaN. A 1.0 s animation with outTime 0.4 waits 0.8; a 0.1 s one
    // would give -0.1, so it waits 0.4.
    if (!(wait > 0.0f)) {
        wait = outTime;
    }
    gx::GXFiniteTimeAction* show = gx::GXSpawn::create(fadeIn, animate, nullptr);
    gx::GXFiniteTimeAction* leave = gx::GXSequence::create(
        gx::GXDelayTime::create(wait),
        gx::GXSpawn::create(gx::GXScaleTo::create(outTime, scaleX, scaleY), fadeOut, nullptr), nullptr);
    // Show and leave run side by side, so the effect lasts as long as the longer of the two.
    return gx::GXSequence::create(gx::GXSpawn::create(show, leave, nullptr), nullptr);
}

gx::GXSpriteBatchNode* KZAnimation::DetachEffectNode()
{
    // Only a batch that has a parent is emptied and detached; the table's reference keeps it
    // alive, and it is returned either way, possibly null.
    if (m_pBatchNode && m_pBatchNode->getParent()) {
        m_pBatchNode->removeAllChildrenWithCleanup(true);
        m_pBatchNode->removeFromParentAndCleanup(true);
    }
    return m_pBatchNode;
}
