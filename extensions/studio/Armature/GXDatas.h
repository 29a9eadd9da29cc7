#pragma once

#include <string>
#include <vector>

#include "engine/GXTypes.h"
#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/foundation/GXGeometry.h"
#include "engine/foundation/GXObject.h"

namespace gx::extension {

// The records an armature file is read into: skeletons, their displays, the
// movements with their per-bone key frames, and textures with their contours.
// Every container holds one reference on what it stores.

// Transform and colour of a bone at rest, of a key frame or of a skin.
class GXBaseData : public GXObject {
public:
    GXBaseData() = default;
    GXBaseData(const GXBaseData&) = delete;
    // Copies the fields below only, never the reference count: skins assign
    // embedded records.
    GXBaseData& operator=(const GXBaseData& other);

    virtual void copy(const GXBaseData* node);
    // This record becomes to minus from: the change a tween makes between two
    // key frames. With limit, each skew is brought once towards -pi..pi so the
    // tween turns the short way.
    virtual void subtract(GXBaseData* from, GXBaseData* to, bool limit);
    virtual void setColor(const _gxColor4B& color);
    virtual _gxColor4B getColor();

    float x = 0.0f;
    float y = 0.0f;
    int zOrder = 0;
    // Skew x and skew y also carry the rotation.
    float skewX = 0.0f;
    float skewY = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    // Extra full turns made while tweening towards this record.
    float tweenRotate = 0.0f;
    bool useColor = false;
    int alpha = 255;
    int red = 255;
    int green = 255;
    int blue = 255;
};

enum GXDisplayType {
    GX_DISPLAY_SPRITE = 0,
    GX_DISPLAY_ARMATURE = 1,
    GX_DISPLAY_PARTICLE = 2,
    GX_DISPLAY_MAX = 3,
};

class GXDisplayData : public GXObject {
public:
    static GXDisplayData* create();
    virtual void copy(GXDisplayData* displayData);

    int displayType = GX_DISPLAY_MAX;
    std::string displayName;
};

// A skin: displayName is its sprite-frame name.
class GXSpriteDisplayData : public GXDisplayData {
public:
    GXSpriteDisplayData() { displayType = GX_DISPLAY_SPRITE; }
    static GXSpriteDisplayData* create();
    void copy(GXDisplayData* displayData) override;

    // Offset of the skin relative to its bone.
    GXBaseData skinData;
};

// A nested armature: displayName is the armature's name.
class GXArmatureDisplayData : public GXDisplayData {
public:
    GXArmatureDisplayData() { displayType = GX_DISPLAY_ARMATURE; }
    static GXArmatureDisplayData* create();
};

// displayName is the particle property list, joined to the armature file's folder.
class GXParticleDisplayData : public GXDisplayData {
public:
    GXParticleDisplayData() { displayType = GX_DISPLAY_PARTICLE; }
    static GXParticleDisplayData* create();
};

class GXBoneData : public GXBaseData {
public:
    virtual bool init();
    void addDisplayData(GXDisplayData* displayData);
    GXDisplayData* getDisplayData(int index);

    std::string name;
    std::string parentName;
    // Key frames select a display by its index here.
    GXArray displayDataList;
};

class GXArmatureData : public GXObject {
public:
    static GXArmatureData* create();
    bool init() { return true; }
    void addBoneData(GXBoneData* boneData);
    GXBoneData* getBoneData(const char* boneName);
    // The bones and displays an armature of this record is made of, not
    // counting what the armatures it shows are made of.
    int getPartCount() const;

    std::string name;
    GXDictionary boneDataDic;
    float dataVersion = 0.1f;
};

class GXFrameData : public GXBaseData {
public:
    GXFrameData();
    ~GXFrameData() override;
    GXFrameData& operator=(const GXFrameData&) = delete;

    // Takes the other frame's pose, timing and look, but never its place in
    // time or its event: a copy keeps its own.
    void copy(const GXBaseData* baseData) override;

    int frameIndex = 0;
    int duration = 1;
    int tweenEasing = 0;
    int easingParamCount = 0;
    float* easingParams = nullptr;
    bool isTween = true;
    // -1 hides the bone's display.
    int displayIndex = 0;
    _gxBlendFunc blendFunc;
    std::string eventName;
    std::string movementName;
    std::string soundName;
    std::string soundEffectName;
};

class GXMovementBoneData : public GXObject {
public:
    virtual bool init();
    void addFrameData(GXFrameData* frameData);
    GXFrameData* getFrameData(int index);

    float delay = 0.0f;
    float scale = 1.0f;
    float duration = 0.0f;
    std::string name;
    GXArray frameList;
};

class GXMovementData : public GXObject {
public:
    void addMovementBoneData(GXMovementBoneData* movBoneData);
    GXMovementBoneData* getMovementBoneData(const char* boneName);

    std::string name;
    int duration = 0;
    float scale = 1.0f;
    // Frames used to blend from the previous movement into this one.
    int durationTo = 0;
    // Frames of one pass when played; 0 means duration.
    int durationTween = 0;
    bool loop = true;
    int tweenEasing = 0;
    GXDictionary boneMovementDic;
};

class GXAnimationData : public GXObject {
public:
    static GXAnimationData* create();
    void addMovement(GXMovementData* movData);
    GXMovementData* getMovement(const char* movementName);
    int getMovementCount() const { return static_cast<int>(movementNames.size()); }

    std::string name;
    GXDictionary movementDic;
    // In the order added; a name added twice is listed twice.
    std::vector<std::string> movementNames;
};

class GXContourVertex2 : public GXObject {
public:
    GXContourVertex2(float xx, float yy) : x(xx), y(yy) {}

    float x;
    float y;
};

// A closed collision contour of a texture.
class GXContourData : public GXObject {
public:
    virtual bool init();
    virtual void addVertex(const GXPoint& vertex);

    GXArray vertexList;
};

// A sub-image of a sprite sheet named in an armature file.
class GXTextureData : public GXObject {
public:
    virtual bool init();
    void addContourData(GXContourData* contourData);
    GXContourData* getContourData(int index);

    float height = 0.0f;
    float width = 0.0f;
    // Anchor as a fraction of the size.
    float pivotX = 0.5f;
    float pivotY = 0.5f;
    std::string name;
    GXArray contourDataList;
};

}  // namespace gx::extension
