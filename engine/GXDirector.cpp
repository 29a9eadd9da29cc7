#include "engine/GXDirector.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "engine/GXConfiguration.h"
#include "engine/GXFPSImages.h"
#include "engine/GXScheduler.h"
#include "engine/actions/GXActionManager.h"
#include "engine/draw_nodes/GXDrawingPrimitives.h"
#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/gxmath/src/GL/matrix.h"
#include "engine/gxmath/src/mat4.h"
#include "engine/gxmath/src/vec3.h"
#include "engine/keypad_dispatcher/GXKeypadDispatcher.h"
#include "engine/label_nodes/GXLabelAtlas.h"
#include "engine/label_nodes/GXLabelBMFont.h"
#include "engine/layers_scenes_transitions_nodes/GXTransitionScene.h"
#include "engine/platform/GXAccelerometer.h"
#include "engine/platform/GXApplicationProtocol.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXEGLViewProtocol.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/platform/GXGL.h"
#include "engine/platform/GXImage.h"
#include "engine/platform/GXSteadyClock.h"
#include "engine/shaders/GXShaderCache.h"
#include "engine/shaders/gxGLStateCache.h"
#include "engine/sprite_nodes/GXAnimationCache.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "engine/textures/GXTexture2D.h"
#include "engine/textures/GXTextureCache.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"

