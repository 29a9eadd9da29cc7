/*
 * Builds the node for a decorative display according to its record's type and moves that node with
 * its bone each frame. Skins take their anchor and collider contours from the texture record, and
 * their offset from the display record or the bone data depending on the data version. A nested
 * armature is refused when its name is already in the chain of enclosing armatures, when the chain
 * grows too deep, or when the outermost armature's count check fails. Particle systems come off
 * the scheduler and are stepped by their bone instead.
 */
#include "extensions/studio/Armature/GXDisplayFactory.h"

#include <string>

#include "engine/particle_nodes/GXParticleSystemQuad.h"
#include "engine/platform/GXCommon.h"
#include "extensions/studio/Armature/GXArmature.h"
#include "extensions/studio/Armature/GXBone.h"
#include "extensions/studio/Armature/GXSkin.h"
#include "extensions/studio/Armature/utils/GXArmatureDataManager.h"
#include "extensions/studio/Armature/utils/GXTransformHelp.h"

namespace gx::extension {

namespace {

constexpr float kVersionSkinData = 0.3f;

// A display named "arm.png" and one named "arm" both mean the frame "arm.png"
// and the texture record "arm".
std::string withoutExtension(const std::string& name)
{
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

void GXDisplayFactory::createDisplay(GXBone* bone, GXDecorativeDisplay* decoDisplay)
{
    // An unknown type leaves the display unset.
    switch (decoDisplay->getDisplayData()->displayType) {
    case GX_DISPLAY_SPRITE:
        createSpriteDisplay(bone, decoDisplay);
        break;
    case GX_DISPLAY_ARMATURE:
        createArmatureDisplay(bone, decoDisplay);
        break;
    case GX_DISPLAY_PARTICLE:
        createParticleDisplay(bone, decoDisplay);
        break;
    default:
        break;
    }
}

void GXDisplayFactory::createSpriteDisplay(GXBone* bone, GXDecorativeDisplay* decoDisplay)
{
    auto* displayData = static_cast<GXSpriteDisplayData*>(decoDisplay->getDisplayData());
    const std::string name = withoutExtension(displayData->displayName);
    // An empty name gives a blank skin; otherwise "arm" and "arm.png" both ask for the frame
    // "arm.png".
    GXSkin* skin = name.empty() ? GXSkin::create() : GXSkin::createWithSpriteFrameName((name + ".png").c_str());
    // A null skin clears the display.
    decoDisplay->setDisplay(skin);
    if (!skin) {
        return;
    }
    skin->setBone(bone);
    // The full display name is passed; initSpriteDisplay strips the extension itself.
    initSpriteDisplay(bone, decoDisplay, displayData->displayName.c_str(), skin);

    if (GXArmature* armature = bone->getArmature()) {
        // Newer data uses the skin's own offset and older data the bone's rest pose; a bone
        // without an armature gets neither.
        if (armature->getArmatureData() && armature->getArmatureData()->dataVersion >= kVersionSkinData) {
            skin->setSkinData(displayData->skinData);
        } else {
            skin->setSkinData(*bone->getBoneData());
        }
    }
}

void GXDisplayFactory::initSpriteDisplay(GXBone* bone, GXDecorativeDisplay* decoDisplay, const char* displayName,
                                         GXSkin* skin)
{
    const std::string key = withoutExtension(displayName ? displayName : "");
    GXTextureData* textureData = GXArmatureDataManager::sharedArmatureDataManager()->getTextureData(key.c_str());
    if (!textureData) {
        return;
    }
    // The texture's pivot fractions become the skin's anchor.
    skin->setAnchorPoint(GXPoint(textureData->pivotX, textureData->pivotY));
    if (textureData->contourDataList.count() > 0) {
        GXColliderDetector* detector = GXColliderDetector::create(bone);
        detector->addContourDataList(&textureData->contourDataList);
        decoDisplay->setColliderDetector(detector);
    }
}

void GXDisplayFactory::createArmatureDisplay(GXBone* bone, GXDecorativeDisplay* decoDisplay)
{
    // Each armature shown in a bone makes its own displays as it is made, so
    // an armature that shows itself, or a ring of them, would be made for
    // ever, and a long chain would run out of stack first: both are refused,
    // the bone then showing nothing.
    const std::string& name = decoDisplay->getDisplayData()->displayName;
    // The depth counts the armature being made, so a bone in a top-level armature reaches 2 after
    // one pass of the loop.
    int depth = 1;
    GXArmature* outermost = nullptr;
    for (GXArmature* outer = bone->getArmature(); outer;
         outer = outer->getParentBone() ? outer->getParentBone()->getArmature() : nullptr) {
        outermost = outer;
        if (outer->getName() == name) {
            gxLog("gx: armature '%s' is shown inside itself, through bone '%s': not shown", name.c_str(),
                  bone->getName().c_str());
            decoDisplay->setDisplay(nullptr);
            return;
        }
        if (++depth > kMaxArmatureNesting) {
            gxLog("gx: armature '%s' would be nested more than %d deep, in bone '%s': not shown", name.c_str(),
                  kMaxArmatureNesting, bone->getName().c_str());
            decoDisplay->setDisplay(nullptr);
            return;
        }
    }
    // When the outermost armature's countShownArmature check returns false, nothing is shown
    // either.
    if (outermost && !outermost->countShownArmature(name, bone)) {
        decoDisplay->setDisplay(nullptr);
        return;
    }
    // The new armature gets this bone as its parent bone, which is the link the walk above follows
    // for deeper nesting.
    GXArmature* armature = GXArmature::create(name.c_str(), bone);
    decoDisplay->setDisplay(armature);
}

void GXDisplayFactory::updateDisplay(GXBone* bone, float dt, bool dirty)
{
    GXNode* display = bone->getDisplayRenderNode();
    if (!display) {
        return;
    }
    // Skins move only when dirty, nested armatures and particles step every frame, and any other
    // type gets the bone matrix as an additional transform.
    switch (bone->getDisplayRenderNodeType()) {
    case GX_DISPLAY_SPRITE:
        if (dirty) {
            static_cast<GXSkin*>(display)->updateArmatureTransform();
        }
        break;
    case GX_DISPLAY_ARMATURE:
        updateArmatureDisplay(bone, static_cast<GXArmature*>(display), dt);
        break;
    case GX_DISPLAY_PARTICLE:
        updateParticleDisplay(bone, static_cast<GXParticleSystem*>(display), dt);
        break;
    default:
        display->setAdditionalTransform(bone->getNodeToArmatureTransform());
        break;
    }

    GXDecorativeDisplay* decoDisplay = bone->getDisplayManager()->getCurrentDecorativeDisplay();
    GXColliderDetector* detector = decoDisplay ? decoDisplay->getColliderDetector() : nullptr;
    // The detector follows only when something moved and it has a body.
    if (dirty && detector && detector->getBody()) {
        // Contours are drawn around the display's pivot.
        GXAffineTransform t = display->getNodeToParentTransform();
        // The anchor point, mapped into the parent's space, becomes the translation.
        const GXPoint pivot = GXPointApplyAffineTransform(display->getAnchorPointInPoints(), t);
        t.tx = pivot.x;
        t.ty = pivot.y;
        detector->updateTransform(GXAffineTransformConcat(t, bone->getArmature()->getNodeToParentTransform()));
    }
}

void GXDisplayFactory::createParticleDisplay(GXBone* bone, GXDecorativeDisplay* decoDisplay)
{
    GXParticleSystem* particleSystem = GXParticleSystemQuad::create(decoDisplay->getDisplayData()->displayName.c_str());
    if (particleSystem) {
        adoptParticleSystem(bone, particleSystem);
    }
    decoDisplay->setDisplay(particleSystem);
}

void GXDisplayFactory::adoptParticleSystem(GXBone* bone, GXParticleSystem* particleSystem)
{
    // Takes the system out of any current parent before the armature is set as its parent.
    particleSystem->removeFromParentAndCleanup(false);
    // The scheduler would hold the system for ever, and step it a second time.
    particleSystem->unscheduleUpdate();
    if (GXArmature* armature = bone->getArmature()) {
        // Only the parent link is set; the system is not added as a child here.
        particleSystem->setParent(armature);
    }
}

void GXDisplayFactory::updateParticleDisplay(GXBone* bone, GXParticleSystem* particleSystem, float dt)
{
    GXBaseData node;
    // The bone matrix is split back into a pose; only its position and scale reach the particle
    // system.
    GXTransformHelp::matrixToNode(bone->getNodeToArmatureTransform(), node);
    particleSystem->setPosition(GXPoint(node.x, node.y));
    particleSystem->setScaleX(node.scaleX);
    particleSystem->setScaleY(node.scaleY);
    // The bone steps the system with its own frame time.
    particleSystem->update(dt);
}

void GXDisplayFactory::updateArmatureDisplay(GXBone*, GXArmature* armature, float dt)
{
    // Children are re-sorted first, since key frames may have changed their z order.
    armature->sortAllChildren();
    armature->update(dt);
}

}  // namespace gx::extension
