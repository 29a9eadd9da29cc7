#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include "game/online/KZLeaderBoard.h"
#include "game/online/LocalPlayer.h"
#include "game/online/MainQueue.h"
#include "game/online/platform/GameCenterManager.h"
#include "game/online/platform/KZLeaderBoard.h"

#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/platform/linux/GXFileUtilsLinux.h"
#include "game/screens/MagicStone.h"
#include "game/screens/TopMessage.h"
#include "game/screens/online/OnlineScreens.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUserInfo.h"
#include "tests/harness/GXHeadlessHostTest.h"
#include "tests/harness/GXTempDir.h"
#include "tests/harness/KZTestTransport.h"

// The four values that describe the connection: the session's transport and
// connection state, the platform side's network type and host type.
struct Connection {
    int transport;
    int state;
    int networkType;
    int hostType;
    bool operator==(const Connection& other) const
    {
        return transport == other.transport && state == other.state && networkType == other.networkType &&
               hostType == other.hostType;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Connection& c)
{
    return out << "{transport " << c.transport << ", state " << c.state << ", networkType " << c.networkType
               << ", hostType " << c.hostType << "}";
}

// The platform side of the online services with the real session: each test
// starts from no network game, no match and the local player signed out.
class GameCenterTest : public gx::test::GXHeadlessHostTest {
protected:
    void SetUp() override
    {
        GXHeadlessHostTest::SetUp();
        files()->setResourceRootPath(GX_RESOURCES_DIR);
        files()->setWritablePath(dataFolder());
        ASSERT_NE(KZUserInfo::sharedInstance(), nullptr);
        m_pGameInfo = KZGameInfo::sharedInstance();
        // The kept nodes outlive the director each test purges.
        for (gx::GXNode* kept : {static_cast<gx::GXNode*>(g_magicStone), static_cast<gx::GXNode*>(g_topMessage)}) {
            if (kept) {
                kept->setScheduler(m_pDirector->getScheduler());
                kept->setActionManager(m_pDirector->getActionManager());
            }
        }
        m_pGameInfo->m_bMenuEntered = true;
        // The services ask their questions through the game's pop-ups, as in the program.
        OnlineScreens::PlugIn();
        // A screen runs, as one always does when the services are used.
        m_pDirector->runWithScene(gx::GXScene::create());
        tick();
        MainQueue::Clear();
        LocalPlayer::localPlayer()->reset();
        m_pLeaderBoard = KZLeaderBoard::sharedLeaderBoard();
        resetConnection();
    }
    void TearDown() override
    {
        resetConnection();
        MainQueue::Clear();
        LocalPlayer::localPlayer()->reset();
        GXHeadlessHostTest::TearDown();
    }
    static gx::GXFileUtilsLinux* files()
    {
        return static_cast<gx::GXFileUtilsLinux*>(gx::GXFileUtils::sharedFileUtils());
    }
    // The program's own writable folder, emptied when the program starts.
    static std::string dataFolder()
    {
        static const std::string folder = gx::test::programDataFolder("game-gamecenter-data") + "/";
        return folder;
    }
    void resetConnection()
    {
        IOS_TO_CPP::KZLeaderBoard::sharedInstance()->PickTransport(nullptr);
        GameCenterManager::sharedInstance()->setMatch(nullptr);
        GameCenterManager::sharedInstance()->delegate = nullptr;
        m_pLeaderBoard->peerPickerControllerDidCancel(nullptr);
        m_pLeaderBoard->pendingInvite.reset();
        m_pLeaderBoard->networkType = 0;
        m_pLeaderBoard->setCloseInfo(4);
        m_pGameInfo->m_nNetworkGame = 0;
    }
    Connection connection() const
    {
        return {m_pGameInfo->m_nNetworkGame, m_pGameInfo->m_nConnectionState, m_pLeaderBoard->networkType,
                m_pLeaderBoard->hostType};
    }

    KZLeaderBoard* m_pLeaderBoard = nullptr;
    KZGameInfo* m_pGameInfo = nullptr;
};
