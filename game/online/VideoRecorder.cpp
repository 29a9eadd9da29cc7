#include "game/online/VideoRecorder.h"

VideoRecorder* VideoRecorder::sharedRecorder()
{
    static VideoRecorder recorder;
    return &recorder;
}

void VideoRecorder::start(VideoRecorderDelegate* pDelegate)
{
    m_pDelegate = pDelegate;
    if (m_pDelegate) {
        m_pDelegate->recordingReady();
    }
}

void VideoRecorder::stop()
{
    m_pDelegate = nullptr;
    m_bScreenShown = false;
}

void VideoRecorder::showScreen()
{
    if (m_pDelegate && !m_bScreenShown) {
        m_bScreenShown = true;
        m_pDelegate->recorderScreenDidShow();
    }
}

void VideoRecorder::hideScreen()
{
    if (m_pDelegate && m_bScreenShown) {
        m_bScreenShown = false;
        m_pDelegate->recorderScreenDidHide();
    }
}
