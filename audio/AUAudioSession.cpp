/*
 * A single process-wide session, kept as a function-local static so every caller shares one
 * object. Activation can be refused through a test flag. Interruptions reach the delegate first
 * and then every live music player.
 */
#include "audio/AUAudioSession.h"

#include "audio/AUMusicPlayer.h"

namespace gxaudio {

AUAudioSession* AUAudioSession::sharedInstance()
{
    static AUAudioSession s_session;
    return &s_session;
}

bool AUAudioSession::setCategory(const std::string& category)
{
    m_category = category;
    return true;
}

bool AUAudioSession::setActive(bool bActive)
{
    // Counted before the refusal check, so refused attempts are counted too.
    ++m_nActivationAttempts;
    if (m_bActivationRefused) {
        return false;
    }
    m_bActive = bActive;
    return true;
}

void AUAudioSession::beginInterruption()
{
    if (m_pDelegate) {
        m_pDelegate->beginInterruption();
    }
    AUMusicPlayer::beginInterruption();
}

void AUAudioSession::endInterruption()
{
    if (m_pDelegate) {
        m_pDelegate->endInterruption();
    }
    AUMusicPlayer::endInterruption();
}

void AUAudioSession::reset()
{
    AUAudioSessionDelegate* pDelegate = m_pDelegate;
    *this = AUAudioSession();
    m_pDelegate = pDelegate;
}

}  // namespace gxaudio
