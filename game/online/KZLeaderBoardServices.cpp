/*
 * Forwards the bridge's remaining requests to the platform leaderboard singleton. SubmitScore also
 * remembers each board's last score for this run. CloseConnection first asks the current transport
 * whether its own manager closes it.
 */
#include "engine/platform/GXCommon.h"
#include "game/online/KZLeaderBoard.h"
#include "game/online/KZTransport.h"
#include "game/online/platform/KZLeaderBoard.h"

namespace IOS_TO_CPP {

void KZLeaderBoard::ShowLeaderBoard()
{
    ::KZLeaderBoard::sharedLeaderBoard()->showLeaderBoard();
}

void KZLeaderBoard::SubmitScore(long long score, int type)
{
    gx::gxLogDetail("Score : %lld , Type : %d", score, type);
    // A negative type is still forwarded to the platform, but nothing is remembered for it.
    if (type >= 0) {
        // The modulo keeps the slot inside the board count: with seven boards, type 9 lands in
        // slot 2.
        m_aSubmitted[type % ::KZLeaderBoard::kBoardCount] = score;
    }
    ::KZLeaderBoard::sharedLeaderBoard()->submitScore(score, type);
}

long long KZLeaderBoard::GetSubmittedScore(int type) const
{
    // Here nothing wraps, so GetSubmittedScore(9) is -1 even after SubmitScore(score, 9).
    return type >= 0 && type < ::KZLeaderBoard::kBoardCount ? m_aSubmitted[type] : -1;
}

void KZLeaderBoard::StartBlueTooth()
{
    ::KZLeaderBoard::sharedLeaderBoard()->startBlueTooth();
}

void KZLeaderBoard::StartGameCenter()
{
    ::KZLeaderBoard::sharedLeaderBoard()->startGameCenter();
}

void KZLeaderBoard::CloseConnection()
{
    // The games-service room says yes, so the platform connection is left open. The platform ways
    // and plugged-in transports keep the default no and close here.
    if (CurrentTransport()->ClosedByItsOwner()) {
        return;
    }
    ::KZLeaderBoard::sharedLeaderBoard()->closeConnection();
}

void KZLeaderBoard::RateThisApp()
{
    ::KZLeaderBoard::sharedLeaderBoard()->rateThisApp();
}

}  // namespace IOS_TO_CPP
