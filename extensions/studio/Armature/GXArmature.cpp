/*
 * Builds an armature's bone tree from the shared data manager's records, poses it on the first key
 * frame of its first movement, and draws every bone's display through texture atlases shared with
 * any armatures nested inside it. Construction runs create, then init, then createBone for each
 * bone record; each scheduled update runs the movement player and then the top bones, which carry
 * their child bones. The node's transform is shifted by an offset point so that the anchor sits at
 * the skeleton's origin. Drawing batches consecutive sprite quads of one atlas and one blend, and
 * flushes them whenever the texture, blend or kind of display changes.
 */
#include "extensions/studio/Armature/GXArmature.h"

#include <cmath>
#include <set>

#include <box2d/box2d.h>

#include "engine/effects/GXGrid.h"
#include "engine/gxmath/src/GL/matrix.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXGL.h"
#include "engine/shaders/GXGLProgram.h"
#include "engine/shaders/GXShaderCache.h"
#include "engine/shaders/gxGLStateCache.h"
#include "engine/textures/GXTexture2D.h"
#include "extensions/studio/Armature/GXDisplayFactory.h"
#include "extensions/studio/Armature/GXSkin.h"
#include "extensions/studio/Armature/utils/GXArmatureDataManager.h"

namespace gx::extension {

namespace {

constexpr const char* kNewArmatureName = "new_armature";
// Starting quad capacity of each new atlas; draw doubles it whenever an atlas fills.
constexpr unsigned int kAtlasCapacity = 32;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kVersionRelativeFrames = 0.3f;

// Matches the blend that init gives every armature; a sprite bone with any other blend is drawn in
// a batch of its own.
bool isDefaultBlend(const _gxBlendFunc& blend)
{
    return blend.src == GL_ONE && blend.dst == GL_ONE_MINUS_SRC_ALPHA;
}

// Releases the old occupant without retaining the new one, so the caller must hand over a
// reference it already holds, as a fresh new or an explicit retain does.
template <typename Held>
void replaceOwned(Held*& slot, Held* value)
{
    if (slot) {
        slot->release();
    }
    slot = value;
}

}  // namespace

GXArmature* GXArmature::create()
{
    return create(nullptr, nullptr);
}

GXArmature* GXArmature::create(const char* name)
{
    return create(name, nullptr);
}

GXArmature* GXArmature::create(const char* name, GXBone* parentBone)
{
    auto* armature = new GXArmature();
    if (armature->init(name, parentBone)) {
        armature->autorelease();
        return armature;
    }
    // A failed init has not been autoreleased yet, so it is deleted directly instead of released.
    delete armature;
    return nullptr;
}

GXArmature::~GXArmature()
{
    // The containers are emptied before release so the bones and top-bone entries drop their
    // references even if something else still holds the containers.
    if (m_pBoneDic) {
        m_pBoneDic->removeAllObjects();
        m_pBoneDic->release();
    }
    if (m_pTopBoneList) {
        m_pTopBoneList->removeAllObjects();
        m_pTopBoneList->release();
    }
    replaceOwned(m_pAnimation, static_cast<GXArmatureAnimation*>(nullptr));
    replaceOwned(m_pTextureAtlasDic, static_cast<GXDictionary*>(nullptr));
}

bool GXArmature::init()
{
    return init(nullptr);
}

bool GXArmature::init(const char* name, GXBone* parentBone)
{
    m_pParentBone = parentBone;
    return init(name);
}

bool GXArmature::init(const char* name)
{
    if (!GXNodeRGBA::init()) {
        return false;
    }
    // Clears any children left from an earlier init; the replaceOwned calls below likewise release
    // the containers from that earlier init.
    removeAllChildren();

    auto* animation = new GXArmatureAnimation();
    animation->init(this);
    replaceOwned(m_pAnimation, animation);
    replaceOwned(m_pBoneDic, new GXDictionary());
    replaceOwned(m_pTopBoneList, new GXArray());
    replaceOwned(m_pTextureAtlasDic, new GXDictionary());
    m_sBlendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    m_strName = name ? name : "";

    GXArmatureDataManager* manager = GXArmatureDataManager::sharedArmatureDataManager();
    if (!m_strName.empty()) {
        m_pArmatureData = manager->getArmatureData(m_strName.c_str());
        if (!m_pArmatureData) {
            gxLog("gx: no armature named '%s' is loaded", m_strName.c_str());
            return false;
        }
        // Only an outermost armature starts the part count with its own parts; a nested one is
        // counted on its outermost armature through countShownArmature.
        if (!m_pParentBone) {
            m_iPartCount = m_pArmatureData->getPartCount();
            m_bPartsRefused = false;
        }
        GXAnimationData* animationData = manager->getAnimationData(m_strName.c_str());
        m_pAnimation->setAnimationData(animationData);

        // Every bone starts on the first key frame of the first movement; an
        // armature without movements stays in its rest pose.
        GXMovementData* firstMovement = animationData && animationData->getMovementCount() > 0
                                            ? animationData->getMovement(animationData->movementNames[0].c_str())
                                            : nullptr;
        // createBone returns an already made bone, so a parent created earlier in this loop is not
        // made twice when its own record comes up.
        GXDictElement* element = nullptr;
        GXDICT_FOREACH(&m_pArmatureData->boneDataDic, element)
        {
            GXBone* bone = createBone(element->getStrKey());
            GXMovementBoneData* track =
                firstMovement ? firstMovement->getMovementBoneData(bone->getName().c_str()) : nullptr;
            GXFrameData* frame = track ? track->getFrameData(0) : nullptr;
            if (frame) {
                bone->getTweenData()->copy(frame);
                bone->changeDisplayByIndex(frame->displayIndex, false);
            } else if (m_pArmatureData->dataVersion < kVersionRelativeFrames) {
                // Older poses are absolute: without a key frame the bone rests where its record puts it.
                bone->getTweenData()->copy(bone->getBoneData());
            }
        }
        // update(0) applies the copied key frames before updateOffsetPoint measures them, so the
        // anchor fits the first pose and not the default one.
        update(0);
        updateOffsetPoint();
    } else {
        // An unnamed armature registers empty armature and animation records under
        // kNewArmatureName, so later lookups by that name find them.
        m_strName = kNewArmatureName;
        m_pArmatureData = GXArmatureData::create();
        m_pArmatureData->name = m_strName;
        auto* animationData = GXAnimationData::create();
        animationData->name = m_strName;
        manager->addArmatureData(m_strName.c_str(), m_pArmatureData);
        manager->addAnimationData(m_strName.c_str(), animationData);
        m_pAnimation->setAnimationData(animationData);
    }

    setShaderProgram(GXShaderCache::sharedShaderCache()->programForKey(kGXShader_PositionTextureColor));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    // Bones take their z order from their records after they were added.
    m_bReorderChildDirty = true;
    return true;
}

bool GXArmature::countShownArmature(const std::string& name, const GXBone* bone)
{
    // Once one armature has been refused, every later request is refused without counting, which
    // keeps the log to a single line.
    if (m_bPartsRefused) {
        return false;
    }
    GXArmatureData* data = GXArmatureDataManager::sharedArmatureDataManager()->getArmatureData(name.c_str());
    const int parts = data ? data->getPartCount() : 0;
    // The limit minus the current count is compared rather than adding first: with 40 parts
    // counted, a 30-part armature is accepted whenever the limit is at least 70, and the count
    // becomes 70.
    if (parts <= GXDisplayFactory::kMaxArmatureParts - m_iPartCount) {
        m_iPartCount += parts;
        return true;
    }
    m_bPartsRefused = true;
    gxLog(
        "gx: armature '%s' and those shown in it would make more than %d bones and displays: '%s' in bone '%s' and "
        "the armatures shown after it are not shown",
        m_strName.c_str(), GXDisplayFactory::kMaxArmatureParts, name.c_str(), bone->getName().c_str());
    return false;
}

GXBone* GXArmature::createBone(const char* boneName)
{
    // Holds the names of bones whose creation is under way along the current parent chain, for
    // detecting loops.
    std::set<std::string> creating;
    return createBone(boneName ? boneName : "", creating);
}

// Bones are created after their parents. A parent that names no bone, or a
// chain of parents that comes back to a bone, leaves that bone a top bone.
GXBone* GXArmature::createBone(const std::string& boneName, std::set<std::string>& creating)
{
    // A bone that already exists is returned as is, so a name reached both as a parent and from
    // its own record is created only once.
    if (GXBone* existing = getBone(boneName.c_str())) {
        return existing;
    }
    GXBoneData* data = m_pArmatureData->getBoneData(boneName.c_str());
    if (!data) {
        return nullptr;
    }
    creating.insert(boneName);
    std::string parentName = data->parentName;
    if (!parentName.empty()) {
        // Example: A names B as parent and B names A. Creating A inserts A and recurses into B; B
        // finds A in the set, logs, and becomes a top bone, and A is then added under B.
        if (creating.count(parentName) > 0) {
            gxLog("gx: armature '%s': the parents of bone '%s' come back to it", m_strName.c_str(), boneName.c_str());
            parentName.clear();
        } else if (!m_pArmatureData->getBoneData(parentName.c_str())) {
            gxLog("gx: armature '%s': bone '%s' names no bone '%s' as parent", m_strName.c_str(), boneName.c_str(),
                  parentName.c_str());
            parentName.clear();
        } else {
            createBone(parentName, creating);
        }
    }
    GXBone* bone = GXBone::create(boneName.c_str());
    addBone(bone, parentName.c_str());
    bone->setBoneData(data);
    // Index -1 starts the bone with no display shown.
    bone->getDisplayManager()->changeDisplayWithIndex(-1, false);
    // The name leaves the set once the bone exists, so only the chain still being built counts as
    // a loop.
    creating.erase(boneName);
    return bone;
}

void GXArmature::addBone(GXBone* bone, const char* parentName)
{
    // A null, empty or unknown parent name makes the bone a top bone, which the armature updates
    // directly.
    GXBone* parent = parentName && *parentName ? getBone(parentName) : nullptr;
    if (parent) {
        parent->addChildBone(bone);
    } else {
        m_pTopBoneList->addObject(bone);
    }
    bone->setArmature(this);
    m_pBoneDic->setObject(bone, bone->getName());
    // Every bone also becomes a node child of the armature, which is how draw and getBoundingBox
    // reach it.
    addChild(bone);
}

GXBone* GXArmature::getBone(const char* name) const
{
    if (!name || !*name) {
        return nullptr;
    }
    return static_cast<GXBone*>(m_pBoneDic->objectForKey(std::string(name)));
}

void GXArmature::removeBone(GXBone* bone, bool recursion)
{
    bone->setArmature(nullptr);
    bone->removeFromParentBone(recursion);
    if (m_pTopBoneList->containsObject(bone)) {
        m_pTopBoneList->removeObject(bone);
    }
    m_pBoneDic->removeObjectForKey(bone->getName());
    removeChild(bone, true);
}

void GXArmature::changeBoneParent(GXBone* bone, const char* parentName)
{
    if (GXBone* oldParent = bone->getParentBone()) {
        oldParent->getChildBones()->removeObject(bone);
        bone->setParentBone(nullptr);
    }
    // With a null name the bone is only detached from its old parent bone and the top-bone list is
    // left unchanged.
    if (!parentName) {
        return;
    }
    if (GXBone* parent = getBone(parentName)) {
        parent->addChildBone(bone);
        if (m_pTopBoneList->containsObject(bone)) {
            m_pTopBoneList->removeObject(bone);
        }
    } else {
        m_pTopBoneList->addObject(bone);
    }
}

void GXArmature::setAnimation(GXArmatureAnimation* animation)
{
    if (animation) {
        // Retained before replaceOwned releases the old animation, so passing the current
        // animation again keeps it alive.
        animation->retain();
    }
    replaceOwned(m_pAnimation, animation);
}

void GXArmature::setParentBone(GXBone* parentBone)
{
    m_pParentBone = parentBone;
    GXDictElement* element = nullptr;
    GXDICT_FOREACH(m_pBoneDic, element)
    {
        static_cast<GXBone*>(element->getObject())->setArmature(this);
    }
}

GXTextureAtlas* GXArmature::getTextureAtlasWithTexture(GXTexture2D* texture)
{
    // A nested armature defers to the armature of its parent bone, recursively, so the whole tree
    // keeps one atlas per texture and its quads can share batches.
    if (m_pParentBone && m_pParentBone->getArmature()) {
        return m_pParentBone->getArmature()->getTextureAtlasWithTexture(texture);
    }
    // Atlases are keyed by the texture's GL name.
    const intptr_t key = static_cast<intptr_t>(texture->getName());
    auto* atlas = static_cast<GXTextureAtlas*>(m_pTextureAtlasDic->objectForKey(key));
    if (!atlas) {
        atlas = GXTextureAtlas::create(texture, kAtlasCapacity);
        if (atlas) {
            m_pTextureAtlasDic->setObject(atlas, key);
        }
    }
    return atlas;
}

void GXArmature::setBody(b2Body* body)
{
    // Repeating the current body is a no-op; any other body must not be null, since its user data
    // is written at once.
    if (m_pBody == body) {
        return;
    }
    m_pBody = body;
    m_pBody->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
    GXObject* object = nullptr;
    // Only bone children are visited; each display's collider detector, where present, is moved to
    // the body.
    GXARRAY_FOREACH(m_pChildren, object)
    {
        auto* bone = dynamic_cast<GXBone*>(object);
        if (!bone) {
            continue;
        }
        GXObject* display = nullptr;
        GXARRAY_FOREACH(bone->getDisplayManager()->getDecorativeDisplayList(), display)
        {
            if (GXColliderDetector* detector = static_cast<GXDecorativeDisplay*>(display)->getColliderDetector()) {
                detector->setBody(m_pBody);
            }
        }
    }
}

b2Fixture* GXArmature::getShapeList()
{
    return m_pBody ? m_pBody->GetFixtureList() : nullptr;
}

void GXArmature::setColliderFilter(const GXColliderFilter& filter)
{
    GXDictElement* element = nullptr;
    GXDICT_FOREACH(m_pBoneDic, element)
    {
        static_cast<GXBone*>(element->getObject())->setColliderFilter(filter);
    }
}

void GXArmature::update(float dt)
{
    // The armature's own transform is brought up to date here rather than
    // left to the draw: a moved or turned armature moves its bones' colliders
    // on the frame it moved, whether or not that frame is drawn.
    getNodeToParentTransform();
    // The movement player runs before the bones so that they update with this frame's tween data.
    m_pAnimation->update(dt);
    GXObject* object = nullptr;
    GXARRAY_FOREACH(m_pTopBoneList, object)
    {
        static_cast<GXBone*>(object)->update(dt);
    }
    // Cleared only after every bone has updated, so bones see the flag set during the update that
    // follows a change of the armature's transform.
    m_bArmatureTransformDirty = false;
}

void GXArmature::onStartRunning()
{
    GXNodeRGBA::onStartRunning();
    scheduleUpdate();
}

void GXArmature::onStopRunning()
{
    GXNodeRGBA::onStopRunning();
    unscheduleUpdate();
}

GXAffineTransform GXArmature::getNodeToParentTransform()
{
    if (!m_bTransformDirty) {
        return m_sTransform;
    }
    // Marks the armature's transform as changed for the bones' next update; cleared again at the
    // end of update.
    m_bArmatureTransformDirty = true;

    // The skeleton's origin is moved by the offset point, turned and scaled
    // as the node is; the node's own transform does the rest.
    float cx = 1, sx = 0, cy = 1, sy = 0;
    if (m_fRotationX != 0 || m_fRotationY != 0) {
        const float rx = -m_fRotationX * kDegreesToRadians;
        const float ry = -m_fRotationY * kDegreesToRadians;
        cx = std::cos(rx);
        sx = std::sin(rx);
        cy = std::cos(ry);
        sy = std::sin(ry);
    }
    // The position is shifted by the turned and scaled offset only while the base transform is
    // computed, then restored, so getPosition still returns what the caller set.
    const GXPoint position = m_obPosition;
    // Example: offset (10, 0), scale 2 and no rotation add 20 to x; with both rotations at 90
    // degrees, cx and cy are 0 and sx and sy are -1, so offset (10, 0) at scale 1 adds -10 to y
    // instead.
    m_obPosition.x += cy * m_pOffsetPoint.x * m_fScaleX - sx * m_pOffsetPoint.y * m_fScaleY;
    m_obPosition.y += sy * m_pOffsetPoint.x * m_fScaleX + cx * m_pOffsetPoint.y * m_fScaleY;
    const GXAffineTransform transform = GXNodeRGBA::getNodeToParentTransform();
    m_obPosition = position;
    return transform;
}

void GXArmature::updateOffsetPoint()
{
    const GXRect rect = getBoundingBox();
    setContentSize(rect.size);
    // Example: a box at origin (-20, -10) of size (40, 20) gives offset (20, 10) and anchor (0.5,
    // 0.5), the skeleton's origin; a zero width or height keeps the old anchor and avoids dividing
    // by zero.
    m_pOffsetPoint = GXPoint(-rect.origin.x, -rect.origin.y);
    if (rect.size.width != 0 && rect.size.height != 0) {
        setAnchorPoint(GXPoint(m_pOffsetPoint.x / rect.size.width, m_pOffsetPoint.y / rect.size.height));
    }
}

GXRect GXArmature::getBoundingBox()
{
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool first = true;
    GXRect boundingBox;
    GXObject* object = nullptr;
    GXARRAY_FOREACH(m_pChildren, object)
    {
        auto* bone = dynamic_cast<GXBone*>(object);
        if (!bone) {
            continue;
        }
        const GXRect r = bone->getDisplayManager()->getBoundingBox();
        // Bones showing nothing, or showing only a zero-width or zero-height display, are left
        // out; with none left, the zero rectangle is transformed.
        if (r.size.width == 0 || r.size.height == 0) {
            continue;
        }
        if (first) {
            minX = r.getMinX();
            minY = r.getMinY();
            maxX = r.getMaxX();
            maxY = r.getMaxY();
            first = false;
        } else {
            minX = std::min(minX, r.getMinX());
            minY = std::min(minY, r.getMinY());
            maxX = std::max(maxX, r.getMaxX());
            maxY = std::max(maxY, r.getMaxY());
        }
        boundingBox = GXRect(minX, minY, maxX - minX, maxY - minY);
    }
    return GXRectApplyAffineTransform(boundingBox, getNodeToParentTransform());
}

void GXArmature::drawSubtree()
{
    if (!m_bVisible) {
        return;
    }
    mtGLPushMatrix();
    const bool gridActive = m_pGrid && m_pGrid->isActive();
    if (gridActive) {
        m_pGrid->beforeDraw();
    }
    // Children are not visited one by one as in the base node: draw renders them all itself, in
    // the order that sortAllChildren sets.
    transform();
    sortAllChildren();
    draw();
    m_uOrderOfArrival = 0;
    if (gridActive) {
        m_pGrid->afterDraw(this);
    }
    mtGLPopMatrix();
}

void GXArmature::prepareDraw()
{
    gxGLEnableServerState(m_eGLServerState);
    getShaderProgram()->use();
    getShaderProgram()->setUniformsForBuiltins();
    gxGLBlendFunc(m_sBlendFunc.src, m_sBlendFunc.dst);
}

void GXArmature::flushAtlas()
{
    if (m_pAtlas) {
        m_pAtlas->drawQuads();
        m_pAtlas->removeAllQuads();
    }
}

void GXArmature::draw()
{
    // Only the outermost armature outside a batch node sets up GL state and flushes at the end; a
    // nested one writes into the shared atlas and leaves the flush to its parent.
    const bool topLevel = !m_pParentBone && !m_pBatchNode;
    if (topLevel) {
        prepareDraw();
    }

    GXObject* object = nullptr;
    GXARRAY_FOREACH(m_pChildren, object)
    {
        auto* bone = dynamic_cast<GXBone*>(object);
        if (!bone) {
            // A plain node child interrupts the batch: pending quads are drawn first and the
            // armature's state is restored after the child has drawn.
            flushAtlas();
            static_cast<GXNode*>(object)->drawSubtree();
            prepareDraw();
            continue;
        }
        GXNode* node = bone->getDisplayRenderNode();
        if (!node) {
            continue;
        }
        switch (bone->getDisplayRenderNodeType()) {
        case GX_DISPLAY_SPRITE: {
            auto* skin = static_cast<GXSkin*>(node);
            GXTextureAtlas* atlas = skin->getTextureAtlas();
            const _gxBlendFunc blend = bone->getBlendFunc();
            const bool ownBlend = !isDefaultBlend(blend);
            // A different atlas or a blend of its own ends the current batch before this skin is
            // added.
            if (m_pAtlas != atlas || ownBlend) {
                flushAtlas();
            }
            m_pAtlas = atlas;
            if (!m_pAtlas) {
                break;
            }
            // A full atlas is doubled; if that fails, drawing stops here and the remaining bones
            // are not drawn this frame.
            if (m_pAtlas->getTotalQuads() == m_pAtlas->getCapacity() &&
                !m_pAtlas->resizeCapacity(m_pAtlas->getCapacity() * 2)) {
                return;
            }
            skin->updateTransform();
            // A bone with its own blend is flushed at once under that blend, and the armature's
            // blend is put back for the next batch.
            if (ownBlend) {
                gxGLBlendFunc(blend.src, blend.dst);
                flushAtlas();
                gxGLBlendFunc(m_sBlendFunc.src, m_sBlendFunc.dst);
            }
            break;
        }
        case GX_DISPLAY_ARMATURE: {
            auto* armature = static_cast<GXArmature*>(node);
            if (m_pAtlas != armature->getTextureAtlas()) {
                flushAtlas();
            }
            armature->draw();
            // The nested armature's atlas is adopted afterwards, so the next sprite compares
            // against the atlas last written to.
            m_pAtlas = armature->getTextureAtlas();
            break;
        }
        default:
            // Any other display kind draws itself through its own subtree, after which the
            // armature's GL state is set up again.
            flushAtlas();
            node->drawSubtree();
            prepareDraw();
            break;
        }
    }

    if (topLevel) {
        flushAtlas();
    }
}

}  // namespace gx::extension
