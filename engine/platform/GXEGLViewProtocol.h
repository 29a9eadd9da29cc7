#pragma once

#include "engine/foundation/GXGeometry.h"

namespace gx {

class EGLTouchDelegate;
class GXSet;
class GXTouch;

// How a design resolution is fitted onto the surface.
enum ResolutionPolicy {
    // Each axis scaled on its own.
    kResolutionExactFit = 0,
    // Both axes by the larger scale: the design area covers the surface.
    kResolutionNoBorder = 1,
    // Both axes by the smaller scale: the whole design area shows, with borders.
    kResolutionShowAll = 2,
    // Both by the height scale; the design width follows the surface.
    kResolutionFixedHeight = 3,
    // Both by the width scale; the design height follows the surface.
    kResolutionFixedWidth = 4,
    kResolutionUnKnown = 5,
};

// The platform-neutral half of the GL view: the surface size in pixels, the
// design resolution with its policy and scales, and the viewport and scissor
// in design points. Each platform derives its view and implements presenting,
// ending and the keyboard.
class GXEGLViewProtocol {
public:
    GXEGLViewProtocol();
    virtual ~GXEGLViewProtocol();

    virtual void end() = 0;
    virtual bool isOpenGLReady() = 0;
    virtual void swapBuffers() = 0;
    virtual void setIMEKeyboardState(bool bOpen) = 0;

    virtual const GXSize& getFrameSize() const;
    // Also makes the design resolution the frame size.
    virtual void setFrameSize(float width, float height);
    virtual GXSize getVisibleSize() const;
    virtual GXPoint getVisibleOrigin() const;
    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy);
    virtual const GXSize& getDesignResolutionSize() const;
    virtual void setTouchDelegate(EGLTouchDelegate* pDelegate);
    virtual void setViewPortInPoints(float x, float y, float w, float h);
    virtual void setScissorInPoints(float x, float y, float w, float h);
    virtual bool isScissorEnabled();
    virtual GXRect getScissorRect();
    virtual void setViewName(const char* pszViewName);

    // The platform's touches: n entries of identifiers (any number that stays
    // the same from a touch's begin to its end) and points in surface pixels,
    // origin top left. They are mapped onto at most five touch slots, shared
    // by every view, and handed to the touch delegate as sets.
    virtual void handleTouchesBegin(int num, int ids[], float xs[], float ys[]);
    virtual void handleTouchesMove(int num, int ids[], float xs[], float ys[]);
    virtual void handleTouchesEnd(int num, int ids[], float xs[], float ys[]);
    virtual void handleTouchesCancel(int num, int ids[], float xs[], float ys[]);

    const char* getViewName() const { return m_szViewName; }
    const GXRect& getViewPortRect() const { return m_obViewPortRect; }
    float getScaleX() const { return m_fScaleX; }
    float getScaleY() const { return m_fScaleY; }
    ResolutionPolicy getResolutionPolicy() const { return m_eResolutionPolicy; }

protected:
    // Ends the touches that are down among the entries, freeing their slots,
    // and puts them into the set.
    void collectEndedTouches(GXSet* pSet, int num, int ids[], float xs[], float ys[]);
    // Moves the touch in the slot to the surface point, mapped into the design
    // area; null when the slot holds no touch.
    GXTouch* placeTouch(int slot, float x, float y) const;

    EGLTouchDelegate* m_pDelegate;
    GXSize m_obScreenSize;
    GXSize m_obDesignResolutionSize;
    GXRect m_obViewPortRect;
    char m_szViewName[50 + 1];
    float m_fScaleX;
    float m_fScaleY;
    ResolutionPolicy m_eResolutionPolicy;
};

}  // namespace gx
