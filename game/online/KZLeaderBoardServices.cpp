#include "engine/platform/GXCommon.h"
#include "game/online/KZLeaderBoard.h"
#include "game/online/URLOpener.h"

bool g_gamesServiceFlag = false;

namespace {

const char kRatingPage[] = "https://brimvale.example/store/brimvale/reviews";

}  // namespace

namespace IOS_TO_CPP {

void KZLeaderBoard::ShowLeaderBoard()
{
    gx::gxLog("Show the leaderboards");
}

void KZLeaderBoard::SubmitScore(long long score, int type)
{
    if (type < 0 || type >= 7) {
        gx::gxLog("[[[ERROR]]]There is no leaderboard %d", type);
        return;
    }
    gx::gxLog("Score : %lld , Type : %d", score, type);
    m_aSubmitted[type] = score;
}

long long KZLeaderBoard::GetSubmittedScore(int type) const
{
    return type >= 0 && type < 7 ? m_aSubmitted[type] : -1;
}

void KZLeaderBoard::StartBlueTooth()
{
    gx::gxLog("Start a peer session on the local network");
}

void KZLeaderBoard::StartGameCenter()
{
    gx::gxLog("Start a direct match");
}

void KZLeaderBoard::CloseConnection()
{
    if (g_gamesServiceFlag) {
        return;
    }
    gx::gxLog("Close the connection");
}

void KZLeaderBoard::RateThisApp()
{
    URLOpener::openURL(kRatingPage);
}

}  // namespace IOS_TO_CPP
