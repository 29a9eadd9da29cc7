#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "extensions/studio/Armature/GXArmature.h"
#include "extensions/studio/Armature/GXBone.h"
#include "extensions/studio/Armature/GXDisplayManager.h"
#include "extensions/studio/Armature/GXSkin.h"
#include "game/screens/KZSelectLayer.h"
#include "game/screens/KZSelectNode.h"
#include "game/screens/KZSelectScroll.h"
#include "tests/game/screens/ScreensFixture.h"
#include "tests/game/screens/StripPlacement.h"

// The character selection as the menu opens it: arcade, no try-out offer,
// the user's characters locked or unlocked as a new save has them, and the
// strip centred on character 0 unless a test says otherwise.
class SelectTest : public ScreensTest {
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        for (int i = 0; i < KZMonStd::kCharacterCount; ++i) {
            m_bUnlocked[i] = m_pUser->m_aMonsterInfo[i].m_bUnlocked;
        }
        m_pGameInfo->m_nGameMode = 0;
        m_pGameInfo->m_nNetworkGame = 0;
        m_pGameInfo->m_bTryOut = false;
        m_pGameInfo->m_bRandomCharacter = false;
        // Back from the background lately: no try-out offer is drawn.
        m_pUser->m_nLastTime = kNow - 60;
        KZSelectScroll::s_nLastCharacter = 0;
    }
    void TearDown() override
    {
        if (m_pDirector->getRunningScene()) {
            m_pDirector->replaceScene(gx::GXScene::create());
            tick();
            tick();
        }
        // Tests lock and unlock characters in memory only: the flags go back
        // to what the save holds, and the save's own count of them with them.
        KZUserInfo* saved = KZUserInfo::create();
        for (int i = 0; i < KZMonStd::kCharacterCount; ++i) {
            m_pUser->m_aMonsterInfo[i].m_bUnlocked = saved ? saved->m_aMonsterInfo[i].m_bUnlocked : m_bUnlocked[i];
        }
        if (saved) {
            saved->release();
        }
        m_pUser->SaveEnv();
        ScreensTest::TearDown();
    }

    // Runs a new selection scene and lets its first entry settle.
    KZSelectLayer* runSelect()
    {
        if (m_pDirector->getRunningScene()) {
            m_pDirector->replaceScene(KZSelectLayer::scene());
        } else {
            m_pDirector->runWithScene(KZSelectLayer::scene());
        }
        tick();
        tickFor(0.5f);
        return selection();
    }
    KZSelectLayer* selection() const
    {
        gx::GXScene* scene = m_pDirector->getRunningScene();
        if (!scene || !scene->getChildren() || scene->getChildren()->count() == 0) {
            return nullptr;
        }
        return dynamic_cast<KZSelectLayer*>(static_cast<gx::GXNode*>(scene->getChildren()->objectAtIndex(0)));
    }

    // The strip centred on a character, handed over as a drag would.
    void centre(KZSelectLayer* layer, int entry)
    {
        PlaceStripOn(layer->getScroll(), entry);
        tickFor(0.5f);
    }

    // The frame a bone shows now, empty when it shows nothing.
    static std::string shownFrame(gx::extension::GXArmature* armature, const char* bone)
    {
        gx::extension::GXBone* found = armature ? armature->getBone(bone) : nullptr;
        if (!found || found->getDisplayManager()->getCurrentDisplayIndex() < 0) {
            return "";
        }
        auto* skin = dynamic_cast<gx::extension::GXSkin*>(found->getDisplayRenderNode());
        return skin ? skin->getDisplayName() : "";
    }

    static std::string saveFile()
    {
        std::ifstream in(KZUserInfo::sharedInstance()->getSavePath(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // The records as the save file holds them, read as a new start would.
    template <typename Check>
    void afterReload(Check check)
    {
        KZUserInfo* saved = KZUserInfo::create();
        ASSERT_NE(saved, nullptr);
        check(saved);
        saved->release();
    }

    bool m_bUnlocked[KZMonStd::kCharacterCount] = {};
};
