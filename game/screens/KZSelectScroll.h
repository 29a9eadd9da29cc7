#pragma once

#include "engine/layers_scenes_transitions_nodes/GXLayer.h"

namespace gx {
class GXLabelTTF;
class GXSprite;
}  // namespace gx

class KZGameInfo;
class KZSelectLayer;
class KZSelectNode;
class KZUserInfo;

// The selection screen's circular strip of the sixteen characters and the
// random entry after character 15, seven in sight, the middle one selected.
// A drag moves it at most 10 points an event; an entry near the middle is
// selected at once and the strip jumps to centre it; the release snaps the
// strip and, 0.18 s later, hands the entry to the selection screen.
class KZSelectScroll : public gx::GXLayer {
public:
    static constexpr int kEntries = 17;
    static constexpr int kRandomEntry = 16;
    static constexpr int kVisible = 7;

    static KZSelectScroll* create();
    ~KZSelectScroll() override;
    bool init() override;
    bool gxTouchBegan(gx::GXTouch* touch, gx::GXEvent* event) override;
    void gxTouchMoved(gx::GXTouch* touch, gx::GXEvent* event) override;
    void gxTouchEnded(gx::GXTouch* touch, gx::GXEvent* event) override;
    void gxTouchCancelled(gx::GXTouch* touch, gx::GXEvent* event) override;

    void SnapFinished();
    KZSelectNode* GetCircularNode(int centre, int offset);
    void MakeSelectNode(KZSelectNode* entry, int index, bool animate);
    void MakeOtherNode(KZSelectNode* entry, int offset, bool animate);
    void PlaceNodes(short centre, float offset, bool animate);
    gx::GXPoint locationInGLFromTouch(gx::GXTouch* touch);
    void RaiseOverPreview();
    void UnlockFinished(bool unlocked);
    void UpdateNamePlate();
    void HideControls(bool hide);
    // Takes no more touches (the selection screen accepted "ready").
    void StopTouches();

    int getSelected() const { return m_nSelected; }
    int getCommitted() const { return m_nCommitted; }
    bool isEnabled() const { return m_bEnabled; }
    bool isIdle() const { return m_bIdle; }
    KZSelectNode* getEntry(int index) const { return m_pEntries[index]; }
    gx::GXSprite* getNamePlate() const { return m_pNamePlate; }
    gx::GXLabelTTF* getNameLabel() const { return m_pNameLabel; }
    gx::GXSprite* getArrow(int side) const { return m_pArrows[side]; }
    KZSelectLayer* selectLayer();

    // The character settled on last while unlocked and not on trial; a new
    // strip centres it. Kept in memory only.
    static int s_nLastCharacter;

private:
    void initBack();
    void MakeNamePlate();
    void MakeNodes();
    void MakeArrows();
    gx::GXPoint designPoint(gx::GXTouch* touch);

    KZUserInfo* m_pUserInfo = nullptr;
    KZSelectNode* m_pEntries[kEntries] = {};
    KZGameInfo* m_pGameInfo = nullptr;
    gx::GXSprite* m_pFrame = nullptr;
    gx::GXSprite* m_pAnchor = nullptr;
    gx::GXSprite* m_pNamePlate = nullptr;
    gx::GXLabelTTF* m_pNameLabel = nullptr;
    gx::GXSprite* m_pArrows[2] = {};
    gx::GXNode* m_pCentreMarker = nullptr;
    bool m_bEnabled = false;
    float m_fLastTouchX = -100;
    int m_nSelected = -1;
    int m_nCommitted = -1;
    bool m_bIdle = true;
    bool m_bFirstSelection = true;
    bool m_bRegistered = false;
};
