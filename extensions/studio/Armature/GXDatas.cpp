/*
 * Transform-and-colour records that can be copied and differenced for tweening, plus factories and
 * lookups for the other armature records. Index lookups return null outside the list, and name
 * lookups turn a null name into the empty-string key. GXFrameData owns its easing-parameter array
 * and copies it deeply, while the base copy never touches the reference count.
 */
#include "extensions/studio/Armature/GXDatas.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/GXGL.h"

namespace gx::extension {

namespace {

constexpr float kPi = 3.14159265358979f;

// The record starts out autoreleased, so a holder must retain it to keep it.
template <typename Record>
Record* createAutoreleased()
{
    auto* record = new Record();
    record->autorelease();
    return record;
}

}  // namespace

GXBaseData& GXBaseData::operator=(const GXBaseData& other)
{
    // Assigning a record to itself changes nothing.
    if (this != &other) {
        copy(&other);
    }
    return *this;
}

void GXBaseData::copy(const GXBaseData* node)
{
    x = node->x;
    y = node->y;
    zOrder = node->zOrder;
    scaleX = node->scaleX;
    scaleY = node->scaleY;
    skewX = node->skewX;
    skewY = node->skewY;
    tweenRotate = node->tweenRotate;
    useColor = node->useColor;
    alpha = node->alpha;
    red = node->red;
    green = node->green;
    blue = node->blue;
}

// Example with limit: from skew 3.0 to -3.0 the difference is -6.0, which is below -pi, so it
// becomes about 0.28 and the tween turns the short way.
void GXBaseData::subtract(GXBaseData* from, GXBaseData* to, bool limit)
{
    x = to->x - from->x;
    y = to->y - from->y;
    scaleX = to->scaleX - from->scaleX;
    scaleY = to->scaleY - from->scaleY;
    skewX = to->skewX - from->skewX;
    skewY = to->skewY - from->skewY;

    // This record's own previous useColor also counts; with no colour on any side the colour
    // change is zero, so a tween leaves colour alone.
    if (useColor || from->useColor || to->useColor) {
        alpha = to->alpha - from->alpha;
        red = to->red - from->red;
        green = to->green - from->green;
        blue = to->blue - from->blue;
        useColor = true;
    } else {
        alpha = red = green = blue = 0;
        useColor = false;
    }

    if (limit) {
        for (float* skew : {&skewX, &skewY}) {
            if (*skew > kPi) {
                *skew -= 2 * kPi;
            } else if (*skew < -kPi) {
                *skew += 2 * kPi;
            }
        }
    }

    if (to->tweenRotate != 0.0f) {
        // Opposite signs match the way update folds rotation into the skews: added to skew x and
        // subtracted from skew y.
        skewX += to->tweenRotate * kPi * 2;
        skewY -= to->tweenRotate * kPi * 2;
    }
}

void GXBaseData::setColor(const _gxColor4B& color)
{
    red = color.r;
    green = color.g;
    blue = color.b;
    alpha = color.a;
}

_gxColor4B GXBaseData::getColor()
{
    // The int channels are narrowed to bytes.
    return {static_cast<GLubyte>(red), static_cast<GLubyte>(green), static_cast<GLubyte>(blue),
            static_cast<GLubyte>(alpha)};
}

GXDisplayData* GXDisplayData::create()
{
    return createAutoreleased<GXDisplayData>();
}

void GXDisplayData::copy(GXDisplayData* displayData)
{
    displayName = displayData->displayName;
    displayType = displayData->displayType;
}

GXSpriteDisplayData* GXSpriteDisplayData::create()
{
    return createAutoreleased<GXSpriteDisplayData>();
}

void GXSpriteDisplayData::copy(GXDisplayData* displayData)
{
    // The base fields are always copied; the skin offset is copied only when the source is sprite
    // display data too.
    GXDisplayData::copy(displayData);
    if (auto* sprite = dynamic_cast<GXSpriteDisplayData*>(displayData)) {
        skinData = sprite->skinData;
    }
}

GXArmatureDisplayData* GXArmatureDisplayData::create()
{
    return createAutoreleased<GXArmatureDisplayData>();
}

GXParticleDisplayData* GXParticleDisplayData::create()
{
    return createAutoreleased<GXParticleDisplayData>();
}

bool GXBoneData::init()
{
    return displayDataList.init();
}

void GXBoneData::addDisplayData(GXDisplayData* displayData)
{
    displayDataList.addObject(displayData);
}

GXDisplayData* GXBoneData::getDisplayData(int index)
{
    // A negative index or one past the end gives null.
    if (index < 0 || static_cast<unsigned int>(index) >= displayDataList.count()) {
        return nullptr;
    }
    return static_cast<GXDisplayData*>(displayDataList.objectAtIndex(static_cast<unsigned int>(index)));
}

GXArmatureData* GXArmatureData::create()
{
    auto* data = new GXArmatureData();
    data->init();
    data->autorelease();
    return data;
}

void GXArmatureData::addBoneData(GXBoneData* boneData)
{
    // Keyed by the record's name at the time it is added; renaming it later does not change its
    // key.
    boneDataDic.setObject(boneData, boneData->name);
}

GXBoneData* GXArmatureData::getBoneData(const char* boneName)
{
    // A null name looks up the empty-string key.
    return static_cast<GXBoneData*>(boneDataDic.objectForKey(std::string(boneName ? boneName : "")));
}

int GXArmatureData::getPartCount() const
{
    int parts = 0;
    GXDictElement* element = nullptr;
    GXDICT_FOREACH(&boneDataDic, element)
    {
        // Each bone counts itself plus its displays: a bone with 2 displays adds 3.
        parts += 1 + static_cast<int>(static_cast<GXBoneData*>(element->getObject())->displayDataList.count());
    }
    return parts;
}

GXFrameData::GXFrameData() : blendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA} {}

