#pragma once

#include "engine/layers_scenes_transitions_nodes/GXLayer.h"

namespace gx {
class GXSprite;
}  // namespace gx

class KZGameInfo;
class KZUserInfo;

// The main menu's circular strip of the six modes, three in sight, the
// middle one selected. A drag turns it, the release snaps it, and a short tap
// on the selected mode starts that mode on the main menu.
class MainScroll : public gx::GXLayer {
public:
    static const int kModes = 6;

    static MainScroll* create();
    ~MainScroll() override;
    bool init() override;
    void update(float dt) override;
    bool gxTouchBegan(gx::GXTouch* touch, gx::GXEvent* event) override;
    void gxTouchMoved(gx::GXTouch* touch, gx::GXEvent* event) override;
    void gxTouchEnded(gx::GXTouch* touch, gx::GXEvent* event) override;
    void gxTouchCancelled(gx::GXTouch* touch, gx::GXEvent* event) override;

    gx::GXSprite* GetCircularNode(int centre, int offset);
    void MakeSelectNode(gx::GXSprite* sprite, int index, bool animate);
    void MakeOtherNode(gx::GXSprite* sprite, int offset, bool animate);
    void PlaceNodes(short centre, float offset, bool animate);
    gx::GXPoint locationInGLFromTouch(gx::GXTouch* touch);
    void ModeChosen();

    int getSelected() const { return m_nSelected; }
    gx::GXSprite* getMode(int index) const { return m_pModes[index]; }
    // The mode the last menu started; a new strip centres it.
    static int s_nLastMode;

private:
    void initBack();
    void MakeNodes();
    void MakeArrows();
    gx::GXPoint designPoint(gx::GXTouch* touch);

    KZUserInfo* m_pUserInfo = nullptr;
    gx::GXSprite* m_pModes[kModes] = {};
    KZGameInfo* m_pGameInfo = nullptr;
    gx::GXSprite* m_pFrame = nullptr;
    gx::GXSprite* m_pMarker = nullptr;
    float m_fLastTouchY = -100;
    int m_nSelected = -1;
    int m_nSelectedAtBegin = -1;
    float m_fTouchTime = 0;
    gx::GXSprite* m_pArrows[2] = {};
    bool m_bFirstSelection = true;
};
