#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/base_nodes/GXProtocols.h"
#include "engine/label_nodes/GXLabelProtocol.h"
#include "engine/platform/GXApplicationProtocol.h"
#include "engine/text_input_node/GXTextFieldTTF.h"
#include "extensions/studio/widgets/Button.h"
#include "extensions/studio/widgets/Label.h"
#include "game/screens/Achievement.h"
#include "game/screens/KZEquipLayer.h"
#include "game/screens/KZPauseLayer.h"
#include "game/screens/KZSelectLayer.h"
#include "game/screens/KZSelectScroll.h"
#include "game/screens/MultiplayerMode.h"
#include "game/screens/PracticeMode.h"
#include "game/screens/TopMessage.h"
#include "game/screens/online/IncomingInvitesPopup.h"
#include "game/screens/online/InviteFriendsPopup.h"
#include "game/screens/online/MatchmakerPopup.h"
#include "game/screens/online/PeerPicker.h"
#include "game/shell/KZUtils.h"
#include "tests/game/screens/TutorialFixture.h"

namespace {

// A Korean player meets the screens: every text the game draws as text
// (not the words inside its pictures) is in Korean. A text counts as
// English when it holds a word of two or more Latin letters; numbers,
// codes of single letters and signs pass.
class KoreanTextTest : public TutorialTest {
protected:
    void SetUp() override
    {
        TutorialTest::SetUp();
        g_language = gx::kLanguageKorean;
        m_pUser->SetTutorialState(-1);
        m_pGameInfo->m_bMenuEntered = true;
    }
    void TearDown() override
    {
        g_language = gx::kLanguageEnglish;
        TutorialTest::TearDown();
    }

