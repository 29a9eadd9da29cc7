#pragma once

#include "engine/base_nodes/GXNode.h"
#include "extensions/studio/Armature/animation/GXArmatureAnimation.h"

class KZGameInfo;

// The main menu's animated banner for another of the maker's games: an
// armature with an opening and a closing movement. The menu opens and closes
// it; the banner only plays its states.
class ADBanner : public gx::GXNode {
public:
    static ADBanner* create();
    ~ADBanner() override;
    bool init() override;

    // 0 opens, 1 closes; a state it already has changes nothing. Without
    // its armature the banner keeps its state and plays nothing.
    void SetState(int state, bool loop);
    void makeShow();
    void PlaySound(const char* file);
    void OnMovementEvent(gx::extension::GXArmature* armature, gx::extension::MovementEventType type, const char* name);

    // Whether a screen point (world points) lies on the picture of the
    // close tag, or of the board whose "Get it!" leads to the store.
    bool IsOnCloseTag(const gx::GXPoint& world) const;
    bool IsOnBoard(const gx::GXPoint& world) const;

    bool isShown() const { return m_bShown; }
    int getState() const { return m_nState; }
    gx::extension::GXArmature* getArmature() const { return m_pArmature; }

private:
    void InitArmature();
    bool BoneCovers(const char* name, const gx::GXPoint& world) const;

    KZGameInfo* m_pGameInfo = nullptr;
    gx::extension::GXArmature* m_pArmature = nullptr;
    bool m_bShown = false;
    int m_nState = -1;
};