GXFrameData::~GXFrameData()
{
    // The frame owns its easing array.
    delete[] easingParams;
}

void GXFrameData::copy(const GXBaseData* baseData)
{
    GXBaseData::copy(baseData);
    const auto* frameData = dynamic_cast<const GXFrameData*>(baseData);
    if (!frameData) {
        return;
    }
    duration = frameData->duration;
    displayIndex = frameData->displayIndex;
    tweenEasing = frameData->tweenEasing;
    easingParamCount = frameData->easingParamCount;
    // The old array is freed first, so a frame can be copied into again and again; a source with a
    // positive count but no array leaves this frame with none.
    delete[] easingParams;
    easingParams = nullptr;
    if (easingParamCount > 0 && frameData->easingParams) {
        easingParams = new float[static_cast<size_t>(easingParamCount)];
        std::copy_n(frameData->easingParams, easingParamCount, easingParams);
    }
    blendFunc = frameData->blendFunc;
    isTween = frameData->isTween;
}

bool GXMovementBoneData::init()
{
    return frameList.init();
}

void GXMovementBoneData::addFrameData(GXFrameData* frameData)
{
    frameList.addObject(frameData);
}

GXFrameData* GXMovementBoneData::getFrameData(int index)
{
    if (index < 0 || static_cast<unsigned int>(index) >= frameList.count()) {
        return nullptr;
    }
    return static_cast<GXFrameData*>(frameList.objectAtIndex(static_cast<unsigned int>(index)));
}

void GXMovementData::addMovementBoneData(GXMovementBoneData* movBoneData)
{
    boneMovementDic.setObject(movBoneData, movBoneData->name);
}

GXMovementBoneData* GXMovementData::getMovementBoneData(const char* boneName)
{
    return static_cast<GXMovementBoneData*>(boneMovementDic.objectForKey(std::string(boneName ? boneName : "")));
}

GXAnimationData* GXAnimationData::create()
{
    return createAutoreleased<GXAnimationData>();
}

void GXAnimationData::addMovement(GXMovementData* movData)
{
    movementDic.setObject(movData, movData->name);
    // The name list keeps the order of adding, which the dictionary does not give.
    movementNames.push_back(movData->name);
}

GXMovementData* GXAnimationData::getMovement(const char* movementName)
{
    return static_cast<GXMovementData*>(movementDic.objectForKey(std::string(movementName ? movementName : "")));
}

bool GXContourData::init()
{
    return vertexList.init();
}

void GXContourData::addVertex(const GXPoint& vertex)
{
    // The vertex is autoreleased, so the list's reference is the one that keeps it.
    auto* vertex2 = new GXContourVertex2(vertex.x, vertex.y);
    vertex2->autorelease();
    vertexList.addObject(vertex2);
}

bool GXTextureData::init()
{
    return contourDataList.init();
}

void GXTextureData::addContourData(GXContourData* contourData)
{
    contourDataList.addObject(contourData);
}

GXContourData* GXTextureData::getContourData(int index)
{
    // A negative index or one past the end gives null.
    if (index < 0 || static_cast<unsigned int>(index) >= contourDataList.count()) {
        return nullptr;
    }
    return static_cast<GXContourData*>(contourDataList.objectAtIndex(static_cast<unsigned int>(index)));
}

}  // namespace gx::extension
