/*
 * Shows the character art in one touch-driven layer, with sound. init places the pictures and
 * records each tappable one in m_buttons. It loads the knight armature and starts its first
 * movement; update then moves the knight to the next movement in kMovements every two seconds.
 * gxTouchBegan finds the touched button and keeps it in m_pPressed, showing its pressed face and
 * playing its sound. gxTouchEnded handles the music toggle and puts the face back. A tap on the
 * knight plays the spike. Any other touch is left unclaimed.
 */
#include "tour/scenes/TourGameArtScene.h"

#include <iterator>
#include <string>
#include <vector>

#include "audio/AUAudioEngine.h"
#include "engine/GXDirector.h"
#include "engine/actions/GXJumpActions.h"
#include "engine/actions/GXRepeat.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/actions/GXSequence.h"
#include "engine/foundation/gxCreate.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/layers_scenes_transitions_nodes/GXLayer.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "engine/touch_dispatcher/GXTouch.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"
#include "extensions/studio/Armature/GXArmature.h"
#include "extensions/studio/Armature/utils/GXArmatureDataManager.h"
#include "tour/TourNextLayer.h"
#include "tour/TourPanel.h"
#include "tour/TourPicture.h"

namespace tour {

using namespace gx;
using namespace gx::extension;

namespace {

// The court's top edge in stage 1, counted from the bottom of the screen.
constexpr float kGround = 170;
// Each playMovement call resets the clock, so a spike tap gets its own full two seconds.
constexpr float kMovementSeconds = 2.0f;
constexpr gxColor3B kStrip = {45, 35, 70};
// One movement a line; a tap on the knight plays the spike.
const char* const kMovements[] = {
    "0Idle", "0Run", "0Jump", "0Spike", "0Win", "0PowerSpike", "0Slide", "0Stune", "0Down", "0Lose",
};
// Index of "0Spike" in kMovements. Shown names skip the first character (kMovements[i] + 1), so
// the label reads "Spike".
constexpr int kSpike = 3;
const char* const kMusic = "CM_PlayFull.mp3";

// The audio engine is given the full path that the file utilities resolve, not the bare name.
std::string bundlePath(const std::string& name)
{
    return GXFileUtils::sharedFileUtils()->fullPathForFilename(name.c_str());
}

// A picture that plays a sound when tapped, showing its pressed face (when it
// has one) while the finger is down.
struct ArtButton {
    // A button keeps its normal face so it can be restored on release. An empty pressedFace means
    // there is no pressed look, and an empty sound means the button is silent.
    GXSprite* sprite;
    std::string face;
    std::string pressedFace;
    std::string sound;
};

class TourGameArtLayer : public GXLayer {
public:
    static TourGameArtLayer* create()
    {
        return gxCreate<TourGameArtLayer>([](TourGameArtLayer* layer) { return layer->init(); });
    }

    bool init() override;
    void onStartRunning() override;
    void onStopRunning() override;
    void update(float dt) override;

    void registerWithTouchDispatcher() override;
    bool gxTouchBegan(GXTouch* pTouch, GXEvent* pEvent) override;
    void gxTouchEnded(GXTouch* pTouch, GXEvent* pEvent) override;

private:
    // Returns null when the picture cannot be made, and then adds nothing; callers check before
    // using the result.
    GXSprite* picture(const std::string& file, float x, float y, float scale = 1.0f);
    void button(const std::string& face, const std::string& pressedFace, const std::string& sound, float x, float y,
                float scale);
    void playMovement(int index);

