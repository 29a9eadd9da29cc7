#include "engine/platform/GXCommon.h"
#include "game/match/KZPeerPauseWatch.h"
#include "game/match/NWChating.h"
#include "game/online/PacketRouter.h"
#include "game/online/PacketTypes.h"
#include "game/screens/KZSelectLayer.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/Versus.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZMonsterInfo.h"
#include "game/shell/KZUserInfo.h"

namespace {

// How often the screen looks whether the peer's record and the sides have come.
constexpr float kMultiReadyCheck = 0.01f;

}  // namespace

bool KZSelectLayer::IsNetworkGame() const
{
    return m_pGameInfo && m_pGameInfo->m_nNetworkGame != 0;
}

void KZSelectLayer::EnterNetworkGame()
{
    // The peer learns that this side is choosing.
    SendHeaderPacket(PacketType::SelectionOpened);
    if (NWChating* chat = NWChating::create()) {
        addChild(chat, 15);
        chat->UpdateMessageList(28);
        chat->MakeInitialPos();
    }
}

void KZSelectLayer::StartNetworkMatch()
{
    const short character = static_cast<short>(m_nSelectedIndex);
    KZMonsterInfo* stored = m_pUserInfo->GetMonsterInfo(character);
    if (!stored) {
        gx::gxLog("[[[ERROR]]]The record of character %d cannot be read", character);
        return;
    }
    {
        KZUserInfo::WriteBatch batch(m_pUserInfo);
        m_pUserInfo->m_nSelectedChar = character;
        m_pUserInfo->SaveEnv();
    }
    // The stats are worked out again from what the character wears.
    m_pGameInfo->m_aMonsterInfo[0].SetMonsterInfo(character, stored->GetMonsterInfo(), true);
    SendMonsterInfo();
    m_fElectionWait = 0.0f;
    schedule(static_cast<gx::GXScheduleSelector>(&KZSelectLayer::CheckMultiReady), kMultiReadyCheck);
}

void KZSelectLayer::CheckMultiReady(float dt)
{
    const auto poll = static_cast<gx::GXScheduleSelector>(&KZSelectLayer::CheckMultiReady);
    if (ElectionOverdue(dt)) {
        unschedule(poll);
        return;
    }
    if (!m_pGameInfo->m_bInfoExchanged[0] || !m_pGameInfo->m_bInfoExchanged[1]) {
        return;
    }
    // A match without elected sides would have both games play the same
    // side, and a running match takes no election any more.
    if (!m_pGameInfo->m_bSidesElected) {
        return;
    }
    unschedule(poll);
    ReplaceSceneWithFade(Versus::scene());
}

bool KZSelectLayer::ElectionOverdue(float dt)
{
    // Honest games elect their sides within seconds of opening the
    // selection, before either player has chosen; a peer that sends only
    // numbers this side refuses, or none, held this screen for ever.
    if (m_pGameInfo->m_bSidesElected) {
        return false;
    }
    m_fElectionWait += dt;
    if (m_fElectionWait < KZPeerPauseWatch::Limit()) {
        return false;
    }
    gx::gxLog("The peer has not elected the sides in %.0f s: the network game ends as if it had left",
              static_cast<double>(m_fElectionWait));
    ProcessPeerLeft();
    LeaveMatch();
    return true;
}
