#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/foundation/GXGeometry.h"
#include "engine/foundation/GXObject.h"
#include "engine/platform/GXClock.h"
#include "engine/platform/GXTypeInfo.h"

struct mtMat4;

namespace gx {

class GXActionManager;
class GXArray;
class GXEGLViewProtocol;
class GXKeypadDispatcher;
class GXLabelAtlas;
class GXScene;
class GXTransitionScene;
class GXScheduler;
class GXTouchDispatcher;
class GXAccelerometer;

// Every GL draw call of the engine adds one; the statistics read it and reset it.
extern unsigned int g_uDrawCalls;

enum {
    kGXDirectorProjection2D = 0,
    kGXDirectorProjection3D = 1,
    kGXDirectorProjectionCustom = 2,
};

// The engine's single conductor: owns the per-frame services, holds the GL
// view, keeps the running scene and the scene stack, and draws one frame per
// display-link tick.
class GXDirector : public GXObject, public TypeInfo {
public:
    // The single director, a display-link director made and initialised on first use.
    static GXDirector* sharedDirector();

    GXDirector();
    ~GXDirector() override;

    virtual bool init();
    long getClassTypeInfo() override;

    virtual void setAnimationInterval(double dValue) = 0;
    virtual void stopAnimation() = 0;
    virtual void startAnimation() = 0;
    virtual void mainLoop() = 0;

    virtual GXScheduler* getScheduler();
    virtual void setScheduler(GXScheduler* pScheduler);
    virtual GXActionManager* getActionManager();
    virtual void setActionManager(GXActionManager* pActionManager);
    virtual GXTouchDispatcher* getTouchDispatcher();
    virtual void setTouchDispatcher(GXTouchDispatcher* pTouchDispatcher);
    virtual GXKeypadDispatcher* getKeypadDispatcher();
    virtual void setKeypadDispatcher(GXKeypadDispatcher* pKeypadDispatcher);
    // The accelerometer front is owned outright: setting another destroys the old one.
    virtual GXAccelerometer* getAccelerometer();
    virtual void setAccelerometer(GXAccelerometer* pAccelerometer);
    virtual float getDeltaTime();

    GXEGLViewProtocol* getOpenGLView() { return m_pobOpenGLView; }
    void setOpenGLView(GXEGLViewProtocol* pobOpenGLView);

    // Pushes the first scene and starts the animation.
    void runWithScene(GXScene* pScene);
    // The outgoing scene stays on the stack, without cleanup.
    void pushScene(GXScene* pScene);
    // The outgoing scene leaves the stack and is cleaned up at the switch.
    void replaceScene(GXScene* pScene);
    GXScene* getRunningScene() { return m_pRunningScene; }
    // The scene asked for that takes over at the next frame, or null.
    GXScene* getNextScene() { return m_pNextScene; }
    bool isSendCleanupToScene() { return m_bSendCleanupToScene; }

    void pause();
    void resume();
    bool isPaused() { return m_bPaused; }

    // Targets whose update runs every frame, before the scheduler, even while
    // the director is paused: streamed music must go on being fed. Not
    // retained; a target takes itself out before it goes.
    void addUnpausableTarget(GXObject* pTarget);
    void removeUnpausableTarget(GXObject* pTarget);
    void updateUnpausableTargets(float dt);

    double getAnimationInterval() { return m_dAnimationInterval; }
    bool isDisplayStats() { return m_bDisplayStats; }
    void setDisplayStats(bool bDisplayStats) { m_bDisplayStats = bDisplayStats; }
    // The statistics labels: frames per second, seconds per frame, draw calls.
    GXLabelAtlas* getFPSLabel() { return m_pFPSLabel; }
    GXLabelAtlas* getSPFLabel() { return m_pSPFLabel; }
    GXLabelAtlas* getDrawsLabel() { return m_pDrawsLabel; }
    unsigned int getTotalFrames() { return m_uTotalFrames; }

    void drawScene();

