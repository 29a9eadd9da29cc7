#include "tour/scenes/TourSoundScene.h"

#include <vector>

#include "audio/AUAudioEngine.h"
#include "audio/AUAudioManager.h"
#include "audio/AUSoundEngine.h"
#include "engine/GXDirector.h"
#include "engine/foundation/gxCreate.h"
#include "engine/layers_scenes_transitions_nodes/GXLayer.h"
#include "engine/layers_scenes_transitions_nodes/GXLayerColor.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/touch_dispatcher/GXTouch.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"
#include "tour/TourPanel.h"

namespace tour {

using namespace gx;

namespace {

constexpr gxColor3B kBackground = {20, 30, 50};
constexpr gxColor3B kField = {35, 50, 80};
constexpr gxColor3B kMarkIdle = {60, 70, 90};
constexpr gxColor3B kMarkPlaying = {255, 210, 60};
constexpr gxColor3B kPauseOn = {90, 200, 120};
constexpr gxColor3B kMuteOn = {90, 150, 230};
constexpr gxColor3B kButtonOff = {100, 100, 110};

// The field that plays effects, the two buttons beside it and the marks
// below; a tap above them all leads on to the next scene.
const GXRect kFieldRect(40, 60, 720, 400);
const GXRect kPauseRect(800, 300, 120, 120);
const GXRect kMuteRect(800, 120, 120, 120);
constexpr float kMarksY = 16;

// Ahead of the tour's next-scene layer, so that a tap on the field or a
// button does not also leave the scene.
constexpr int kSoundLayerPriority = -2;

std::string bundlePath(const char* name)
{
    return GXFileUtils::sharedFileUtils()->fullPathForFilename(name);
}

GXLayerColor* panel(GXNode* parent, const gxColor3B& color, const GXRect& rect)
{
    GXLayerColor* p = tourPanel(color, rect.size);
    p->setPosition(rect.origin);
    parent->addChild(p);
    return p;
}

// The scene's only layer: it plays, draws the marks and takes the taps.
class TourSoundLayer : public GXLayer {
public:
    static TourSoundLayer* create()
    {
        return gxCreate<TourSoundLayer>([](TourSoundLayer* layer) { return layer->init(); });
    }

    bool init() override;
    void onStartRunning() override;
    void onStopRunning() override;
    void update(float dt) override;

    void registerWithTouchDispatcher() override;
    bool gxTouchBegan(GXTouch* pTouch, GXEvent* pEvent) override;
    void gxTouchEnded(GXTouch* pTouch, GXEvent* pEvent) override;

private:
    std::vector<GXLayerColor*> m_marks;
    GXLayerColor* m_pPauseButton = nullptr;
    GXLayerColor* m_pMuteButton = nullptr;
    bool m_bMusicPaused = false;
};

}  // namespace

GXScene* TourSoundScene::createScene()
{
    return gxCreate<TourSoundScene>([](TourSoundScene* scene) { return scene->init(); });
}

bool TourSoundScene::init()
{
    if (!GXScene::init()) {
        return false;
    }
    TourSoundLayer* layer = TourSoundLayer::create();
    if (!layer) {
        return false;
    }
    addChild(layer);
    return true;
}

bool TourSoundLayer::init()
{
    if (!GXLayer::init()) {
        return false;
    }
    panel(this, kBackground, GXRect(0, 0, 960, 640));
    panel(this, kField, kFieldRect);
    for (int i = 0; i < gxaudio::kCDSourceLimit; ++i) {
        m_marks.push_back(panel(this, kMarkIdle, GXRect(40 + i * 28.0f, kMarksY, 22, 22)));
    }
    m_pPauseButton = panel(this, kButtonOff, kPauseRect);
    m_pMuteButton = panel(this, kButtonOff, kMuteRect);
    setTouchEnabled(true);
    return true;
}

void TourSoundLayer::onStartRunning()
{
    GXLayer::onStartRunning();
    gxaudio::AUAudioEngine::sharedEngine()->playBackgroundMusic(bundlePath("music/tour.mp3"), true);
    scheduleUpdate();
}

void TourSoundLayer::onStopRunning()
{
    unscheduleUpdate();
    gxaudio::AUAudioEngine* audio = gxaudio::AUAudioEngine::sharedEngine();
    audio->stopBackgroundMusic();
    audio->setMute(false);
    GXLayer::onStopRunning();
}

void TourSoundLayer::update(float)
{
    gxaudio::AUSoundEngine* engine = gxaudio::AUAudioManager::sharedManager()->soundEngine();
    for (size_t i = 0; i < m_marks.size(); ++i) {
        m_marks[i]->setColor(engine->isSourcePlaying(static_cast<int>(i)) ? kMarkPlaying : kMarkIdle);
    }
}

void TourSoundLayer::registerWithTouchDispatcher()
{
    GXDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kSoundLayerPriority, true);
}

bool TourSoundLayer::gxTouchBegan(GXTouch* pTouch, GXEvent*)
{
    GXPoint at = pTouch->getLocation();
    return kFieldRect.containsPoint(at) || kPauseRect.containsPoint(at) || kMuteRect.containsPoint(at);
}

void TourSoundLayer::gxTouchEnded(GXTouch* pTouch, GXEvent*)
{
    GXPoint at = pTouch->getLocation();
    gxaudio::AUAudioEngine* audio = gxaudio::AUAudioEngine::sharedEngine();
    if (kFieldRect.containsPoint(at)) {
        // Left edge of the field -1, right edge +1.
        float halfWidth = kFieldRect.size.width / 2;
        float pan = (at.x - kFieldRect.origin.x - halfWidth) / halfWidth;
        audio->playEffect(bundlePath("sounds/tap.mp3"), false, 1.0f, pan, 1.0f);
    } else if (kPauseRect.containsPoint(at)) {
        m_bMusicPaused = !m_bMusicPaused;
        if (m_bMusicPaused) {
            audio->pauseBackgroundMusic();
        } else {
            audio->resumeBackgroundMusic();
        }
        m_pPauseButton->setColor(m_bMusicPaused ? kPauseOn : kButtonOff);
    } else if (kMuteRect.containsPoint(at)) {
        audio->setMute(!audio->mute());
        m_pMuteButton->setColor(audio->mute() ? kMuteOn : kButtonOff);
    }
}

}  // namespace tour
