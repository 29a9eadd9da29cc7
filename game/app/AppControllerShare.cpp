/*
 * Share, reward and outside-screen handlers of the controller. shareAction picks a picture (the
 * current frame or a default file), writes it as a PNG to one fixed writable path and logs the
 * share text. The recorder callbacks pause the director and the sound while their screen is up,
 * and the ad callbacks pause only the sound. A reward passes through two globals: ad callbacks set
 * g_adRewardEarned, and rewardsAction grants the purchase only while g_adRewardState is 0, then
 * sets the state to -1.
 */
#include <cstdio>
#include <cstdlib>
#include <string>

#include "audio/AudioEngine.h"
#include "engine/GXDirector.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/misc_nodes/GXRenderTexture.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXFileUtils.h"
#include "engine/platform/GXImage.h"
#include "engine/platform/linux/gxPNGWriter.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/textures/GXTextureCache.h"
#include "game/app/AppController.h"
#include "game/screens/MagicStone.h"
#include "game/screens/ScreenHelpers.h"
#include "game/shell/HC.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUtils.h"

// videoAdDidStart clears this at the start of every video; only a full view sets it.
bool g_adRewardEarned = false;
// rewardsAction grants only while this is 0, and sets it back to -1 each time it runs.
int g_adRewardState = -1;

namespace {

AppImage copyPixels(gx::GXImage* image)
{
    AppImage result;
    result.width = image->getWidth();
    result.height = image->getHeight();
    const unsigned char* data = image->getData();
    // Four bytes per pixel, so a 3x2 image copies 24 bytes.
    result.rgba.assign(data, data + static_cast<size_t>(result.width) * result.height * 4);
    return result;
}

// Korean first, then English, by share kind.
const char* const kShareTexts[2][5] = {
    {"통쾌한 게임 : 브림베일 강추!", "내 기록을 보시라!! 역시 브림베일! :)",
     "브림베일 아케이드 보스를 이겼다~!! 기록 인증", "브림베일 토너먼트 순위권 인증!",
     "브림베일 PvP전 놀라운 기록 인증."},
    {"The most satisfying and recommended sports game : Brimvale!",
     "My record is off the chart!! Now this is Brimvale! :)", "Arcade cleared~!! Beat this record in Brimvale!",
     "I'm the ranker of the Brimvale tournament!", "Check my great score in Brimvale, multiyplay mode."},
};
// Index 0 is chosen when g_language equals kKorean and 1 otherwise, matching the rows of
// kShareTexts.
const char* const kFirstLinkLabels[2] = {"\n아이폰:", "\niOS:"};
const char* const kSecondLinkLabels[2] = {"\n안드로이드폰:", "\nAndroid:"};
const char kFirstStoreLink[] = "https://brimvale.example/get/ios";
const char kSecondStoreLink[] = "https://brimvale.example/get/android";
const char kHashtag[] = "#Brimvale";
const char kDefaultShareImage[] = "share_default.png";
const char kShareImageFile[] = "share.png";
const int kKorean = 8;
// Any kind outside 0 to kShareKinds-1 shares an empty text.
const int kShareKinds = 5;

// Decoded images are RGBA whatever the file holds.
AppImage imageFromFile(const char* name)
{
    AppImage result;
    const std::string path = gx::GXFileUtils::sharedFileUtils()->fullPathForFilename(name);
    auto* image = new gx::GXImage();
    // A file that does not decode, or that decodes without data, gives an empty image, and the
    // share goes on without one.
    if (image->initWithImageFile(path.c_str()) && image->getData()) {
        result = copyPixels(image);
    }
    // The image was made with new and is released whether or not it loaded; its pixels are already
    // copied.
    image->release();
    return result;
}

}  // namespace

std::string AppController::shareImagePath()
{
    return gx::GXFileUtils::sharedFileUtils()->getWritablePath() + kShareImageFile;
}

void AppController::shareAction(int kind)
{
    const int column = g_language == kKorean ? 0 : 1;
    AppImage image;
    // Kinds 1 to 4 use the current frame, kind 0 the default file, and any other kind shares text
    // only.
    if (kind >= 1 && kind <= 4) {
        image = imageFromScreen();
    } else if (kind == 0) {
        image = imageFromFile(kDefaultShareImage);
    }
    const std::string path = shareImagePath();
    // An old image must not pass for this share's.
    std::remove(path.c_str());
    // An empty image or a failed write also ends here, and after the remove above no file from an
    // earlier share is left at the path.
    if (!image.empty() && gx::gxWriteRGBAToPNG(path, image.rgba, image.width, image.height)) {
        gx::gxLogDetail("Share image: %s", path.c_str());
        // There is no share sheet here: the player is told where the picture is.
        ShowNotice("shared", path);
    } else {
        gx::gxLogDetail("Share without an image");
    }
    const char* text = kind >= 0 && kind < kShareKinds ? kShareTexts[column][kind] : "";
    gx::gxLogDetail("Share: %s%s %s%s %s %s", text, kFirstLinkLabels[column], kFirstStoreLink,
                    kSecondLinkLabels[column], kSecondStoreLink, kHashtag);
}