    // A frame that skips the draw still runs the scheduler, the actions and
    // the scene switch on the clock, so a match without a screen plays as it
    // would on one, many times faster. Off by default.
    void setSkipDraw(bool bSkip) { m_bSkipDraw = bSkip; }
    bool isSkipDraw() const { return m_bSkipDraw; }
    // The frame under way, or the next one when none is, is drawn even while
    // drawing is skipped: the last frame of a run is wanted for its screenshot.
    void drawNextFrame() { m_bDrawWanted = true; }

    // Called after each frame is drawn and before the view presents it, with
    // the frame still in the bound framebuffer: a recorder reads it back here,
    // headless or in a window alike. An empty hook takes the old one out.
    using AfterDrawHook = std::function<void()>;
    void setAfterDrawHook(AfterDrawHook hook) { m_afterDrawHook = std::move(hook); }

    void setProjection(int kProjection);
    int getProjection() { return m_eProjection; }
    void setAlphaBlending(bool bOn);
    // Off by default; while on, each frame also clears the depth buffer.
    void setDepthTest(bool bOn);
    bool isDepthTest() const { return m_bDepthTest; }
    void setGLDefaultValues();
    void setViewport();

    GXSize getWinSize();
    GXSize getWinSizeInPixels();
    float getContentScaleFactor();
    GXPoint convertToGL(const GXPoint& obPoint);
    void getTransformMatrix(mtMat4* pTransform);

    // Where frame times are read; null restores the steady clock, on which
    // every timer, action and wait of the game runs: a wall clock set
    // forward or back would end them early or hold them. The clock is not
    // owned and must outlive its use by the director.
    void setClock(GXClock* pClock);
    GXClock* getClock() { return m_pClock; }

    void purgeDirector();

protected:
    friend class GXEGLViewProtocol;

    void setDefaultValues();
    // (Re)builds the three statistics labels for the current design size.
    void createStatsLabel();
    void setNextScene();
    bool isSceneStillWanted(GXScene* pScene);
    void cleanupDroppedScene(GXScene* pScene);
    void dropCoveredTransitions(GXTransitionScene* pTransition);
    void calculateDeltaTime();
    void showStats();
    float secondsSince(const GXTimeVal& earlier);

    GXScheduler* m_pScheduler;
    GXActionManager* m_pActionManager;
    GXTouchDispatcher* m_pTouchDispatcher;
    GXKeypadDispatcher* m_pKeypadDispatcher;
    GXAccelerometer* m_pAccelerometer;
    float m_fDeltaTime;
    GXEGLViewProtocol* m_pobOpenGLView;
    double m_dAnimationInterval;
    double m_dOldAnimationInterval;
    bool m_bDisplayStats;
    // Whether the statistics labels were made (or tried) for this GL view.
    bool m_bStatsLabelsMade = false;
    float m_fAccumDt;
    float m_fFrameRate;
    GXLabelAtlas* m_pFPSLabel;
    GXLabelAtlas* m_pSPFLabel;
    GXLabelAtlas* m_pDrawsLabel;
    bool m_bPaused;
    std::vector<GXObject*> m_unpausableTargets;
    unsigned int m_uTotalFrames;
    unsigned int m_uFrames;
    float m_fSecondsPerFrame;
    GXScene* m_pRunningScene;
    GXScene* m_pNextScene;
    bool m_bSendCleanupToScene;
    GXArray* m_pobScenesStack;
    GXTimeVal m_lastUpdate;
    int m_eProjection;
    GXSize m_obWinSizeInPoints;
    float m_fContentScaleFactor;
    GXClock* m_pClock;
    AfterDrawHook m_afterDrawHook;
    bool m_bSkipDraw = false;
    bool m_bDepthTest = false;
    bool m_bDrawWanted = false;
    // Room for the longest draw count an unsigned long can print.
    char m_pszFPS[24];
};

// The only concrete director: the display-link caller drives mainLoop once per tick.
class GXDisplayLinkDirector : public GXDirector {
public:
    GXDisplayLinkDirector() : m_bInvalid(false) {}

    void setAnimationInterval(double dValue) override;
    void stopAnimation() override;
    void startAnimation() override;
    void mainLoop() override;

    bool isAnimationStopped() { return m_bInvalid; }

private:
    bool m_bInvalid;
};

}  // namespace gx
