#pragma once

#include "engine/foundation/GXObject.h"

namespace gx {

class GXGrabber;
class GXNode;
class GXTexture2D;

// The base of grid effects: while active, a node's subtree is drawn into the
// grid's target through the grabber, then the grid draws that target through
// its own mesh.
class GXGridBase : public GXObject {
public:
    GXGridBase();
    ~GXGridBase() override;

    bool isActive() const { return m_bActive; }
    void setActive(bool bActive) { m_bActive = bActive; }

    // A pixel-exact 2D projection over the window, model-view left current.
    void set2DProjection();
    void beforeDraw();
    void afterDraw(GXNode* pTarget);
    // Draws the grabbed target through the grid's mesh.
    virtual void blit() = 0;

protected:
    bool m_bActive;
    // The grabbed subtree, set and retained by the grid kind that makes it.
    GXTexture2D* m_pTexture;
    GXGrabber* m_pGrabber;
    int m_directorProjection;
};

}  // namespace gx
