#pragma once

#include "engine/foundation/GXGeometry.h"
#include "engine/layers_scenes_transitions_nodes/GXLayer.h"

namespace gx {
class GXMenu;
class GXMenuItemSprite;
class GXSprite;
class GXTouch;
}  // namespace gx

class KZGameInfo;

// The how-to-play pages: eight full-screen pictures in the device's language
// over a dimmed screen, turned one at a time with two arrows or a swipe, and
// closed with the exit button. At most three pictures are loaded at once.
class HowTo : public gx::GXLayer {
public:
    static const int kPages = 8;

    static HowTo* create();
    ~HowTo() override;
    void update(float dt) override;
    bool init() override;
    void onTransitionInFinished() override;
    bool gxTouchBegan(gx::GXTouch* touch, gx::GXEvent* event) override;
    void gxTouchMoved(gx::GXTouch* touch, gx::GXEvent* event) override;
    void gxTouchEnded(gx::GXTouch* touch, gx::GXEvent* event) override;
    void registerWithTouchDispatcher() override;

    void MakeInitialPos();
    void InitBack();
    void UnvisibleSprite(gx::GXObject* sprite);
    void FreeMe();
    gx::GXPoint locationInGLFromTouch(gx::GXTouch& touch);
    void ShowPage(int page);
    void MovePage(gx::GXObject* sender);
    void ExitCallback(gx::GXObject* sender);
    // Escape closes the pop-up as its exit button does.
    void onKeyBack() override;

    int getCurrentPage() const { return m_nCurrentPage; }
    // The picture of a page while it is loaded, else null.
    gx::GXSprite* getPage(int page) const;
    gx::GXMenuItemSprite* getPreviousButton() const { return m_pPreviousButton; }
    gx::GXMenuItemSprite* getNextButton() const { return m_pNextButton; }
    gx::GXMenu* getExitMenu() const { return m_pExitMenu; }
    gx::GXSprite* getDimmer() const { return m_pDimmer; }

private:
    void InitArrows();
    void InitExit();
    void slidePage(gx::GXSprite* page, const gx::GXPoint& to, bool hideAfter);
    bool pageSliding();

    gx::GXMenuItemSprite* m_pPreviousButton = nullptr;
    gx::GXMenuItemSprite* m_pNextButton = nullptr;
    gx::GXMenu* m_pArrowMenu = nullptr;
    KZGameInfo* m_pGameInfo = nullptr;
    gx::GXMenu* m_pExitMenu = nullptr;
    gx::GXSprite* m_pPages[kPages] = {};
    gx::GXSprite* m_pDimmer = nullptr;
    gx::GXPoint m_obTouchStart;
    int m_nCurrentPage = 0;
    int m_nPreviousPage = 0;
    bool m_bSwiping = false;
};