    GXArmature* m_pKnight = nullptr;
    GXLabelTTF* m_pMovementName = nullptr;
    GXSprite* m_pMusicButton = nullptr;
    // m_pPressed points into this vector, so no button may be added after init: a push_back that
    // reallocates would leave it dangling.
    std::vector<ArtButton> m_buttons;
    // Set from touch began to touch ended, and null when no button is held.
    ArtButton* m_pPressed = nullptr;
    int m_nMovement = 0;
    float m_fMovementTime = 0;
    // True while the match loop is playing; onStopRunning stops the music only in that case.
    bool m_bMusic = false;
};

GXSprite* TourGameArtLayer::picture(const std::string& file, float x, float y, float scale)
{
    GXSprite* sprite = GXSprite::create(file.c_str());
    if (sprite) {
        sprite->setPosition(GXPoint(x, y));
        sprite->setScale(scale);
        addChild(sprite);
    }
    return sprite;
}

// If the face picture is missing, no button is recorded, so nothing there responds to touches.
void TourGameArtLayer::button(const std::string& face, const std::string& pressedFace, const std::string& sound,
                              float x, float y, float scale)
{
    if (GXSprite* sprite = picture(face, x, y, scale)) {
        m_buttons.push_back({sprite, face, pressedFace, sound});
    }
}

bool TourGameArtLayer::init()
{
    if (!GXLayer::init()) {
        return false;
    }
    picture("bg_1_0.png", 480, 320);
    // A dark band along the top, behind the tour's caption.
    GXLayerColor* strip = tourPanel(kStrip, GXSize(960, 92));
    // Height 92 from y 548 reaches y 640, the top of the 960 by 640 screen.
    strip->setPosition(GXPoint(0, 548));
    addChild(strip);
    // and a shelf hanging from it on the right, for the portrait card.
    GXLayerColor* shelf = tourPanel(kStrip, GXSize(300, 140));
    // Spans x 660 to 960 and y 410 to 550, just overlapping the strip's foot.
    shelf->setPosition(GXPoint(660, 410));
    addChild(shelf);

    // The stage: the net in the middle, the ball bouncing on the right with
    // its shadow on the court.
    if (GXSprite* net = picture("bg_1_fence.png", 480, kGround)) {
        // A bottom-centre anchor makes the net stand on kGround.
        net->setAnchorPoint(GXPoint(0.5f, 0.0f));
    }
    if (GXSprite* shadow = picture("Play_Shadow.png", 620, kGround + 2)) {
        // Two 0.45 s scales make a 0.9 s cycle, the same length as the ball's jump. Both start
        // together, so the shadow is smallest, 0.6, when the ball is highest.
        shadow->runAction(GXRepeatForever::create(
            GXSequence::create(GXScaleTo::create(0.45f, 0.6f), GXScaleTo::create(0.45f, 1.0f), nullptr)));
    }
    if (GXSprite* ball = picture("Play_Ball_0.png", 620, kGround + 42)) {
        // A jump with zero displacement ends where it began, so repeating it bounces the ball in
        // place, 150 points high.
        ball->runAction(GXRepeatForever::create(GXJumpBy::create(0.9f, GXPoint(0, 0), 150, 1)));
    }

    // The knight, and the name of the movement it plays.
    GXArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo("Char0_00.png", "Char0_00.plist",
                                                                            "Char0_0.ExportJson");
    // The armature data must be added before create; if create fails, the knight is null, and
    // update and the touch handler check for that.
    m_pKnight = GXArmature::create("Char0_0");
    if (m_pKnight) {
        m_pKnight->setPosition(GXPoint(250, kGround));
        addChild(m_pKnight);
        // playMovement dereferences the knight without checking, so it is called only here.
        // m_pMovementName is still null at this point, which is why the label below is given its
        // first name directly.
        playMovement(0);
    }
    m_pMovementName = GXLabelTTF::create(kMovements[0] + 1, "brimvale.ttf", 30);
    m_pMovementName->setPosition(GXPoint(250, 130));
    m_pMovementName->setColor({45, 35, 70});
    addChild(m_pMovementName);

    // Its five set-level heads (frames of its sheet) and its two portraits.
    for (int level = 0; level < 5; ++level) {
        const std::string frame = "0hd" + std::to_string(level) + "_0.png";
        // A head whose frame is not in the cache is skipped, not made into a sprite. The heads
        // that exist sit at x 48, 110, 172, 234 and 296.
        if (GXSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame.c_str())) {
            GXSprite* head = GXSprite::createWithSpriteFrameName(frame.c_str());
            head->setPosition(GXPoint(48 + level * 62.0f, 505));
            head->setScale(0.4f);
            addChild(head);
        }
    }
    picture("CharSd0.png", 370, 505, 0.6f);
    picture("p_base.png", 800, 480, 0.3f);
    picture("UI/brimvale_versus/ch_0.png", 800, 468, 0.26f);

    // The interface kit: a pop-up over the dim sheet with its buttons.
    picture("fadeout.png", 805, 300, 0.3f);
    picture("pu_bar.png", 805, 310, 0.42f);
    picture("NW_Message.png", 805, 325, 0.3f);
    button("pu_ok_bn.png", "pu_ok_bns.png", "ButtonClick.mp3", 729, 261, 0.36f);
    button("pu_can_bn.png", "pu_can_bns.png", "ButtonSub.mp3", 805, 261, 0.36f);
    button("pu_con_bn.png", "pu_con_bns.png", "ButtonMinor.mp3", 881, 261, 0.36f);

    // Icons along the top.
    const char* const icons[] = {"ma_op_bn.png", "ma_ach_bn.png", "ma_rank_bn.png",
                                 "UI/brimvaleUI/brimvale_UI.psd_Psd.Dir/st_stone.png", "cm_arrow.png"};
    const char* const iconSounds[] = {"ButtonMinor.mp3", "CS_Achieve.mp3", "Event.mp3", "CS_Score.mp3", "CV_Ready.mp3"};
    for (int i = 0; i < 5; ++i) {
        // Icons have an empty pressed face, so a tap plays their sound and changes no picture.
        button(icons[i], "", iconSounds[i], 440 + i * 46.0f, 505, 0.45f);
    }