namespace gx {

unsigned int g_uDrawCalls = 0;

namespace {

GXDisplayLinkDirector* s_SharedDirector = nullptr;
GXSteadyClock s_SteadyClock;

// Whole microseconds first, seconds last: a frame of the virtual clock then
// gives the same float wherever it falls, where adding the second and
// microsecond parts as floats rounded a frame that crossed a second apart
// from the others, and two runs that started at other times drifted apart.
float secondsBetween(const GXTimeVal& earlier, const GXTimeVal& later)
{
    const int64_t microseconds = (later.tv_sec - earlier.tv_sec) * 1000000 + (later.tv_usec - earlier.tv_usec);
    return static_cast<float>(static_cast<double>(microseconds) / 1000000.0);
}

}  // namespace

GXDirector* GXDirector::sharedDirector()
{
    if (!s_SharedDirector) {
        s_SharedDirector = new GXDisplayLinkDirector();
        s_SharedDirector->init();
    }
    return s_SharedDirector;
}

GXDirector::GXDirector()
    : m_pScheduler(nullptr),
      m_pActionManager(nullptr),
      m_pTouchDispatcher(nullptr),
      m_pKeypadDispatcher(nullptr),
      m_pAccelerometer(nullptr),
      m_fDeltaTime(0.0f),
      m_pobOpenGLView(nullptr),
      m_dAnimationInterval(0.0),
      m_dOldAnimationInterval(0.0),
      m_bDisplayStats(false),
      m_fAccumDt(0.0f),
      m_fFrameRate(0.0f),
      m_pFPSLabel(nullptr),
      m_pSPFLabel(nullptr),
      m_pDrawsLabel(nullptr),
      m_bPaused(false),
      m_uTotalFrames(0),
      m_uFrames(0),
      m_fSecondsPerFrame(0.0f),
      m_pRunningScene(nullptr),
      m_pNextScene(nullptr),
      m_bSendCleanupToScene(false),
      m_pobScenesStack(nullptr),
      m_lastUpdate{0, 0},
      m_eProjection(kGXDirectorProjection3D),
      m_fContentScaleFactor(1.0f),
      m_pClock(&s_SteadyClock),
      m_pszFPS()
{
}

bool GXDirector::init()
{
    setDefaultValues();

    m_pRunningScene = nullptr;
    m_pNextScene = nullptr;
    m_pobScenesStack = new GXArray();
    m_pobScenesStack->init();

    m_fAccumDt = 0.0f;
    m_fFrameRate = 0.0f;
    m_uTotalFrames = m_uFrames = 0;
    m_fSecondsPerFrame = 0.0f;
    m_lastUpdate = GXTimeVal{0, 0};
    m_bPaused = false;
    m_obWinSizeInPoints = GXSizeZero;
    m_pobOpenGLView = nullptr;
    m_fContentScaleFactor = 1.0f;

    m_pScheduler = new GXScheduler();
    m_pActionManager = new GXActionManager();
    // Actions step before every other update of the frame.
    m_pScheduler->scheduleUpdateForTarget(m_pActionManager, kGXPrioritySystem, false);
    m_pTouchDispatcher = new GXTouchDispatcher();
    m_pTouchDispatcher->init();
    m_pKeypadDispatcher = new GXKeypadDispatcher();
    m_pAccelerometer = new GXAccelerometer();

    GXAutoreleasePoolManager::sharedManager()->pushPool();
    return true;
}

GXDirector::~GXDirector()
{
    gxLogDetail("gx: deallocing GXDirector");
    GX_SAFE_RELEASE(m_pFPSLabel);
    GX_SAFE_RELEASE(m_pSPFLabel);
    GX_SAFE_RELEASE(m_pDrawsLabel);
    GX_SAFE_RELEASE(m_pRunningScene);
    GX_SAFE_RELEASE(m_pobScenesStack);
    GX_SAFE_RELEASE(m_pScheduler);
    GX_SAFE_RELEASE(m_pActionManager);
    GX_SAFE_RELEASE(m_pTouchDispatcher);
    GX_SAFE_RELEASE(m_pKeypadDispatcher);
    delete m_pAccelerometer;
    GXAutoreleasePoolManager::purgeSharedManager();
    if (s_SharedDirector == this) {
        s_SharedDirector = nullptr;
    }
}

void GXDirector::setDefaultValues()
{
    GXConfiguration* conf = GXConfiguration::sharedConfiguration();
    const double fps = conf->getNumber("gx.engine.fps", 60);
    m_dOldAnimationInterval = m_dAnimationInterval = 1.0 / fps;
    m_bDisplayStats = conf->getBool("gx.engine.display_fps", false);

    const char* projection = conf->getCString("gx.engine.gl.projection", "3d");
    if (std::strcmp(projection, "3d") == 0) {
        m_eProjection = kGXDirectorProjection3D;
    } else if (std::strcmp(projection, "2d") == 0) {
        m_eProjection = kGXDirectorProjection2D;
    } else if (std::strcmp(projection, "custom") == 0) {
        m_eProjection = kGXDirectorProjectionCustom;
    } else {
        GXAssert(false, "Invalid projection value");
    }

    const char* pixelFormat = conf->getCString("gx.engine.texture.pixel_format_for_png", "rgba8888");
    if (std::strcmp(pixelFormat, "rgba8888") == 0) {
        GXTexture2D::setDefaultAlphaPixelFormat(kGXTexture2DPixelFormat_RGBA8888);
    } else if (std::strcmp(pixelFormat, "rgba4444") == 0) {
        GXTexture2D::setDefaultAlphaPixelFormat(kGXTexture2DPixelFormat_RGBA4444);
    } else if (std::strcmp(pixelFormat, "rgba5551") == 0) {
        GXTexture2D::setDefaultAlphaPixelFormat(kGXTexture2DPixelFormat_RGB5A1);
    }
    GXTexture2D::setPVRImagesHavePremultipliedAlpha(
        conf->getBool("gx.engine.texture.pvrv2_has_alpha_premultiplied", false));
}

long GXDirector::getClassTypeInfo()
{
    static const long id = static_cast<long>(gxHashTypeName("N2gx10GXDirectorE"));
    return id;
}

GXScheduler* GXDirector::getScheduler()
{
    return m_pScheduler;
}

void GXDirector::setScheduler(GXScheduler* pScheduler)
{
    if (m_pScheduler != pScheduler) {
        GX_SAFE_RETAIN(pScheduler);
        GX_SAFE_RELEASE(m_pScheduler);
        m_pScheduler = pScheduler;
    }
}

GXTouchDispatcher* GXDirector::getTouchDispatcher()
{
    return m_pTouchDispatcher;
}

void GXDirector::setTouchDispatcher(GXTouchDispatcher* pTouchDispatcher)
{
    if (m_pTouchDispatcher != pTouchDispatcher) {
        GX_SAFE_RETAIN(pTouchDispatcher);
        GX_SAFE_RELEASE(m_pTouchDispatcher);
        m_pTouchDispatcher = pTouchDispatcher;
    }
}

GXKeypadDispatcher* GXDirector::getKeypadDispatcher()
{
    return m_pKeypadDispatcher;
}

void GXDirector::setKeypadDispatcher(GXKeypadDispatcher* pKeypadDispatcher)
{
    GX_SAFE_RETAIN(pKeypadDispatcher);
    GX_SAFE_RELEASE(m_pKeypadDispatcher);
    m_pKeypadDispatcher = pKeypadDispatcher;
}

GXAccelerometer* GXDirector::getAccelerometer()
{
    return m_pAccelerometer;
}

void GXDirector::setAccelerometer(GXAccelerometer* pAccelerometer)
{
    if (m_pAccelerometer != pAccelerometer) {
        delete m_pAccelerometer;
        m_pAccelerometer = pAccelerometer;
    }
}

GXActionManager* GXDirector::getActionManager()
{
    return m_pActionManager;
}

void GXDirector::setActionManager(GXActionManager* pActionManager)
{
    if (m_pActionManager != pActionManager) {
        GX_SAFE_RETAIN(pActionManager);
        GX_SAFE_RELEASE(m_pActionManager);
        m_pActionManager = pActionManager;
    }
}

float GXDirector::getDeltaTime()
{
    return m_fDeltaTime;
}

void GXDirector::setClock(GXClock* pClock)
{
    m_pClock = pClock ? pClock : &s_SteadyClock;
}

float GXDirector::secondsSince(const GXTimeVal& earlier)
{
    GXTimeVal now;
    m_pClock->getTimeOfDay(&now);
    return secondsBetween(earlier, now);
}

void GXDirector::calculateDeltaTime()
{
    GXTimeVal now;
    m_pClock->getTimeOfDay(&now);
    // A clock set backwards gives no step rather than a negative one.
    m_fDeltaTime = std::max(secondsBetween(m_lastUpdate, now), 0.0f);
    m_lastUpdate = now;
}

void GXDirector::setOpenGLView(GXEGLViewProtocol* pobOpenGLView)
{
    GXAssert(pobOpenGLView != nullptr, "opengl view should not be null");
    if (m_pobOpenGLView == pobOpenGLView) {
        return;
    }
    GXConfiguration* conf = GXConfiguration::sharedConfiguration();
    conf->gatherGPUInfo();
    conf->dumpInfo();

    m_pobOpenGLView = pobOpenGLView;
    m_obWinSizeInPoints = m_pobOpenGLView->getDesignResolutionSize();
    // Made when first shown: their texture and the program that draws them
    // are a start's work for labels most runs never show.
    m_bStatsLabelsMade = false;
    if (m_bDisplayStats) {
        createStatsLabel();
    }
    setGLDefaultValues();
    GX_CHECK_GL_ERROR_DEBUG();

    m_pobOpenGLView->setTouchDelegate(m_pTouchDispatcher);
    m_pTouchDispatcher->setDispatchEvents(true);
}

void GXDirector::runWithScene(GXScene* pScene)
{
    GXAssert(pScene != nullptr, "the scene should not be null");
    GXAssert(m_pRunningScene == nullptr, "m_pRunningScene should be null");
    pushScene(pScene);
    startAnimation();
}

void GXDirector::pushScene(GXScene* pScene)
{
    GXAssert(pScene != nullptr, "the scene should not null");
    m_bSendCleanupToScene = false;
    m_pobScenesStack->addObject(pScene);
    m_pNextScene = pScene;
}

void GXDirector::replaceScene(GXScene* pScene)
{
    GXAssert(m_pRunningScene != nullptr, "Use runWithScene: instead to start the director");
    GXAssert(pScene != nullptr, "the scene should not be null");
    const unsigned int index = m_pobScenesStack->count();
    m_bSendCleanupToScene = true;
    GXScene* dropped = m_pNextScene;
    GX_SAFE_RETAIN(dropped);
    m_pobScenesStack->replaceObjectAtIndex(index - 1, pScene);
    m_pNextScene = pScene;
    if (dropped) {
        cleanupDroppedScene(dropped);
        dropped->release();
    }
}

bool GXDirector::isSceneStillWanted(GXScene* pScene)
{
    auto* nextTransition = dynamic_cast<GXTransitionScene*>(m_pNextScene);
    return pScene == m_pNextScene || pScene == m_pRunningScene ||
           (nextTransition && nextTransition->getInScene() == pScene) || m_pobScenesStack->containsObject(pScene);
}

// A scene replaced before it became the running one never gets the stop and
// cleanup of a scene switch, yet the actions and schedules its nodes were
// given hold them through the action manager and the scheduler: it would
// never be freed. That is a scene replaced twice before a frame, or the
// incoming scene of a transition that is handing over to it; a dropped
// transition takes its incoming scene along.
void GXDirector::cleanupDroppedScene(GXScene* pScene)
{
    if (isSceneStillWanted(pScene)) {
        return;
    }
    if (pScene->isRunning()) {
        pScene->onTransitionOutStarted();
        pScene->onStopRunning();
    }
    pScene->cleanup();
    if (auto* transition = dynamic_cast<GXTransitionScene*>(pScene)) {
        if (GXScene* inScene = transition->getInScene()) {
            cleanupDroppedScene(inScene);
        }
    }
}

// A transition that began while another still ran took that one as its way
// out; the covered one never hands over, so the scene it had started (and
// the one it was leaving) must be stopped and let go here.
void GXDirector::dropCoveredTransitions(GXTransitionScene* pTransition)
{
    auto* covered = dynamic_cast<GXTransitionScene*>(pTransition->getOutScene());
    if (!covered) {
        return;
    }
    cleanupDroppedScene(covered);
    cleanupDroppedScene(covered->getOutScene());
    dropCoveredTransitions(covered);
}

void GXDirector::setNextScene()
{
    auto* runningTransition = dynamic_cast<GXTransitionScene*>(m_pRunningScene);
    // A transition starts the scene it hands over to itself.
    const bool handingOver = runningTransition && runningTransition->getInScene() == m_pNextScene;
    const bool newIsTransition = dynamic_cast<GXTransitionScene*>(m_pNextScene) != nullptr;

    if (!newIsTransition && m_pRunningScene) {
        m_pRunningScene->onTransitionOutStarted();
        m_pRunningScene->onStopRunning();
        if (m_bSendCleanupToScene) {
            m_pRunningScene->cleanup();
        }
        // Replaced before its end, a transition leaves both its scenes
        // started or holding their actions: they go with it.
        if (runningTransition && !handingOver) {
            cleanupDroppedScene(runningTransition->getInScene());
            cleanupDroppedScene(runningTransition->getOutScene());
        }
        if (runningTransition && handingOver) {
            dropCoveredTransitions(runningTransition);
        }
    }
    GXScene* previous = m_pRunningScene;
    m_pRunningScene = m_pNextScene;
    m_pRunningScene->retain();
    m_pNextScene = nullptr;
    GX_SAFE_RELEASE(previous);

    if (!handingOver && m_pRunningScene) {
        m_pRunningScene->onStartRunning();
        m_pRunningScene->onTransitionInFinished();
    }
}

void GXDirector::pause()
{
    if (m_bPaused) {
        return;
    }
    m_dOldAnimationInterval = m_dAnimationInterval;
    // Four frames a second are enough while nothing moves.
    setAnimationInterval(1 / 4.0);
    m_bPaused = true;
}

void GXDirector::resume()
{
    if (!m_bPaused) {
        return;
    }
    setAnimationInterval(m_dOldAnimationInterval);
    m_pClock->getTimeOfDay(&m_lastUpdate);
    m_bPaused = false;
    m_fDeltaTime = 0.0f;
}

void GXDirector::addUnpausableTarget(GXObject* pTarget)
{
    if (std::find(m_unpausableTargets.begin(), m_unpausableTargets.end(), pTarget) == m_unpausableTargets.end()) {
        m_unpausableTargets.push_back(pTarget);
    }
}

void GXDirector::removeUnpausableTarget(GXObject* pTarget)
{
    m_unpausableTargets.erase(std::remove(m_unpausableTargets.begin(), m_unpausableTargets.end(), pTarget),
                              m_unpausableTargets.end());
}

void GXDirector::updateUnpausableTargets(float dt)
{
    // An update may take its own target or others out: each runs only while
    // it is still in the list.
    const std::vector<GXObject*> targets = m_unpausableTargets;
    for (GXObject* pTarget : targets) {
        if (std::find(m_unpausableTargets.begin(), m_unpausableTargets.end(), pTarget) != m_unpausableTargets.end()) {
            pTarget->update(dt);
        }
    }
}

void GXDirector::drawScene()
{
    calculateDeltaTime();
    updateUnpausableTargets(m_fDeltaTime);
    if (!m_bPaused) {
        m_pScheduler->update(m_fDeltaTime);
    }
    // Read after the scheduler: an update may ask for this very frame.
    const bool draw = !m_bSkipDraw || m_bDrawWanted;
    m_bDrawWanted = false;
    if (draw) {
        // A 2D scene never reads the depth buffer: clearing it would cost the
        // rasteriser a pass over the whole surface (a read and a write where
        // the stencil shares its words) every frame for nothing.
        glClear(m_bDepthTest ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT);
    }

    // After the scheduler, so that a scene replaced from an update or an
    // action is drawn in this very frame.
    if (m_pNextScene) {
        setNextScene();
    }

    if (draw) {
        mtGLPushMatrix();
        if (m_pRunningScene) {
            m_pRunningScene->drawSubtree();
        }
        if (m_bDisplayStats) {
            showStats();
        }
        mtGLPopMatrix();
    }

    m_uTotalFrames++;
    if (draw && m_pobOpenGLView) {
        if (m_afterDrawHook) {
            // A copy, since the hook may take itself out while it runs.
            const AfterDrawHook hook = m_afterDrawHook;
            hook();
        }
        m_pobOpenGLView->swapBuffers();
    }
    if (m_bDisplayStats) {
        m_fSecondsPerFrame = secondsSince(m_lastUpdate);
    }
}

void GXDirector::createStatsLabel()
{
    m_bStatsLabelsMade = true;
    if (m_pFPSLabel && m_pSPFLabel) {
        GX_SAFE_RELEASE_NULL(m_pFPSLabel);
        GX_SAFE_RELEASE_NULL(m_pSPFLabel);
        GX_SAFE_RELEASE_NULL(m_pDrawsLabel);
        GXTextureCache::sharedTextureCache()->removeTextureForKey("gx_fps_images");
        GXFileUtils::sharedFileUtils()->purgeCachedEntries();
    }

    // The statistics need few colours; the caller's default comes back after.
    const GXTexture2DPixelFormat currentFormat = GXTexture2D::defaultAlphaPixelFormat();
    GXTexture2D::setDefaultAlphaPixelFormat(kGXTexture2DPixelFormat_RGBA4444);

    auto* image = new GXImage();
    if (!image->initWithImageData(gxFPSImageData(), static_cast<long>(gxFPSImageLength()), GXImage::kFmtRawData,
                                  kGXFPSImageWidth, kGXFPSImageHeight, 8)) {
        gxLog("%s", "Fails: init fps_images");
        image->release();
        GXTexture2D::setDefaultAlphaPixelFormat(currentFormat);
        return;
    }
    GXTexture2D* texture = GXTextureCache::sharedTextureCache()->addUIImage(image, "gx_fps_images");
    image->release();

    const float factor = m_obWinSizeInPoints.height / 320.0f;
    GXLabelAtlas** labels[] = {&m_pFPSLabel, &m_pSPFLabel, &m_pDrawsLabel};
    const char* texts[] = {"00.0", "0.000", "000"};
    bool made = texture != nullptr;
    for (int i = 0; i < 3 && made; ++i) {
        auto* label = new GXLabelAtlas();
        label->setIgnoreContentScaleFactor(true);
        made = label->initWithString(texts[i], texture, 12, 32, '.');
        label->setScale(factor);
        *labels[i] = label;
    }
    GXTexture2D::setDefaultAlphaPixelFormat(currentFormat);
    // Half a set of labels is no statistics display.
    if (!made) {
        gxLog("%s", "Fails: init fps_images");
        GX_SAFE_RELEASE_NULL(m_pFPSLabel);
        GX_SAFE_RELEASE_NULL(m_pSPFLabel);
        GX_SAFE_RELEASE_NULL(m_pDrawsLabel);
        return;
    }

    const GXPoint origin = m_pobOpenGLView ? m_pobOpenGLView->getVisibleOrigin() : GXPointZero;
    m_pDrawsLabel->setPosition(GXPoint(0, 34 * factor) + origin);
    m_pSPFLabel->setPosition(GXPoint(0, 17 * factor) + origin);
    m_pFPSLabel->setPosition(origin);
}

void GXDirector::showStats()
{
    if (!m_bStatsLabelsMade) {
        createStatsLabel();
    }
    m_uFrames++;
    m_fAccumDt += m_fDeltaTime;

    if (m_pFPSLabel && m_pSPFLabel && m_pDrawsLabel) {
        // Rewritten twice a second at most, so that the figures can be read.
        if (m_fAccumDt > 0.5f) {
            std::snprintf(m_pszFPS, sizeof m_pszFPS, "%.3f", m_fSecondsPerFrame);
            m_pSPFLabel->setString(m_pszFPS);

            m_fFrameRate = m_uFrames / m_fAccumDt;
            m_uFrames = 0;
            m_fAccumDt = 0.0f;
            std::snprintf(m_pszFPS, sizeof m_pszFPS, "%.1f", m_fFrameRate);
            m_pFPSLabel->setString(m_pszFPS);

            std::snprintf(m_pszFPS, sizeof m_pszFPS, "%4lu", static_cast<unsigned long>(g_uDrawCalls));
            m_pDrawsLabel->setString(m_pszFPS);
        }
        m_pDrawsLabel->drawSubtree();
        m_pFPSLabel->drawSubtree();
        m_pSPFLabel->drawSubtree();
    }
    // The labels' own draw calls are not counted.
    g_uDrawCalls = 0;
}

void GXDirector::setProjection(int kProjection)
{
    const GXSize size = m_obWinSizeInPoints;
    setViewport();

    switch (kProjection) {
    case kGXDirectorProjection2D: {
        mtGLMatrixMode(GL_PROJECTION);
        mtGLLoadIdentity();
        mtMat4 orthoMatrix;
        mtMat4OrthographicProjection(&orthoMatrix, 0, size.width, 0, size.height, -1024, 1024);
        mtGLMultMatrix(&orthoMatrix);
        mtGLMatrixMode(GL_MODELVIEW);
        mtGLLoadIdentity();
        break;
    }
    case kGXDirectorProjection3D: {
        const float zeye = size.height / 1.1566f;
        mtGLMatrixMode(GL_PROJECTION);
        mtGLLoadIdentity();
        mtMat4 perspective;
        mtMat4PerspectiveProjection(&perspective, 60, size.width / size.height, 0.1f, zeye * 2);
        mtGLMultMatrix(&perspective);

        mtGLMatrixMode(GL_MODELVIEW);
        mtGLLoadIdentity();
        mtVec3 eye, center, up;
        mtVec3Fill(&eye, size.width / 2, size.height / 2, zeye);
        mtVec3Fill(&center, size.width / 2, size.height / 2, 0.0f);
        mtVec3Fill(&up, 0.0f, 1.0f, 0.0f);
        mtMat4 lookAt;
        mtMat4LookAt(&lookAt, &eye, &center, &up);
        mtGLMultMatrix(&lookAt);
        break;
    }
    case kGXDirectorProjectionCustom:
        break;
    default:
        gxLog("gx: Director: unrecognized projection");
        break;
    }
    m_eProjection = kProjection;
}

void GXDirector::setAlphaBlending(bool bOn)
{
    if (bOn) {
        gxGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        gxGLBlendFunc(GL_ONE, GL_ZERO);
    }
    GX_CHECK_GL_ERROR_DEBUG();
}

void GXDirector::setDepthTest(bool bOn)
{
    m_bDepthTest = bOn;
    if (bOn) {
        glClearDepthf(1.0f);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    GX_CHECK_GL_ERROR_DEBUG();
}

void GXDirector::setGLDefaultValues()
{
    GXAssert(m_pobOpenGLView != nullptr, "opengl view should not be null");
    setAlphaBlending(true);
    setDepthTest(false);
    setProjection(m_eProjection);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

void GXDirector::setViewport()
{
    if (m_pobOpenGLView) {
        m_pobOpenGLView->setViewPortInPoints(0, 0, m_obWinSizeInPoints.width, m_obWinSizeInPoints.height);
    }
}

GXSize GXDirector::getWinSize()
{
    return m_obWinSizeInPoints;
}

GXSize GXDirector::getWinSizeInPixels()
{
    return GXSize(m_obWinSizeInPoints.width * m_fContentScaleFactor,
                  m_obWinSizeInPoints.height * m_fContentScaleFactor);
}

float GXDirector::getContentScaleFactor()
{
    return m_fContentScaleFactor;
}

void GXDirector::getTransformMatrix(mtMat4* pTransform)
{
    mtMat4 projection;
    mtMat4 modelView;
    mtGLGetMatrix(GL_PROJECTION, &projection);
    mtGLGetMatrix(GL_MODELVIEW, &modelView);
    mtMat4Multiply(pTransform, &projection, &modelView);
}

GXPoint GXDirector::convertToGL(const GXPoint& obPoint)
{
    mtMat4 transform;
    getTransformMatrix(&transform);
    mtMat4 inverse;
    mtMat4Inverse(&inverse, &transform);

    const float zClip = transform.mat[14] / transform.mat[15];
    const GXSize glSize = m_pobOpenGLView->getDesignResolutionSize();
    mtVec3 clipCoord;
    mtVec3Fill(&clipCoord, 2.0f * obPoint.x / glSize.width - 1.0f, 1.0f - 2.0f * obPoint.y / glSize.height, zClip);
    mtVec3 glCoord;
    mtVec3TransformCoord(&glCoord, &clipCoord, &inverse);
    return GXPoint(glCoord.x, glCoord.y);
}

// What outlives a scene is process-wide, and this is where it ends; whoever
// adds such state frees it here or says why not:
// - freed here: the scheduler's timers, the touch delegates, the scene and
//   its stack, whatever the autorelease pool holds (before the caches), the statistics labels, the bitmap-font
//   configurations, the drawing primitives' program, the animation, sprite-frame, texture and shader caches, the file
//   utilities, the configuration, the GL state cache and the GL view;
// - kept: the touch slots (GXEGLViewProtocol.cpp: fingers still down stay
//   known), the GL extension entry points (the driver's, valid while it is
//   loaded), the random source and its seed, the texture class's default
//   pixel format and PVR alpha flag, the script engine manager, the log sink,
//   the autorelease pools and the draw-call counter g_uDrawCalls.
void GXDirector::purgeDirector()
{
    m_pScheduler->unscheduleAll();
    m_pTouchDispatcher->removeAllDelegates();

    GXScene* running = m_pRunningScene;
    GXScene* next = m_pNextScene;
    GX_SAFE_RETAIN(next);
    m_pRunningScene = nullptr;
    m_pNextScene = nullptr;
    m_pobScenesStack->removeAllObjects();
    if (running) {
        running->onTransitionOutStarted();
        running->onStopRunning();
        running->cleanup();
        // Ended mid-transition, the incoming scene was started by the
        // transition and nothing else stops it: left running, its layers
        // would stay with the dispatchers and outlive them.
        if (auto* transition = dynamic_cast<GXTransitionScene*>(running)) {
            cleanupDroppedScene(transition->getInScene());
            cleanupDroppedScene(transition->getOutScene());
        }
        running->release();
    }
    // A scene asked for after the last frame (a game that goes home as it
    // closes) never ran, yet what its nodes were given to run holds them.
    if (next) {
        cleanupDroppedScene(next);
        next->release();
    }
    // The scenes are let go of, but what took them on this frame (a
    // transition to the next screen, made after the last frame) still waits
    // in the autorelease pool: they go now, while the caches their nodes give
    // their textures, frames and animations back to still exist, and not
    // when the director's own release empties the pool after the caches.
    GXAutoreleasePoolManager::sharedManager()->clearAllPools();

    stopAnimation();

    GX_SAFE_RELEASE_NULL(m_pFPSLabel);
    GX_SAFE_RELEASE_NULL(m_pSPFLabel);
    GX_SAFE_RELEASE_NULL(m_pDrawsLabel);
    m_bStatsLabelsMade = false;
    GXLabelBMFont::purgeCachedData();
    gxDrawFree();
    GXAnimationCache::purgeSharedAnimationCache();
    GXSpriteFrameCache::purgeSharedSpriteFrameCache();
    GXTextureCache::purgeSharedTextureCache();
    GXShaderCache::purgeSharedShaderCache();
    GXFileUtils::purgeFileUtils();
    GXConfiguration::purgeConfiguration();
    gxGLInvalidateStateCache();
    GX_CHECK_GL_ERROR_DEBUG();

    if (m_pobOpenGLView) {
        // The dispatcher goes with the director; the view must not call it afterwards.
        m_pobOpenGLView->setTouchDelegate(nullptr);
        m_pobOpenGLView->end();
    }
    m_pobOpenGLView = nullptr;
    release();
}

void GXDisplayLinkDirector::startAnimation()
{
    m_pClock->getTimeOfDay(&m_lastUpdate);
    m_bInvalid = false;
    // The application (re)starts the display link at the interval. A director
    // without one (a test, a tool) is ticked by hand.
    if (GXApplicationProtocol* application = gxSharedApplication()) {
        application->setAnimationInterval(m_dAnimationInterval);
    }
}

void GXDisplayLinkDirector::stopAnimation()
{
    m_bInvalid = true;
}

void GXDisplayLinkDirector::setAnimationInterval(double dValue)
{
    m_dAnimationInterval = dValue;
    if (!m_bInvalid) {
        stopAnimation();
        startAnimation();
    }
}

void GXDisplayLinkDirector::mainLoop()
{
    if (!m_bInvalid) {
        drawScene();
        GXAutoreleasePoolManager::sharedManager()->popPool();
    }
}

}  // namespace gx