AppImage AppController::imageFromScreen()
{
    AppImage result;
    gx::GXDirector* director = gx::GXDirector::sharedDirector();
    const gx::GXSize size = director->getWinSize();
    // The window size is cut to whole pixels: a width of 480.6 gives a 480-pixel texture.
    gx::GXRenderTexture* texture =
        gx::GXRenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!texture) {
        return result;
    }
    texture->begin();
    if (gx::GXScene* scene = director->getRunningScene()) {
        scene->drawSubtree();
    }
    texture->end();
    gx::GXImage* image = texture->newGXImage(true);
    if (!image) {
        return result;
    }
    // The pixels are copied, so the engine's image goes at once; the frame
    // is shared opaque, as the screen shows it.
    result = copyPixels(image);
    // Byte 3 of each pixel is alpha; starting at index 3 and stepping by 4 sets every alpha to
    // 255.
    for (size_t i = 3; i < result.rgba.size(); i += 4) {
        result.rgba[i] = 255;
    }
    // Released only after its pixels are copied into result.
    image->release();
    return result;
}

void AppController::rewardsAction()
{
    // Nothing is granted unless all three hold: an earned reward, an open request and a
    // magic-stone screen. The request is closed in every case.
    if (g_adRewardEarned && g_adRewardState == 0 && g_magicStone) {
        g_magicStone->PurchaseADComplete();
    }
    g_adRewardState = -1;
}

void AppController::pauseSound()
{
    // Each kind of sound is paused only when it is switched on, and resumeSound tests the same
    // flags.
    if (g_effectOn) {
        gxaudio::AudioEngine::sharedEngine()->pauseAllEffects();
    }
    if (g_musicOn) {
        HC::PauseMusic();
    }
}

void AppController::resumeSound()
{
    // Resumes in the reverse order of pauseSound: music first, then effects.
    if (g_musicOn) {
        HC::ResumeMusic();
    }
    if (g_effectOn) {
        gxaudio::AudioEngine::sharedEngine()->resumeAllEffects();
    }
}

void AppController::recordingReady()
{
    gx::gxLogDetail("Recording ready");
}

void AppController::recorderScreenDidShow()
{
    gx::GXDirector::sharedDirector()->pause();
    pauseSound();
}

void AppController::recorderScreenDidHide()
{
    resumeSound();
    gx::GXDirector::sharedDirector()->resume();
}

void AppController::recordingDidStop()
{
    gx::gxLogDetail("Recording stopped");
}

void AppController::thumbnailReady(const std::string& path)
{
    gx::gxLogDetail("Recording thumbnail %s", path.c_str());
    // A later recording may reuse a name: the picture must come from the file.
    gx::GXTextureCache::sharedTextureCache()->removeTextureForKey(path.c_str());
    gx::GXSprite* thumbnail = gx::GXSprite::create(path.c_str());
    if (!thumbnail) {
        return;
    }
    KZGameInfo* info = KZGameInfo::sharedInstance();
    // The new thumbnail is retained before the old one is released, so the game info keeps one
    // reference to the current thumbnail.
    thumbnail->retain();
    GX_SAFE_RELEASE(info->m_pRecordingThumbnail);
    info->m_pRecordingThumbnail = thumbnail;
}

void AppController::videoAdDidStart()
{
    pauseSound();
    gx::gxLogDetail("Video ad started");
    // Each video starts unearned, so a reward from an earlier ad cannot carry over.
    g_adRewardEarned = false;
}

void AppController::videoAdDidComplete(bool skipped)
{
    gx::gxLogDetail("Video ad %s", skipped ? "skipped" : "completed");
    // A skip leaves the flag as videoAdDidStart set it, which is false.
    if (!skipped) {
        g_adRewardEarned = true;
    }
}

void AppController::videoAdScreenDidHide()
{
    gx::gxLogDetail("Video ad closed");
    // A close without a reward does not call rewardsAction, so g_adRewardState keeps its value.
    if (g_adRewardEarned) {
        rewardsAction();
    }
    resumeSound();
}

void AppController::adPlayableChanged(bool playable)
{
    gx::gxLogDetail("Interstitial ad %s", playable ? "available" : "not available");
}

void AppController::adWillShow()
{
    pauseSound();
    gx::gxLogDetail("Interstitial ad shown");
}

void AppController::adWillClose(const std::map<std::string, std::string>& viewInfo, bool productSheetFollows)
{
    if (productSheetFollows) {
        gx::gxLogDetail("Interstitial ad tapped");
    }
    for (const auto& [key, value] : viewInfo) {
        gx::gxLogDetail("%s : %s", key.c_str(), value.c_str());
    }
    if (productSheetFollows) {
        // The product sheet still covers the game: the sound comes back when it closes.
        m_bProductSheetOpen = true;
        return;
    }
    const auto completed = viewInfo.find("completedView");
    // Only a completedView entry whose number reads as 1 rewards. A missing key, or any other
    // value, counts as not watched to the end.
    if (completed != viewInfo.end() && std::atoi(completed->second.c_str()) == 1) {
        g_adRewardEarned = true;
        rewardsAction();
        gx::gxLogDetail("Interstitial ad watched: rewarded");
    } else {
        g_adRewardEarned = false;
        gx::gxLogDetail("Interstitial ad not watched to the end");
    }
    resumeSound();
}

void AppController::adProductSheetWillClose()
{
    gx::gxLogDetail("Product sheet closed");
    // The flag makes the sound resume once, and only for a sheet that followed an ad's close.
    if (m_bProductSheetOpen) {
        m_bProductSheetOpen = false;
        resumeSound();
    }
}
