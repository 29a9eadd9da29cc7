/*
 * Stands between the game and the video recorder, the ad services, the desktop opener and the
 * share requests. Recorder calls act only when the recorder's state needs the step and the machine
 * passes recorderUsable. Video ads try the Halden service first, then Corvan. Showing the
 * recordings or the last video falls back to a service notice when the desktop cannot open the
 * path.
 */
#include "game/online/MXEntry.h"

#include "engine/GXDirector.h"
#include "engine/platform/GXCommon.h"
#include "game/online/AdService.h"
#include "game/online/AppRequests.h"
#include "game/online/DesktopOpener.h"
#include "game/online/MachineSpeed.h"
#include "game/online/ServiceNotices.h"
#include "game/online/VideoRecorder.h"

namespace {

bool recorderUsable()
{
    // The speed check comes first, so on a slow machine isSupported is never asked.
    return MXEntry::isSpeedyDevice() && VideoRecorder::sharedRecorder()->isSupported();
}

}  // namespace

bool MXEntry::isSpeedyDevice()
{
    return MachineSpeed::isSpeedy();
}

// The recorder's state is asked before the machine: stopping, pausing or
// resuming nothing must not run the speed test nor open the encoder's
// libraries, which every match start and end would otherwise do.
void MXEntry::startRecord()
{
    VideoRecorder* recorder = VideoRecorder::sharedRecorder();
    // A director that skips every draw (a headless autoplay) has no frame to
    // record.
    if (gx::GXDirector::sharedDirector()->isSkipDraw()) {
        return;
    }
    if (!recorder->isRecording() && recorderUsable()) {
        recorder->startRecording();
    }
}

void MXEntry::stopRecord()
{
    VideoRecorder* recorder = VideoRecorder::sharedRecorder();
    // Stopping happens only while recording; on a slow or unsupported machine a running recording
    // is left running.
    if (recorder->isRecording() && recorderUsable()) {
        recorder->stopRecording();
    }
}

void MXEntry::pauseRecord()
{
    VideoRecorder* recorder = VideoRecorder::sharedRecorder();
    if (recorder->isRecording() && !recorder->isPaused() && recorderUsable()) {
        recorder->pauseRecording();
    }
}

void MXEntry::resumeRecord()
{
    VideoRecorder* recorder = VideoRecorder::sharedRecorder();
    // Only the paused state is asked here, not isRecording.
    if (recorder->isPaused() && recorderUsable()) {
        recorder->resumeRecording();
    }
}

void MXEntry::takeThumbnail()
{
    VideoRecorder* recorder = VideoRecorder::sharedRecorder();
    // A thumbnail needs only a speedy machine, not isSupported.
    if (recorder->isRecording() && isSpeedyDevice()) {
        recorder->takeThumbnail();
    }
}

void MXEntry::showMXCommunity()
{
    // On a slow machine nothing opens, and no notice is shown.
    if (isSpeedyDevice()) {
        const std::string folder = VideoRecorder::sharedRecorder()->recordingsFolder();
        if (!DesktopOpener::open(folder)) {
            // The notice gets the folder path, so the player can find it by hand.
            ServiceNotices::Show("novideo", folder);
        }
    }
}

void MXEntry::playLast()
{
    if (!recorderUsable()) {
        return;
    }
    VideoRecorder* recorder = VideoRecorder::sharedRecorder();
    if (recorder->isRecording()) {
        // stopRecord checks recorderUsable again, which has already passed here.
        stopRecord();
    }
    // The same developer data is merged on every call, before the last recording is looked up.
    recorder->mergeDeveloperData({{"score", "42"}, {"level_name", "Brimvale : Ostrandel"}});
    const std::string last = recorder->lastRecording();
    if (last.empty()) {
        gx::gxLog("No recording to play yet");
        return;
    }
    if (!DesktopOpener::open(last)) {
        ServiceNotices::Show("novideo", last);
    }
}

bool MXEntry::showVideoADS()
{
    // Corvan is asked only when Halden cannot show.
    if (canShowHaldenADS()) {
        showHaldenVideoADS();
        return true;
    }
    if (canShowCorvanADS()) {
        showCorvanVideoADS();
        return true;
    }
    return false;
}

bool MXEntry::canShowADS()
{
    // Asking Halden sets its zone on every call, so canShowADS has that side effect too.
    return canShowHaldenADS() || canShowCorvanADS();
}

void MXEntry::showHaldenVideoADS()
{
    sharedVideoAdService()->showAd();
}

bool MXEntry::canShowHaldenADS()
{
    AdService<VideoAdDelegate>* service = sharedVideoAdService();
    // The zone is set first so both answers refer to it. Both are computed so that both failures
    // can be logged.
    service->setZone("rewardedVideoZone");
    const bool zoneCanShow = service->canShowZone();
    const bool adsCanShow = service->canShowAd();
    if (!zoneCanShow) {
        gx::gxLogDetail("ZONE CANNOT SHOW");
    }
    if (!adsCanShow) {
        gx::gxLogDetail("ADS CANNOT SHOW");
    }
    return zoneCanShow && adsCanShow;
}

void MXEntry::showCorvanVideoADS()
{
    sharedInterstitialAdService()->showAd();
}

bool MXEntry::canShowCorvanADS()
{
    return sharedInterstitialAdService()->canShowAd();
}

void MXEntry::shareGame(int kind)
{
    // When no app is plugged in for sharing, nothing happens.
    if (AppRequests* app = AppRequests::PluggedFor("sharing the game")) {
        app->shareAction(kind);
    }
}
