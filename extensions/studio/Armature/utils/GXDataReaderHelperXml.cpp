// The XML encoding of armature files: the older export format. It counts
// angles in degrees with y pointing down, keeps values in attributes, and
// stores child bones' key frames in armature space.
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include <tinyxml2.h>

#include "engine/platform/GXGL.h"
#include "extensions/studio/Armature/GXDatas.h"
#include "extensions/studio/Armature/utils/GXArmatureDataManager.h"
#include "extensions/studio/Armature/utils/GXDataReaderHelper.h"
#include "extensions/studio/Armature/utils/GXDataReaderRules.h"
#include "extensions/studio/Armature/utils/GXTransformHelp.h"

namespace gx::extension {

namespace {

using tinyxml2::XML_SUCCESS;
using tinyxml2::XMLElement;

// As the exporter rounded it.
constexpr float kDegreesToRadians = 0.017453292f;
// From this version on, positions and pivots carry a prefix.
constexpr float kVersionPrefixedNames = 2.0f;

// The attribute names of positions and pivots in the file's version.
struct PlacementNames {
    const char* x;
    const char* y;
    const char* pivotX;
    const char* pivotY;
};

// Versions from 2.0 up use the prefixed names; for example 1.5 gives plain "x" and "pX".
PlacementNames placementNames(float xmlVersion)
{
    if (xmlVersion >= kVersionPrefixedNames) {
        return {"gx_x", "gx_y", "gx_pX", "gx_pY"};
    }
    return {"x", "y", "pX", "pY"};
}

// A missing attribute gives an empty string, which isNamedRecord then turns away wherever the text
// is a record's name.
std::string textOf(const XMLElement* element, const char* name)
{
    const char* text = element->Attribute(name);
    return text ? text : "";
}

// Visits only the direct children with this element name, in document order; other children are
// passed over.
template <typename Visit>
void forEachChild(const XMLElement* parent, const char* name, Visit visit)
{
    for (const XMLElement* child = parent->FirstChildElement(name); child; child = child->NextSiblingElement(name)) {
        visit(child);
    }
}

// The exporter writes "NaN" for no easing, and numbers its curve 3 as 2.
void readEasing(const XMLElement* element, int& easing)
{
    // An absent "twE" leaves the easing as it was, and so does a value that is neither "NaN" nor
    // an integer. For example "2" becomes 3, while "1" stays 1.
    const char* text = element->Attribute("twE");
    if (!text) {
        return;
    }
    int value = 0;
    if (std::strcmp(text, "NaN") == 0) {
        easing = 0;
    } else if (element->QueryIntAttribute("twE", &value) == XML_SUCCESS) {
        easing = value == 2 ? 3 : value;
    }
}

_gxBlendFunc blendOfMode(int mode)
{
    // Any mode other than 3, 5 or 8, including a missing or unknown one, falls back to the default
    // blend.
    switch (mode) {
    case 3:  // multiply
        return {GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA};
    case 5:  // screen
        return {GL_ONE, GL_ONE_MINUS_SRC_COLOR};
    case 8:  // add
        return {GL_SRC_ALPHA, GL_ONE};
    default:
        return {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    }
}

// Each channel is 2.55 times its offset plus its percentage, truncated.
void readColorTransform(const XMLElement* element, GXBaseData* node)
{
    // Each attribute keeps its default when absent: percentage 100, offset 0, which gives 100.
    // With offset 50 and percentage 0 the result is 12750 / 100 = 127, the .5 dropped; with offset
    // 100 and percentage 0 it is exactly 255.
    auto channel = [element](const char* percentName, const char* offsetName) {
        int percent = 100;
        int offset = 0;
        element->QueryIntAttribute(percentName, &percent);
        element->QueryIntAttribute(offsetName, &offset);
        // In whole numbers: in floating point 2.55 x 100 falls just short of 255.
        return static_cast<int>((std::int64_t{255} * offset + std::int64_t{100} * percent) / 100);
    };
    node->alpha = channel("a", "aM");
    node->red = channel("r", "rM");
    node->green = channel("g", "gM");
    node->blue = channel("b", "bM");
    // Set even when every channel kept its default, so the presence of the element alone turns
    // colouring on.
    node->useColor = true;
}

// Position and skews, turned to y up and radians.
void readPlacement(const XMLElement* element, GXBaseData& node, const PlacementNames& names)
{
    float value = 0.0f;
    // Every attribute that is missing leaves the node's field untouched. Only y and kY flip sign,
    // so y="30" gives -30 and kY="90" gives about -1.5708.
    element->QueryFloatAttribute(names.x, &node.x);
    if (element->QueryFloatAttribute(names.y, &value) == XML_SUCCESS) {
        node.y = -value;
    }
    if (element->QueryFloatAttribute("kX", &value) == XML_SUCCESS) {
        node.skewX = value * kDegreesToRadians;
    }
    if (element->QueryFloatAttribute("kY", &value) == XML_SUCCESS) {
        node.skewY = -value * kDegreesToRadians;
    }
}

// A frame, made relative to the parent bone's key frame when there is one.
GXFrameData* decodeFrame(const XMLElement* element, const XMLElement* parentFrame, const PlacementNames& names)
{
    auto* frameData = new GXFrameData();
    frameData->movementName = textOf(element, "mov");
    frameData->eventName = textOf(element, "evt");
    frameData->soundName = textOf(element, "sd");
    frameData->soundEffectName = textOf(element, "sdE");
    // The frame's own attributes are read first; only after that are they made relative to the
    // parent's key frame, further down.
    element->QueryBoolAttribute("tweenFrame", &frameData->isTween);
    readPlacement(element, *frameData, names);
    element->QueryFloatAttribute("cX", &frameData->scaleX);
    element->QueryFloatAttribute("cY", &frameData->scaleY);
    element->QueryIntAttribute("dr", &frameData->duration);
    element->QueryIntAttribute("dI", &frameData->displayIndex);
    element->QueryIntAttribute("z", &frameData->zOrder);
    element->QueryFloatAttribute("twR", &frameData->tweenRotate);
    int blendMode = 0;
    // The blend is set only when "bd" is present; otherwise the frame keeps its default.
    if (element->QueryIntAttribute("bd", &blendMode) == XML_SUCCESS) {
        frameData->blendFunc = blendOfMode(blendMode);
    }
    readEasing(element, frameData->tweenEasing);
    if (const XMLElement* color = element->FirstChildElement("colorTransform")) {
        readColorTransform(color, frameData);
    }

    // The parent's key frame is read into a scratch GXBaseData with the same version's names, and
    // GXTransformHelp::transformFromParent then works on the frame against it. Frames of a root
    // bone, or of a bone whose parent has no element in this movement, skip this step.
    if (parentFrame) {
        GXBaseData parent;
        readPlacement(parentFrame, parent, names);
        GXTransformHelp::transformFromParent(*frameData, parent);
    }
    return frameData;
}

// Frames follow each other by their lengths. Each is read against the parent
// bone's key frame whose span holds the frame's start.
GXMovementBoneData* decodeMovementBone(const XMLElement* element, const XMLElement* parentElement,
                                       const PlacementNames& names)
{
    auto* movBoneData = new GXMovementBoneData();
    movBoneData->init();
    movBoneData->name = textOf(element, "name");
    element->QueryFloatAttribute("sc", &movBoneData->scale);
    float delay = 0.0f;
    if (element->QueryFloatAttribute("dl", &delay) == XML_SUCCESS) {
        // A positive delay is lowered by one, so dl="3" becomes 2; zero and negative values are
        // kept as they are.
        movBoneData->delay = delay > 0 ? delay - 1 : delay;
    }

    std::vector<const XMLElement*> parentFrames;
    if (parentElement) {
        forEachChild(parentElement, "f", [&](const XMLElement* frame) { parentFrames.push_back(frame); });
    }
    // Wide sums: a file's lengths may add up past an int.
    std::int64_t start = 0;
    std::int64_t parentStart = 0;
    std::int64_t parentLength = 0;
    size_t nextParent = 0;
    const XMLElement* parentFrame = nullptr;
    forEachChild(element, "f", [&](const XMLElement* frameElement) {
        // Steps through the parent's frames until one's span [parentStart, parentStart +
        // parentLength) holds this frame's start. For example, parents of length 10 and 5 against
        // children of length 4, 4 and 8: the children starting at 0 and 4 fall in [0,10), and the
        // one starting at 8 does too; a later one starting at 12 takes the second parent, [10,15).
        // Once the parents run out, the last one is kept.
        while (nextParent < parentFrames.size() &&
               (!parentFrame || start < parentStart || start >= parentStart + parentLength)) {
            parentFrame = parentFrames[nextParent++];
            parentStart += parentLength;
            int length = 0;
            // A parent frame without "dr" keeps the length of the one before it.
            if (parentFrame->QueryIntAttribute("dr", &length) == XML_SUCCESS) {
                parentLength = length;
            }
        }
        GXFrameData* frameData = decodeFrame(frameElement, parentFrame, names);
        movBoneData->addFrameData(frameData);
        frameData->release();
        // The index is the running sum of the earlier frames' lengths. With lengths 4 and 8 the
        // indexes are 0 and 4, the closing frame lands on 12, and the duration ends at 12.
        frameData->frameIndex = wholeFrames(static_cast<double>(start));
        start += frameData->duration;
        movBoneData->duration = static_cast<float>(start);
    });

    // Skews are unwrapped before the closing frame is added, so the copy it makes of the last
    // frame carries the unwrapped values.
    unwrapSkews(movBoneData);
    appendClosingFrame(movBoneData, wholeFrames(static_cast<double>(start)));
    return movBoneData;
}

GXMovementData* decodeMovement(const XMLElement* element, GXArmatureData* armatureData, const PlacementNames& names,
                               const _DataInfo* dataInfo)
{
    auto* movementData = new GXMovementData();
    movementData->name = textOf(element, "name");
    // Each attribute that is absent keeps the GXMovementData default.
    element->QueryIntAttribute("dr", &movementData->duration);
    element->QueryIntAttribute("to", &movementData->durationTo);
    element->QueryIntAttribute("drTW", &movementData->durationTween);
    int loop = 0;
    if (element->QueryIntAttribute("lp", &loop) == XML_SUCCESS) {
        movementData->loop = loop != 0;
    }
    readEasing(element, movementData->tweenEasing);

    // A parent bone's frames are those of its first element in the movement.
    std::unordered_map<std::string, const XMLElement*> boneElements;
    // emplace does not overwrite, so when a name repeats the first element is the one kept.
    forEachChild(element, "b", [&](const XMLElement* bone) { boneElements.emplace(textOf(bone, "name"), bone); });

    forEachChild(element, "b", [&](const XMLElement* bone) {
        const std::string name = textOf(bone, "name");
        // Skips a bone element without a name, and any later element that repeats a bone already
        // added to this movement.
        if (!isNamedRecord(name, "bone movement", dataInfo) || movementData->getMovementBoneData(name.c_str())) {
            return;
        }
        const XMLElement* parentElement = nullptr;
        // With no armature of this name, or a bone not in it, the bone is read without a parent.
        const GXBoneData* boneData = armatureData ? armatureData->getBoneData(name.c_str()) : nullptr;
        if (boneData && !boneData->parentName.empty()) {
            const auto found = boneElements.find(boneData->parentName);
            parentElement = found == boneElements.end() ? nullptr : found->second;
        }
        GXMovementBoneData* movBoneData = decodeMovementBone(bone, parentElement, names);
        movementData->addMovementBoneData(movBoneData);
        movBoneData->release();
    });
    return movementData;
}

// The armature of the same name, read earlier, tells each bone's parent.
GXAnimationData* decodeAnimation(const XMLElement* element, const PlacementNames& names, const _DataInfo* dataInfo)
{
    auto* animationData = new GXAnimationData();
    animationData->name = textOf(element, "name");
    // Nothing is found here unless an armature of the same name was registered, either earlier in
    // this file or from another file.
    GXArmatureData* armatureData =
        GXArmatureDataManager::sharedArmatureDataManager()->getArmatureData(animationData->name.c_str());
    forEachChild(element, "mov", [&](const XMLElement* movement) {
        GXMovementData* movementData = decodeMovement(movement, armatureData, names, dataInfo);
        // A movement without a name is decoded in full and then dropped; it is released either
        // way.
        if (isNamedRecord(movementData->name, "movement", dataInfo)) {
            animationData->addMovement(movementData);
        }
        movementData->release();
    });
    return animationData;
}

// The rest pose of a bone is not in the file: its key frames carry it.
GXBoneData* decodeBone(const XMLElement* element)
{
    auto* boneData = new GXBoneData();
    boneData->init();
    boneData->name = textOf(element, "name");
    boneData->parentName = textOf(element, "parent");
    element->QueryIntAttribute("z", &boneData->zOrder);
    forEachChild(element, "d", [boneData](const XMLElement* display) {
        int isArmature = 0;
        // Any nonzero "isArmature" makes an armature display; a missing or zero value makes a
        // sprite display.
        display->QueryIntAttribute("isArmature", &isArmature);
        GXDisplayData* displayData =
            isArmature != 0 ? static_cast<GXDisplayData*>(new GXArmatureDisplayData()) : new GXSpriteDisplayData();
        // A display without a name keeps the default displayName.
        if (const char* name = display->Attribute("name")) {
            displayData->displayName = name;
        }
        boneData->addDisplayData(displayData);
        displayData->release();
    });
    return boneData;
}

GXArmatureData* decodeArmature(const XMLElement* element, const _DataInfo* dataInfo)
{
    auto* armatureData = new GXArmatureData();
    armatureData->init();
    armatureData->name = textOf(element, "name");
    forEachChild(element, "b", [&](const XMLElement* bone) {
        GXBoneData* boneData = decodeBone(bone);
        // Unnamed bones are dropped, so children that name them as parent will not find them.
        if (isNamedRecord(boneData->name, "bone", dataInfo)) {
            armatureData->addBoneData(boneData);
        }
        boneData->release();
    });
    return armatureData;
}

// Pivots are in pixels from the top left.
GXTextureData* decodeTexture(const XMLElement* element, const PlacementNames& names)
{
    auto* textureData = new GXTextureData();
    textureData->init();
    textureData->name = textOf(element, "name");
    float pivotX = 0.0f;
    float pivotY = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    element->QueryFloatAttribute(names.pivotX, &pivotX);
    element->QueryFloatAttribute(names.pivotY, &pivotY);
    element->QueryFloatAttribute("width", &width);
    element->QueryFloatAttribute("height", &height);
    // Without a size the pivot cannot be a fraction of it: it stays centred.
    if (width != 0) {
        textureData->pivotX = pivotX / width;
    }
    if (height != 0) {
        textureData->pivotY = (height - pivotY) / height;
    }
    forEachChild(element, "con", [textureData](const XMLElement* contour) {
        auto* contourData = new GXContourData();
        contourData->init();
        forEachChild(contour, "con_vt", [contourData](const XMLElement* vertex) {
            float x = 0.0f;
            float y = 0.0f;
            vertex->QueryFloatAttribute("x", &x);
            vertex->QueryFloatAttribute("y", &y);
            // Contour vertices flip to y up the same way positions do; x is kept.
            contourData->addVertex(GXPoint(x, -y));
        });
        textureData->addContourData(contourData);
        contourData->release();
    });
    return textureData;
}

}  // namespace

// Parses the whole file or adds nothing: a parse error or a missing root element returns before
// any record is made. The sections are read in a fixed order: armatures first, so that the
// animations after them can find each bone's parent among armatures already registered, then
// animations, then the texture atlas.
void GXDataReaderHelper::addDataFromXmlContent(const std::string& fileContent, _DataInfo* dataInfo)
{
    tinyxml2::XMLDocument document;
    if (document.Parse(fileContent.data(), fileContent.size()) != XML_SUCCESS) {
        return;
    }
    const XMLElement* root = document.RootElement();
    if (!root) {
        return;
    }
    // A root without a version leaves dataInfo->xmlVersion as it was, and the attribute names
    // below are picked from that value.
    root->QueryFloatAttribute("version", &dataInfo->xmlVersion);
    const PlacementNames names = placementNames(dataInfo->xmlVersion);

    if (const XMLElement* armatures = root->FirstChildElement("armatures")) {
        forEachChild(armatures, "armature", [dataInfo](const XMLElement* armature) {
            registerArmatureData(decodeArmature(armature, dataInfo), dataInfo);
        });
    }
    if (const XMLElement* animations = root->FirstChildElement("animations")) {
        forEachChild(animations, "animation", [&](const XMLElement* animation) {
            registerAnimationData(decodeAnimation(animation, names, dataInfo), dataInfo);
        });
    }
    if (const XMLElement* atlas = root->FirstChildElement("TextureAtlas")) {
        forEachChild(atlas, "SubTexture",
                     [&](const XMLElement* texture) { registerTextureData(decodeTexture(texture, names), dataInfo); });
    }
}

}  // namespace gx::extension