    static bool englishWord(const std::string& text)
    {
        int run = 0;
        for (char c : text) {
            const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            run = letter ? run + 1 : 0;
            if (run >= 2) {
                return true;
            }
        }
        return false;
    }
    // The drawn texts under root that are still English.
    static void englishTexts(gx::GXNode* node, std::vector<std::string>& found)
    {
        // The top banner is the whole program's: it may still show what an
        // earlier screen queued, in the language of that time.
        if (!node || !node->isVisible() || node == g_topMessage) {
            return;
        }
        auto* rgba = dynamic_cast<gx::GXRGBAProtocol*>(node);
        auto* label = dynamic_cast<gx::GXLabelProtocol*>(node);
        // A field shows what the player typed: an address is not a word.
        const bool typed = dynamic_cast<gx::GXTextFieldTTF*>(node) != nullptr;
        if (label && !typed && (!rgba || rgba->getOpacity() > 0) && label->getString() &&
            englishWord(label->getString())) {
            found.push_back(label->getString());
        }
        // A layout's words are drawn by its widgets' own renderers, which
        // are not among the widgets' children.
        const char* widgetText = nullptr;
        if (auto* text = dynamic_cast<gx::ui::Label*>(node)) {
            widgetText = text->getText();
        } else if (auto* button = dynamic_cast<gx::ui::Button*>(node)) {
            widgetText = button->getTitleText();
        }
        if (widgetText && englishWord(widgetText)) {
            found.push_back(widgetText);
        }
        if (node->getChildren()) {
            for (gx::GXObject* child : *node->getChildren()) {
                englishTexts(static_cast<gx::GXNode*>(child), found);
            }
        }
    }
    // A pop-up over the menu, placed as the menu places it; made once the
    // menu runs.
    template <typename Make>
    gx::GXNode* overMenu(Make make, int z)
    {
        KZMainLayer* layer = runMenu();
        auto* popup = layer ? make() : nullptr;
        if (!popup) {
            return nullptr;
        }
        layer->addChild(popup, z);
        popup->MakeInitialPos();
        tickFor(1.0f);
        return popup;
    }
    // A room pop-up, shown over the menu as the games service shows it.
    template <typename Make>
    gx::GXNode* inScene(Make make)
    {
        runMenu();
        gx::GXLayer* popup = make();
        if (!popup) {
            return nullptr;
        }
        m_pDirector->getRunningScene()->addChild(popup, 100);
        tickFor(1.0f);
        return popup;
    }
    KZSelectLayer* selection()
    {
        m_pGameInfo->m_nGameMode = 0;
        m_pGameInfo->m_nNetworkGame = 0;
        m_pGameInfo->m_bTryOut = false;
        KZSelectScroll::s_nLastCharacter = 0;
        m_pDirector->replaceScene(KZSelectLayer::scene());
        tickFor(1.5f);
        return runningLayer<KZSelectLayer>();
    }
    gx::GXNode* equipment(bool parts)
    {
        KZSelectLayer* layer = selection();
        if (!layer) {
            return nullptr;
        }
        layer->buttonClick(layer->getEquipButton(), gx::ui::kTouchEventEnded);
        tickFor(1.0f);
        KZEquipLayer* screen = childOf<KZEquipLayer>(layer);
        if (screen && parts) {
            screen->MenuButtonEvent(screen->getMenuButton("Button_parts"), gx::ui::kTouchEventEnded);
            tickFor(1.0f);
        }
        return screen;
    }
    gx::GXNode* pausePanel()
    {
        startMatch(1);
        m_pUser->SetTutorialState(-1);
        KZPlayLayer* match = runMatchScene();
        if (!match) {
            return nullptr;
        }
        tickFor(2.0f);
        match->PauseButtonPressed(nullptr);
        tickFor(0.6f);
        return childOf<KZPauseLayer>(match);
    }
};

TEST_F(KoreanTextTest, EveryTextTheGameDrawsIsKorean)
{
    const struct {
        const char* name;
        std::function<gx::GXNode*()> open;
    } screens[] = {
        {"main menu", [this]() -> gx::GXNode* { return runMenu(); }},
        {"pause panel", [this] { return pausePanel(); }},
        {"achievements", [this] { return overMenu([] { return Achievement::create(); }, 14); }},
        {"fighter stats", [this]() -> gx::GXNode* { return selection(); }},
        {"equipment sets", [this] { return equipment(false); }},
        {"equipment parts", [this] { return equipment(true); }},
        {"practice", [this] { return overMenu([] { return PracticeMode::create(nullptr); }, 14); }},
        {"multiplayer", [this] { return overMenu([] { return MultiplayerMode::create(nullptr); }, 14); }},
        {"play with a friend", [this] { return overMenu([] { return MatchmakerPopup::create(2, 2); }, 16); }},
        {"games nearby", [this] { return overMenu([] { return PeerPicker::create(); }, 16); }},
        {"room invitation",
         [this] { return inScene([] { return InviteFriendsPopup::create(InviteFriendsPopup::kInvite, ""); }); }},
        {"room code", [this] { return inScene([] { return IncomingInvitesPopup::create({}); }); }},
        {"guide's watch step", [this]() -> gx::GXNode* { return startMatch(6); }},
    };
    std::set<std::string> names;
    for (int i = 0; i < KZMonStd::kCharacterCount; ++i) {
        if (KZMonsterInfo* record = m_pUser->GetMonsterInfo(static_cast<short>(i))) {
            names.insert(record->m_szName);
        }
    }
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.name);
        gx::GXNode* root = screen.open();
        ASSERT_NE(root, nullptr) << "did not open";
        std::vector<std::string> english;
        englishTexts(root, english);
        for (const std::string& text : english) {
            // The fighters' names are names, kept in the save as they are.
            if (!names.count(text)) {
                ADD_FAILURE() << screen.name << " draws English text: \"" << text << "\"";
            }
        }
    }
}

// The friend dialog's join address stays on one line inside its box, in
// Korean's wider font as in English.
TEST_F(KoreanTextTest, TheJoinAddressKeepsToItsBox)
{
    for (int language : {gx::kLanguageEnglish, gx::kLanguageKorean}) {
        SCOPED_TRACE(language);
        g_language = language;
        auto* popup = static_cast<MatchmakerPopup*>(overMenu([] { return MatchmakerPopup::create(2, 2); }, 16));
        ASSERT_NE(popup, nullptr);
        gx::GXTextFieldTTF* field = popup->getAddressField();
        const gx::GXSize box = field->getParent()->getContentSize();
        const gx::GXSize text = field->getContentSize();
        const gx::GXSize oneLine =
            gx::GXLabelTTF::create("0", field->getFontName(), field->getFontSize())->getContentSize();
        EXPECT_LT(text.height, oneLine.height * 1.5f) << "one line, not broken";
        EXPECT_LE(text.width * field->getScaleX(), box.width - 8) << "inside the box";
        EXPECT_NE(std::string(field->getString()).find("127.0.0.1:"), std::string::npos);
    }
}

}  // namespace
