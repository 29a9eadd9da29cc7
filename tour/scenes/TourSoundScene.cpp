/*
 * One layer loops the tour tune while the scene runs and, every frame, colours one mark per effect
 * source by whether that source is playing. Touches that begin in the field or on either button
 * are claimed and swallowed. On release, the field plays a tap effect panned by where the finger
 * lifted, and the two buttons toggle music pause and global mute, each swapping its picture to
 * match. Touches anywhere else are not claimed and pass on to other delegates. Leaving the scene
 * stops the polling and the music and clears mute.
 */
#include "tour/scenes/TourSoundScene.h"

#include <vector>

#include "audio/AUAudioEngine.h"
#include "audio/AUAudioManager.h"
#include "audio/AUSoundEngine.h"
#include "engine/GXDirector.h"
#include "engine/foundation/gxCreate.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/layers_scenes_transitions_nodes/GXLayer.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/touch_dispatcher/GXTouch.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"
#include "tour/TourNextLayer.h"
#include "tour/TourPanel.h"
#include "tour/TourPicture.h"

namespace tour {

using namespace gx;

namespace {

// Backdrop colour behind everything else.
constexpr gxColor3B kBackground = {20, 30, 50};
// Tint of a mark whose source is silent.
constexpr gxColor3B kMarkIdle = {90, 100, 130};
// Tint of a mark whose source is playing.
constexpr gxColor3B kMarkPlaying = {255, 210, 60};
// Point size of the captions under the buttons.
constexpr float kLabelSize = 22;
// The candy drawn small enough for a light: 24 by 16 points.
constexpr float kMarkScale = 0.2f;

// The field that plays effects, the two buttons beside it and the lights of
// the sources below; a tap above them all leads on to the next scene.
const GXRect kFieldRect(40, 80, 720, 400);
// Both buttons sit right of the field, which ends at x 760, with pause above mute. A touch above
// the field's top at y 480 falls in none of the three rects, so this layer leaves it unclaimed.
const GXRect kPauseRect(798, 320, 124, 132);
const GXRect kMuteRect(798, 130, 124, 132);
// Baseline of the mark row, below the field's bottom edge at y 80.
constexpr float kMarksY = 24;
// The game's round music and sound buttons, lit and greyed.
constexpr const char* kMusicOn = "option_bgm_bn.png";
// Greyed faces swapped in by tourShowFace when music is paused or sound is muted.
constexpr const char* kMusicOff = "option_bgm_bs.png";
constexpr const char* kSoundOn = "option_efs_bn.png";
constexpr const char* kSoundOff = "option_efs_bs.png";

// Every audio call here is given a full path resolved through the file utilities.
std::string bundlePath(const char* name)
{
    return GXFileUtils::sharedFileUtils()->fullPathForFilename(name);
}

// A picture with its lower-left corner at the rectangle's.
GXSprite* picture(GXNode* parent, const char* file, const GXRect& rect)
{
    // tourPicture can return null, which is passed back so init can fail.
    GXSprite* sprite = tourPicture(file);
    if (sprite) {
        sprite->setPosition(rect.origin);
        parent->addChild(sprite);
    }
    return sprite;
}

// Words centred under a button.
void caption(GXNode* parent, const char* words, const GXRect& below)
{
    GXLabelTTF* label = GXLabelTTF::create(words, "brimvale.ttf", kLabelSize);
    // Centred on the rect's horizontal middle and 12 points below its bottom edge, e.g. the pause
    // caption lands at (860, 308).
    label->setPosition(GXPoint((below.getMinX() + below.getMaxX()) / 2, below.getMinY() - 12));
    parent->addChild(label);
}

// The scene's only layer: it plays, draws the marks and takes the taps.
class TourSoundLayer : public GXLayer {
public:
    static TourSoundLayer* create()
    {
        // gxCreate runs init through the lambda, so a failed init yields no layer.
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
    // Entry i shows effect source i; update relies on this index match.
    std::vector<GXSprite*> m_marks;
    GXSprite* m_pPauseButton = nullptr;
    GXSprite* m_pMuteButton = nullptr;
    // Kept here rather than asked of the engine, and false at start to match the music just
    // started.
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
    // A failed layer fails the scene's init too.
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
    // Added first, so it is drawn behind all later children.
    addChild(tourPanel(kBackground, GXSize(960, 640)));
    GXSprite* field = picture(this, "tour/sound_field.png", kFieldRect);
    m_pPauseButton = picture(this, kMusicOn, kPauseRect);
    m_pMuteButton = picture(this, kSoundOn, kMuteRect);
    // Checked once all three are built; any missing picture fails init.
    if (!field || !m_pPauseButton || !m_pMuteButton) {
        return false;
    }
    GXLabelTTF* hint = GXLabelTTF::create("Tap left, middle or right", "brimvale.ttf", 30);
    // Centred in the field, at (400, 280).
    hint->setPosition(
        GXPoint((kFieldRect.getMinX() + kFieldRect.getMaxX()) / 2, (kFieldRect.getMinY() + kFieldRect.getMaxY()) / 2));
    addChild(hint);
    caption(this, "Pause music", kPauseRect);
    caption(this, "Mute all", kMuteRect);
    // One mark per effect source, 28 points apart from x 52, so mark 0 is at 52 and mark 10 at
    // 332.
    for (int i = 0; i < gxaudio::kCDSourceLimit; ++i) {
        GXSprite* mark = GXSprite::create("tour/candy.png");
        if (!mark) {
            return false;
        }
        mark->setScale(kMarkScale);
        mark->setPosition(GXPoint(52 + i * 28.0f, kMarksY));
        mark->setColor(kMarkIdle);
        addChild(mark);
        m_marks.push_back(mark);
    }
    // Touches reach this layer through the targeted registration below.
    setTouchEnabled(true);
    return true;
}

void TourSoundLayer::onStartRunning()
{
    GXLayer::onStartRunning();
    // Started here rather than in init, so the tune restarts each time the scene runs; true keeps
    // it looping.
    gxaudio::AUAudioEngine::sharedEngine()->playBackgroundMusic(bundlePath("music/tour.mp3"), true);
    // update then runs every frame until onStopRunning unschedules it.
    scheduleUpdate();
}

void TourSoundLayer::onStopRunning()
{
    unscheduleUpdate();
    gxaudio::AUAudioEngine* audio = gxaudio::AUAudioEngine::sharedEngine();
    audio->stopBackgroundMusic();
    // Mute applies to the whole engine, so clearing it keeps a mute from carrying into later
    // scenes.
    audio->setMute(false);
    GXLayer::onStopRunning();
}

void TourSoundLayer::update(float)
{
    // Looked up each frame; the marks follow source indices 0 up to their count.
    gxaudio::AUSoundEngine* engine = gxaudio::AUAudioManager::sharedManager()->soundEngine();
    for (size_t i = 0; i < m_marks.size(); ++i) {
        m_marks[i]->setColor(engine->isSourcePlaying(static_cast<int>(i)) ? kMarkPlaying : kMarkIdle);
    }
}

void TourSoundLayer::registerWithTouchDispatcher()
{
    // Swallowing is on, so a touch claimed here goes to no other targeted delegate.
    GXDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTourControlTouchPriority, true);
}

bool TourSoundLayer::gxTouchBegan(GXTouch* pTouch, GXEvent*)
{
    GXPoint at = pTouch->getLocation();
    // Only a claimed touch gets gxTouchEnded; false leaves taps elsewhere to other handlers.
    return kFieldRect.containsPoint(at) || kPauseRect.containsPoint(at) || kMuteRect.containsPoint(at);
}

void TourSoundLayer::gxTouchEnded(GXTouch* pTouch, GXEvent*)
{
    GXPoint at = pTouch->getLocation();
    gxaudio::AUAudioEngine* audio = gxaudio::AUAudioEngine::sharedEngine();
    // The lift point is tested, so a touch that started on a button and ended outside all rects
    // does nothing.
    if (kFieldRect.containsPoint(at)) {
        // Left edge of the field -1, right edge +1.
        float halfWidth = kFieldRect.size.width / 2;
        // Worked example: x 40 gives -1, x 400 gives 0, x 580 gives (580 - 40 - 360) / 360 = 0.5,
        // and x 760 gives +1.
        float pan = (at.x - kFieldRect.origin.x - halfWidth) / halfWidth;
        // Not looping, with the pan worked out above.
        audio->playEffect(bundlePath("sounds/tap.mp3"), false, 1.0f, pan, 1.0f);
    } else if (kPauseRect.containsPoint(at)) {
        // Flipped first so both the audio call and the face follow the new state.
        m_bMusicPaused = !m_bMusicPaused;
        if (m_bMusicPaused) {
            audio->pauseBackgroundMusic();
        } else {
            audio->resumeBackgroundMusic();
        }
        tourShowFace(m_pPauseButton, m_bMusicPaused ? kMusicOff : kMusicOn);
    } else if (kMuteRect.containsPoint(at)) {
        // The state is read back after the toggle so the face matches what the engine now holds.
        audio->setMute(!audio->mute());
        tourShowFace(m_pMuteButton, audio->mute() ? kSoundOff : kSoundOn);
    }
}

}  // namespace tour
