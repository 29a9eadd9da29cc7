/*
 * Builds the menu banner from an armature file and drives it. init takes the shared game info and
 * builds the armature. SetState plays an opening or closing movement, and the hit tests check a
 * world point against the boxes of named bones. m_bShown turns true through makeShow 0.2 seconds
 * after state 0 is set, and false at once on any other state. When the armature cannot be built,
 * m_pArmature stays null, and from then on SetState plays no movement and both hit tests answer
 * false.
 */
#include "game/screens/ADBanner.h"

#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/actions/GXSequence.h"
#include "engine/foundation/gxCreate.h"
#include "engine/platform/GXCommon.h"
#include "extensions/studio/Armature/GXArmature.h"
#include "extensions/studio/Armature/GXBone.h"
#include "extensions/studio/Armature/GXDatas.h"
#include "extensions/studio/Armature/GXDisplayManager.h"
#include "extensions/studio/Armature/utils/GXArmatureDataManager.h"
#include "game/shell/HC.h"
#include "game/shell/KZGameInfo.h"

namespace {

const char kBannerFile[] = "main_banner.ExportJson";
const char kBannerArmature[] = "main_banner";
const char kAnchorBone[] = "ban_anchor";
const char kBoardBone[] = "ban_board";
const char kCloseBone[] = "ban_close";
// Movement names indexed by state, 0 opening and 1 closing; SetState reads this only for states 0
// and 1.
const char kMovements[2][30] = {"Run_0", "Run_1"};

}  // namespace

ADBanner* ADBanner::create()
{
    return gx::gxCreate<ADBanner>([](ADBanner* banner) { return banner->init(); });
}

ADBanner::~ADBanner()
{
    removeAllChildrenWithCleanup(true);
}

bool ADBanner::init()
{
    if (!gx::GXNode::init()) {
        return false;
    }
    m_pGameInfo = KZGameInfo::sharedInstance();
    m_bShown = false;
    // -1 means no state yet, so the first SetState with 0 or 1 always acts.
    m_nState = -1;
    InitArmature();
    return true;
}

void ADBanner::InitArmature()
{
    using gx::extension::GXArmature;
    using gx::extension::GXArmatureDataManager;
    GXArmatureDataManager* manager = GXArmatureDataManager::sharedArmatureDataManager();
    // The file's data stays registered only long enough to create the armature; it is removed
    // again on the failure path and after placement.
    manager->addArmatureFileInfo(kBannerFile);
    GXArmature* armature = GXArmature::create(kBannerArmature);
    // The anchor bone is required to place the banner; without it nothing is added and the banner
    // stays empty.
    gx::extension::GXBone* anchor = armature ? armature->getBone(kAnchorBone) : nullptr;
    if (!anchor) {
        gx::gxLog("[[[ERROR]]]The banner %s has no armature %s with a bone %s: the banner stays empty", kBannerFile,
                  kBannerArmature, kAnchorBone);
        manager->removeArmatureFileInfo(kBannerFile);
        return;
    }
    m_pArmature = armature;
    addChild(m_pArmature);
    // The armature's bottom centre is first put on the screen's horizontal centre, so that the
    // anchor's world position can be measured from there.
    const float centreX = m_pGameInfo->m_obWinCenter.x;
    m_pArmature->setAnchorPoint(gx::GXPoint(0.5f, 0));
    m_pArmature->setPosition(gx::GXPoint(centreX, 0));
    // The bone's origin, wherever the rig drew it, lands on the banner's
    // bottom centre.
    const gx::GXPoint world = anchor->convertToWorldSpace(gx::GXPoint(0, 0));
    // Shifts by the gap between the anchor and its target. Example, with the banner at the world
    // origin: centreX is 480 and the anchor is found at (500, 30). x becomes 480 + 480 - 500 = 460
    // and y becomes -30, which brings the anchor to (480, 0).
    m_pArmature->setPosition(gx::GXPoint(m_pArmature->getPositionX() + centreX - world.x, -world.y));
    // Movement events reach OnMovementEvent, which ignores them.
    m_pArmature->getAnimation()->setMovementEventCallFunc(this, movementEvent_selector(ADBanner::OnMovementEvent));
    manager->removeArmatureFileInfo(kBannerFile);
}

void ADBanner::OnMovementEvent(gx::extension::GXArmature*, gx::extension::MovementEventType, const char*) {}

void ADBanner::SetState(int state, bool loop)
{
    // A repeat of the current state returns before the sound, so the sound plays only on a change.
    if (state == m_nState) {
        return;
    }
    // The state, the sound and m_bShown change even without an armature or for a value other than
    // 0 and 1; only the movement below is skipped for those.
    m_nState = state;
    PlaySound("CS_Scroll.mp3");
    if (state == 0) {
        runAction(gx::GXSequence::create(
            gx::GXDelayTime::create(0.2f),
            gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&ADBanner::makeShow)), nullptr));
    } else {
        m_bShown = false;
    }
    if (!m_pArmature || state < 0 || state > 1) {
        return;
    }
    gx::extension::GXArmatureAnimation* animation = m_pArmature->getAnimation();
    // A movement is played only if the armature's animation data holds it, so a file without Run_0
    // or Run_1 plays nothing for that state.
    if (animation->getAnimationData() && animation->getAnimationData()->getMovement(kMovements[state])) {
        animation->play(kMovements[state], -1, -1, loop ? 1 : 0, 10000);
    }
}

void ADBanner::makeShow()
{
    m_bShown = true;
}

void ADBanner::PlaySound(const char* file)
{
    HC::PlaySound(file);
}

bool ADBanner::IsOnCloseTag(const gx::GXPoint& world) const
{
    return BoneCovers(kCloseBone, world);
}

bool ADBanner::IsOnBoard(const gx::GXPoint& world) const
{
    return BoneCovers(kBoardBone, world);
}

bool ADBanner::BoneCovers(const char* name, const gx::GXPoint& world) const
{
    // No armature or no bone of that name gives false.
    gx::extension::GXBone* bone = m_pArmature ? m_pArmature->getBone(name) : nullptr;
    if (!bone) {
        return false;
    }
    // The display's box is in the armature's own space; the node-to-world transform carries it
    // into world space, where the given point is tested.
    const gx::GXRect local = bone->getDisplayManager()->getBoundingBox();
    return gx::GXRectApplyAffineTransform(local, m_pArmature->getNodeToWorldTransform()).containsPoint(world);
}