    // The match controls on the court.
    button("ing_left_bn.png", "ing_left_bns.png", "CS_WalkNormal.mp3", 50, 60, 0.7f);
    button("ing_right_bn.png", "ing_right_bns.png", "CS_WalkNormal.mp3", 140, 60, 0.7f);
    picture("ing_left_bnss.png", 230, 60, 0.7f);
    button("ing_pau_bn.png", "", "PageMove.mp3", 400, 60, 0.7f);
    button("option_bgm_bn.png", "option_bgm_bs.png", "", 480, 60, 0.7f);
    // Remembered by its sprite so that gxTouchEnded can tell the music button from the others; it
    // has no sound of its own.
    m_pMusicButton = m_buttons.back().sprite;
    button("option_efs_bn.png", "option_efs_bs.png", "CS_LandingNormal.mp3", 560, 60, 0.7f);
    button("ing_slide_bn.png", "ing_slide_bns.png", "CS_BallBodyBounce.mp3", 820, 60, 0.7f);
    button("ing_jump_bn.png", "ing_jump_bns.png", "CS_JumpNormal.mp3", 905, 60, 0.7f);

    setTouchEnabled(true);
    return true;
}

void TourGameArtLayer::onStartRunning()
{
    GXLayer::onStartRunning();
    // update runs only while the layer is running.
    scheduleUpdate();
}

void TourGameArtLayer::onStopRunning()
{
    // Stops the loop this layer started, so it does not outlast the scene.
    unscheduleUpdate();
    if (m_bMusic) {
        gxaudio::AUAudioEngine::sharedEngine()->stopBackgroundMusic();
    }
    GXLayer::onStopRunning();
}

void TourGameArtLayer::playMovement(int index)
{
    m_nMovement = index;
    m_fMovementTime = 0;
    // Precondition: m_pKnight is not null.
    m_pKnight->getAnimation()->play(kMovements[index]);
    // Null during init's first call, before the label exists.
    if (m_pMovementName) {
        m_pMovementName->setString(kMovements[index] + 1);
    }
}

void TourGameArtLayer::update(float dt)
{
    m_fMovementTime += dt;
    if (m_pKnight && m_fMovementTime >= kMovementSeconds) {
        // Wraps around: after index 9 ("0Lose") comes 0 again. After a spike tap the cycle carries
        // on from index 4.
        playMovement((m_nMovement + 1) % static_cast<int>(std::size(kMovements)));
    }
}

void TourGameArtLayer::registerWithTouchDispatcher()
{
    // Targeted and swallowing: a touch this layer claims by returning true goes to no other
    // delegate.
    GXDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTourControlTouchPriority, true);
}

bool TourGameArtLayer::gxTouchBegan(GXTouch* pTouch, GXEvent*)
{
    const GXPoint at = pTouch->getLocation();
    // Buttons are tested in the order they were added, so where bounding boxes overlap the earlier
    // button wins.
    for (ArtButton& button : m_buttons) {
        if (button.sprite->getBoundingBox().containsPoint(at)) {
            m_pPressed = &button;
            if (!button.pressedFace.empty()) {
                tourShowFace(button.sprite, button.pressedFace);
            }
            if (!button.sound.empty()) {
                gxaudio::AUAudioEngine::sharedEngine()->playEffect(bundlePath(button.sound), false);
            }
            // Claiming the touch is what makes gxTouchEnded run for it.
            return true;
        }
    }
    // The knight is not recorded in m_pPressed, so its release returns early in gxTouchEnded.
    if (m_pKnight && m_pKnight->getBoundingBox().containsPoint(at)) {
        playMovement(kSpike);
        gxaudio::AUAudioEngine::sharedEngine()->playEffect(bundlePath("CS_Spike.mp3"), false);
        return true;
    }
    // Unclaimed, so the touch stays available to other delegates.
    return false;
}

void TourGameArtLayer::gxTouchEnded(GXTouch*, GXEvent*)
{
    if (!m_pPressed) {
        return;
    }
    if (m_pPressed->sprite == m_pMusicButton) {
        gxaudio::AUAudioEngine* audio = gxaudio::AUAudioEngine::sharedEngine();
        m_bMusic = !m_bMusic;
        if (m_bMusic) {
            audio->playBackgroundMusic(bundlePath(kMusic), true);
        } else {
            audio->stopBackgroundMusic();
        }
    }
    // The music button stays pressed while the music plays.
    if (!m_pPressed->pressedFace.empty() && !(m_pPressed->sprite == m_pMusicButton && m_bMusic)) {
        tourShowFace(m_pPressed->sprite, m_pPressed->face);
    }
    m_pPressed = nullptr;
}

}  // namespace

GXScene* TourGameArtScene::createScene()
{
    return gxCreate<TourGameArtScene>([](TourGameArtScene* scene) { return scene->init(); });
}

bool TourGameArtScene::init()
{
    if (!GXScene::init()) {
        return false;
    }
    // The layer does all the work; the scene fails to initialise if the layer cannot be made.
    TourGameArtLayer* layer = TourGameArtLayer::create();
    if (!layer) {
        return false;
    }
    addChild(layer);
    return true;
}

}  // namespace tour
