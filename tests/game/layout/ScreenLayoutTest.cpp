#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/foundation/GXAffineTransform.h"
#include "engine/label_nodes/GXLabelProtocol.h"
#include "engine/menu_nodes/GXMenu.h"
#include "engine/menu_nodes/GXMenuItem.h"
#include "engine/misc_nodes/GXProgressTimer.h"
#include "engine/platform/GXApplicationProtocol.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/support/GXRandom.h"
#include "extensions/controls/GXScale9Sprite.h"
#include "extensions/studio/Armature/GXArmature.h"
#include "extensions/studio/widgets/Button.h"
#include "extensions/studio/widgets/ImageView.h"
#include "extensions/studio/widgets/Widget.h"
#include "game/fighters/KZMonster.h"
#include "game/match/NWChating.h"
#include "game/screens/ADBanner.h"
#include "game/screens/Achievement.h"
#include "game/screens/DailyBonus.h"
#include "game/screens/DailyNode.h"
#include "game/screens/HowTo.h"
#include "game/screens/KZEquipLayer.h"
#include "game/screens/KZMainLayer.h"
#include "game/screens/KZPauseLayer.h"
#include "game/screens/KZSelectLayer.h"
#include "game/screens/KZSelectNode.h"
#include "game/screens/KZSelectScroll.h"
#include "game/screens/MagicStatUI.h"
#include "game/screens/MessageBox.h"
#include "game/screens/MultiplayerMode.h"
#include "game/screens/Option.h"
#include "game/screens/PracticeMode.h"
#include "game/screens/TopMessage.h"
#include "game/screens/TourCard.h"
#include "game/screens/TourLayer.h"
#include "game/screens/TutorialMaster.h"
#include "game/screens/TutorialMessage.h"
#include "game/screens/UserAlert.h"
#include "game/screens/UserStat.h"
#include "game/screens/Versus.h"
#include "game/screens/online/BoardPopup.h"
#include "game/screens/online/MatchmakerPopup.h"
#include "game/screens/online/PeerPicker.h"
#include "game/shell/KZClock.h"
#include "game/shell/KZUtils.h"
#include "tests/game/layout/LayoutCheck.h"
#include "tests/game/match/FinishFixture.h"
#include "tests/game/screens/Newcomer.h"
#include "tests/game/screens/StripPlacement.h"

namespace {

using gx::GXNode;
using gx::test::LayoutCheck;

// Every screen and pop-up of the game as a player meets it, one frame of
// each drawn headless, kept as a picture and read from the node tree: every
// text stays inside its panel and the screen, no text hides under a picture
// drawn over it, and no two buttons share a spot.
gx::GXRect boxOf(GXNode* node);
bool overlaps(const gx::GXRect& a, const gx::GXRect& b);

struct Screen {
    const char* name;
    // Builds the screen and returns the node whose subtree is checked (the
    // pop-up, or the running scene's layer).
    std::function<GXNode*(class ScreenLayoutTest&)> open;
};

class ScreenLayoutTest : public FinishTest, public ::testing::WithParamInterface<std::tuple<Screen, int>> {
public:
    using FinishTest::m_pGameInfo;
    using FinishTest::m_pUser;
    using FinishTest::setMatch;

    void SetUp() override
    {
        FinishTest::SetUp();
        m_bDrawn = true;
        g_language = std::get<1>(GetParam());
        m_pGameInfo->m_bMenuEntered = true;
        m_pGameInfo->m_nSlideType = 0;
        m_pUser->SetTutorialState(-1);
        m_pUser->m_nDailyTime = KZClock::now();
        m_pUser->m_bDailyPending = false;
        KZMainLayer::s_nBannerOpenings = 1;
        g_bFirstEntry = false;
        m_pDirector->setSkipDraw(true);
    }
    void TearDown() override
    {
        if (m_bHeld) {
            touch(&gx::GXEGLView::handleTouchesEnd, m_held);
        }
        m_pDirector->setSkipDraw(false);
        g_language = gx::kLanguageEnglish;
        m_pGameInfo->m_nNetworkGame = 0;
        m_pGameInfo->m_nTutorialCount = 0;
        FinishTest::TearDown();
    }

    // Runs a scene in place of the last one and lets it settle.
    template <typename Layer>
    Layer* run(gx::GXScene* scene, float seconds)
    {
        m_pDirector->replaceScene(scene);
        settle(seconds);
        return running<Layer>();
    }
    template <typename Layer>
    Layer* running() const
    {
        gx::GXScene* scene = m_pDirector->getRunningScene();
        if (!scene || !scene->getChildren() || scene->getChildren()->count() == 0) {
            return nullptr;
        }
        return dynamic_cast<Layer*>(static_cast<GXNode*>(scene->getChildren()->objectAtIndex(0)));
    }
    void settle(float seconds) { tick(static_cast<int>(seconds * 60 + 0.5f)); }
    KZMainLayer* menu() { return run<KZMainLayer>(KZMainLayer::scene(), 1.5f); }
    // A pop-up of the menu, opened as the menu opens it.
    template <typename Make>
    auto onMenu(Make make, int z, float seconds = 1.0f) -> decltype(make())
    {
        KZMainLayer* layer = menu();
        auto* popup = layer ? make() : nullptr;
        if (!popup) {
            return nullptr;
        }
        layer->addChild(popup, z);
        popup->MakeInitialPos();
        settle(seconds);
        return popup;
    }
    // The statistics over the options; with `held` a finger rests on the
    // middle medal and its explanation shows while held.
    UserStat* statistics(bool held)
    {
        Option* option = onMenu([] { return Option::create(); }, 16);
        UserStat* stats = option ? UserStat::create() : nullptr;
        if (!stats) {
            return nullptr;
        }
        stats->MakeInitialPos();
        option->addChild(stats, 14);
        settle(1.0f);
        GXNode* medal = stats->getCountLabel(4) ? stats->getCountLabel(4)->getParent() : nullptr;
        if (medal && held) {
            hold(medal->convertToWorldSpace(gx::GXPoint(0, 0)));
        }
        settle(0.5f);
        return stats;
    }
    KZSelectLayer* select(int mode)
    {
        m_pGameInfo->m_nGameMode = mode;
        m_pGameInfo->m_bTryOut = false;
        m_pUser->m_nLastTime = KZClock::now() - 60;
        KZSelectScroll::s_nLastCharacter = 0;
        return run<KZSelectLayer>(KZSelectLayer::scene(), 1.5f);
    }
    // The first child of parent that is a T.
    template <typename T>
    static T* childOf(GXNode* parent)
    {
        for (gx::GXObject* child : *parent->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) {
                return found;
            }
        }
        return nullptr;
    }
    // The selection strip centred on a character, as a swipe leaves it.
    void centre(KZSelectLayer* layer, int entry)
    {
        PlaceStripOn(layer->getScroll(), entry);
        settle(0.5f);
    }
    // The equipment screen of the first fighter, on its sets or its parts.
    KZEquipLayer* equipment(bool parts)
    {
        KZSelectLayer* layer = select(0);
        if (!layer) {
            return nullptr;
        }
        layer->buttonClick(layer->getEquipButton(), gx::ui::kTouchEventEnded);
        settle(1.0f);
        KZEquipLayer* screen = childOf<KZEquipLayer>(layer);
        if (screen && parts) {
            screen->MenuButtonEvent(screen->getMenuButton("Button_parts"), gx::ui::kTouchEventEnded);
            settle(1.0f);
        }
        return screen;
    }
    // A match in the player's control layout (pads on the left unless a
    // screen says otherwise), the special charged so that its button shows.
    KZPlayLayer* match(int mode, int subMode, float seconds)
    {
        m_pGameInfo->m_nControlType = m_nControlType;
        KZPlayLayer* layer = startMode(mode, subMode, 0, 1);
        if (KZMonster* own = layer ? layer->GetMonster(0) : nullptr) {
            own->boost = 100;
            own->boostLocked = true;
        }
        settle(seconds);
        return layer;
    }
    // The match under the finish of a match ended with these scores; with
    // `recorded` the player records video, and the finish shows the
    // recording's card. With `fromNet` the two fighters stand that far from
    // the net as the match ends.
    KZPlayLayer* finish(int mode, int own, int other, bool recorded = false, float fromNet = 0)
    {
        KZPlayLayer* layer = startMode(mode, -1, 0, 1);
        if (!layer) {
            return nullptr;
        }
        // The match starts a second after it opens, and would put the fighters
        // back at their start under the finish.
        settle(1.2f);
        for (int slot = 0; slot < 2 && fromNet > 0; ++slot) {
            if (KZMonster* fighter = layer->monsters[slot]) {
                fighter->setPositionX(480 + (slot == 0 ? -fromNet : fromNet));
            }
        }
        // Switched on once the match runs, so that nothing is encoded.
        m_pUser->m_nRecording = recorded ? 1 : 0;
        KZFinishLayer* finishLayer = finishWith(layer, own, other, {3, 2, 1, 4, 0, 2});
        if (finishLayer) {
            runToButtons(finishLayer, 30);
        }
        m_pUser->m_nRecording = 0;
        return finishLayer ? layer : nullptr;
    }

    // The tournament screen: its first page of the round of 32, or, with a
    // podium, the ending of a tournament whose bracket entrants were 0, 4,
    // ..., 28 and whose places 1 to 4 went to `podium` (the player's the
    // first).
    TourLayer* tournament(const std::vector<int>& podium, bool lastEight = false)
    {
        m_pGameInfo->ResetGameInformation(true);
        m_pGameInfo->m_nGameMode = 4;
        m_pGameInfo->m_aMonsterInfo[0].ResetMonsterInfo(0);
        m_pUser->m_nRateAppState = 0;
        if (lastEight || !podium.empty()) {
            // Entrants 0, 4, ..., 28 reached the bracket, the player's among them.
            m_pGameInfo->InitTourInformation();
            m_pGameInfo->m_nTourMySlot = lastEight ? 8 : podium[0];
            for (int entrant = 0; entrant < KZGameInfo::kTourSlots; ++entrant) {
                m_pGameInfo->m_nTourValue[entrant] = entrant % 4 == 0 ? 8 : (entrant % 2 ? 32 : 16);
                m_pGameInfo->m_bTourAlive[entrant] = lastEight && entrant % 4 == 0;
            }
            m_pGameInfo->m_nTourState = 8;
        }
        if (lastEight) {
            return run<TourLayer>(TourLayer::scene(), 2.1f);
        }
        if (!podium.empty()) {
            for (size_t place = 0; place < podium.size(); ++place) {
                m_pGameInfo->m_nTourValue[podium[place]] = static_cast<int>(place) + 1;
            }
            m_pGameInfo->m_bTourAlive[podium[0]] = true;
            m_pGameInfo->m_nTourState = 1;
        }
        TourLayer* layer = run<TourLayer>(TourLayer::scene(), podium.empty() ? 1.5f : 5.0f);
        return layer;
    }

    // A tournament as the game plays it for a player who loses the first
    // match: the versus screen, the match and its finish, which brings the
    // tournament back; the player reads the notice of being out and closes
    // it, and the pages play on until the bracket of the last eight stands
    // with its first pair chosen.
    TourLayer* outInTheFirstRound()
    {
        gx::gxRandomSeed(3);
        if (!tournament({})) {
            return nullptr;
        }
        const auto waitFor = [this](const std::function<bool()>& check, float seconds) {
            for (int frame = 0; frame < static_cast<int>(seconds * 60) && !check(); ++frame) {
                tick();
            }
            return check();
        };
        if (!waitFor([this] { return running<KZPlayLayer>() != nullptr; }, 120)) {
            return nullptr;
        }
        settle(1.2f);
        if (!finishWith(running<KZPlayLayer>(), 2, 5, {3, 2, 1, 4, 0, 2}) ||
            !waitFor([this] { return running<TourLayer>() != nullptr; }, 30)) {
            return nullptr;
        }
        TourLayer* layer = running<TourLayer>();
        if (!waitFor([layer] { return childOf<MessageBox>(layer) != nullptr; }, 2)) {
            return nullptr;
        }
        settle(0.5f);
        MessageBox* notice = childOf<MessageBox>(layer);
        notice->MenuCallback(notice->getAcceptItem());
        if (!waitFor([layer] { return layer->m_pGameInfo->m_nTourState == 8 && layer->m_pCardA && !layer->m_bBusy; },
                     120)) {
            return nullptr;
        }
        settle(0.1f);
        return layer;
    }

    // The pause panel over a running match, opened by its pause button; in
    // a network match it has no "give up". With `ask`, "give up" was
    // pressed and its question stands over the panel.
    KZPauseLayer* pause(int network, bool ask)
    {
        KZPlayLayer* layer = match(0, -1, 2.0f);
        if (!layer) {
            return nullptr;
        }
        m_pGameInfo->m_nNetworkGame = network;
        layer->PauseButtonPressed(nullptr);
        m_pGameInfo->m_nNetworkGame = 0;
        KZPauseLayer* panel = childOf<KZPauseLayer>(layer);
        settle(0.6f);
        if (panel && ask) {
            panel->MenuCallback(panel->menuItems[0]);
            settle(0.5f);
        }
        return panel;
    }

    // A newcomer's tutorial at a step of its script: the first steps over
    // the menu, the rest over a practice match on course 0.
    void newcomer(int step) { MakeNewcomer(m_pUser, m_pGameInfo, step); }
    KZPlayLayer* lesson(int step, float seconds)
    {
        newcomer(step);
        setMatch(0, 1, 0);
        m_pGameInfo->m_nGameMode = 3;
        m_pGameInfo->m_nSubMode = 0;
        m_pDirector->replaceScene(KZPlayLayer::scene());
        settle(seconds);
        return g_currentPlayLayer && g_currentPlayLayer->tutorial ? g_currentPlayLayer : nullptr;
    }

    // Puts a finger down at a design point (the view shows the design at
    // its own size) and keeps it there until the test ends.
    void hold(const gx::GXPoint& at)
    {
        m_held = at;
        m_bHeld = true;
        touch(&gx::GXEGLView::handleTouchesBegin, at);
        tick();
    }
    static void touch(void (gx::GXEGLView::*entry)(int, int[], float[], float[]), const gx::GXPoint& at)
    {
        int ids[] = {1};
        float xs[] = {at.x};
        float ys[] = {640 - at.y};
        (gx::GXEGLView::sharedOpenGLView()->*entry)(1, ids, xs, ys);
    }

    // Of the controls that stand across the screen's edge, those whose
    // picture still shows on the edge line: a button cut in two. Each is
    // drawn once with and once without it, the clock held so that only the
    // control changes.
    std::vector<std::string> cutByTheEdge(const std::vector<GXNode*>& tabs)
    {
        std::vector<std::string> found;
        gx::GXScheduler* scheduler = m_pDirector->getScheduler();
        const float timeScale = scheduler->getTimeScale();
        scheduler->setTimeScale(0);
        for (GXNode* tab : tabs) {
            if (!tab || !tab->isVisible()) {
                continue;
            }
            const gx::GXRect box = boxOf(tab);
            const gx::GXRect screen(0, 0, 960, 640);
            if (!overlaps(box, screen) ||
                (box.getMinX() >= 0 && box.getMaxX() <= 960 && box.getMinY() >= 0 && box.getMaxY() <= 640)) {
                continue;
            }
            m_pDirector->drawNextFrame();
            const std::vector<uint8_t> with = drawFrame();
            tab->setVisible(false);
            m_pDirector->drawNextFrame();
            const std::vector<uint8_t> without = drawFrame();
            tab->setVisible(true);
            if (differsOnTheEdge(with, without, box)) {
                char text[128];
                std::snprintf(text, sizeof(text), "a control (%.0f,%.0f %.0fx%.0f) is cut by the screen's edge",
                              box.origin.x, box.origin.y, box.size.width, box.size.height);
                found.push_back(text);
            }
        }
        scheduler->setTimeScale(timeScale);
        return found;
    }
    // Whether the two frames differ on the screen's edge lines within the box.
    bool differsOnTheEdge(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, const gx::GXRect& box) const
    {
        const int width = s_pView->lastFrameWidth();
        const int height = s_pView->lastFrameHeight();
        const float across = width / 960.0f;
        const float down = height / 640.0f;
        const int left = std::max(0, static_cast<int>(box.getMinX() * across));
        const int right = std::min(width - 1, static_cast<int>(box.getMaxX() * across));
        const int top = std::max(0, static_cast<int>((640 - box.getMaxY()) * down));
        const int bottom = std::min(height - 1, static_cast<int>((640 - box.getMinY()) * down));
        auto differs = [&](int x, int y) {
            const size_t at = (static_cast<size_t>(y) * width + x) * 4;
            for (int c = 0; c < 3; ++c) {
                if (std::abs(a[at + c] - b[at + c]) > 24) {
                    return true;
                }
            }
            return false;
        };
        // Two pixels in from each edge the box crosses.
        for (int y = top; y <= bottom; ++y) {
            for (int x : {0, 1, width - 2, width - 1}) {
                if (x >= left && x <= right && differs(x, y)) {
                    return true;
                }
            }
        }
        for (int x = left; x <= right; ++x) {
            for (int y : {0, 1, height - 2, height - 1}) {
                if (y >= top && y <= bottom && differs(x, y)) {
                    return true;
                }
            }
        }
        return false;
    }
    int m_nControlType = 1;
    gx::GXPoint m_held;
    bool m_bHeld = false;

    // Draws the settled screen once and keeps it for a person to look at.
    std::vector<uint8_t> picture(const std::string& name)
    {
        m_pDirector->drawNextFrame();
        std::vector<uint8_t> frame = drawFrame();
        const char* output = std::getenv("GX_TEST_OUTPUT");
        const std::string folder = std::string(output && *output ? output : "/tmp") + "/layout";
        std::filesystem::create_directories(folder);
        gx::gxWriteRGBAToPNG(folder + "/" + name + ".png", frame, s_pView->lastFrameWidth(),
                             s_pView->lastFrameHeight());
        LayoutCheck::addToSheet(name, frame, s_pView->lastFrameWidth(), s_pView->lastFrameHeight(),
                                folder + "/contact-sheet.png");
        return frame;
    }
};

// The own fighter's controls in a match are sprites the layer reads
// touches on: they count as buttons. The special button stands on the
// screen's edge with half its picture beyond it, a tab whose inner face
// shows.
std::vector<GXNode*> matchControls(KZPlayLayer* match)
{
    return {match->leftPadSprites[0], match->rightPadSprites[0], match->jumpButtonSprites[0],
            match->specialButtonSprites[0]};
}

gx::GXRect boxOf(GXNode* node)
{
    const gx::GXSize size = node->getContentSize();
    return gx::GXRectApplyAffineTransform(gx::GXRect(0, 0, size.width, size.height), node->getNodeToWorldTransform());
}

// A fighter's box: what its armature's bones show, in world points.
gx::GXRect fighterBox(KZMonster* fighter)
{
    GXNode* armature = fighter->armature;
    return gx::GXRectApplyAffineTransform(armature->getBoundingBox(), armature->getParent()->getNodeToWorldTransform());
}

bool overlaps(const gx::GXRect& a, const gx::GXRect& b)
{
    return std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX()) > 2 &&
           std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY()) > 2;
}

// The match's own rules: the pads leave the own fighter in sight, the jump
// button the opponent, and the special button's face is on the screen.
std::vector<std::string> matchFaults(KZPlayLayer* match)
{
    std::vector<std::string> found;
    KZMonster* own = match->GetMonster(0);
    KZMonster* other = own ? own->opponent : nullptr;
    if (!own || !other) {
        return {"a fighter is missing"};
    }
    for (GXNode* pad : {match->leftPadSprites[0], match->rightPadSprites[0]}) {
        if (overlaps(boxOf(pad), fighterBox(own))) {
            found.push_back("a move pad covers the own fighter");
        }
    }
    if (overlaps(boxOf(match->jumpButtonSprites[0]), fighterBox(other))) {
        found.push_back("the jump button covers the opponent");
    }
    return found;
}

gx::GXRect spanning(const gx::GXRect& a, const gx::GXRect& b)
{
    const float left = std::min(a.getMinX(), b.getMinX());
    const float bottom = std::min(a.getMinY(), b.getMinY());
    return gx::GXRect(left, bottom, std::max(a.getMaxX(), b.getMaxX()) - left,
                      std::max(a.getMaxY(), b.getMaxY()) - bottom);
}

// What a node and the nodes under it draw, as one box (a display such as
// the gauge is a bare node holding its pictures).
gx::GXRect drawnBox(GXNode* node)
{
    gx::GXRect box = boxOf(node);
    bool found = box.size.width > 0 && box.size.height > 0;
    if (!node->getChildren()) {
        return box;
    }
    for (gx::GXObject* object : *node->getChildren()) {
        auto* child = static_cast<GXNode*>(object);
        if (!child->isVisible()) {
            continue;
        }
        const gx::GXRect inner = drawnBox(child);
        if (inner.size.width > 0 && inner.size.height > 0) {
            box = found ? spanning(box, inner) : inner;
            found = true;
        }
    }
    return box;
}

// The guide's hand points at what its step talks about: the fingertip
// (the hand's anchor) lies on the control or display of its target.
std::vector<std::string> handFaults(KZPlayLayer* match)
{
    TutorialMaster* tutorial = match->tutorial;
    gx::GXSprite* hand = tutorial->getHand(0);
    const gx::GXPoint tip = hand->getParent()->convertToWorldSpace(hand->getPosition());
    if (!gx::GXRect(0, 0, 960, 640).containsPoint(tip)) {
        return {"the guide's hand points off the screen"};
    }
    std::vector<gx::GXRect> targets;
    switch (tutorial->getStep().handTarget) {
    case 3:
        // The sweep runs from one pad across to the other.
        targets = {spanning(boxOf(match->leftPadSprites[0]), boxOf(match->rightPadSprites[0]))};
        break;
    case 5:
        targets = {boxOf(match->specialButtonSprites[0])};
        break;
    case 6:
        targets = {drawnBox(match->magicStats[0])};
        break;
    case 7:
        targets = {boxOf(match->jumpButtonSprites[0])};
        break;
    case 9:
        targets = {boxOf(reinterpret_cast<GXNode*>(match->clockLabel))};
        break;
    default:
        return {};
    }
    for (const gx::GXRect& target : targets) {
        if (target.containsPoint(tip)) {
            return {};
        }
    }
    char text[96];
    std::snprintf(text, sizeof(text), "the guide's hand at (%.0f,%.0f) points beside its target %d", tip.x, tip.y,
                  tutorial->getStep().handTarget);
    return {text};
}

const Screen kScreens[] = {
    {"title",
     [](ScreenLayoutTest& t) -> GXNode* {
         t.m_pGameInfo->m_bMenuEntered = false;
         return t.run<KZMainLayer>(KZMainLayer::scene(), 1.0f);
     }},
    {"main-menu", [](ScreenLayoutTest& t) -> GXNode* { return t.menu(); }},
    {"main-menu-banner",
     [](ScreenLayoutTest& t) -> GXNode* {
         KZMainLayer* layer = t.menu();
         if (!layer || !layer->getBanner()) {
             return nullptr;
         }
         layer->getBanner()->SetState(0, false);
         t.settle(1.5f);
         return layer;
     }},
    {"options", [](ScreenLayoutTest& t) -> GXNode* { return t.onMenu([] { return Option::create(); }, 16); }},
    {"statistics", [](ScreenLayoutTest& t) -> GXNode* { return t.statistics(true); }},
    {"statistics-title", [](ScreenLayoutTest& t) -> GXNode* { return t.statistics(false); }},
    {"how-to-page", [](ScreenLayoutTest& t) -> GXNode* { return t.onMenu([] { return HowTo::create(); }, 16); }},
    {"achievements", [](ScreenLayoutTest& t) -> GXNode* { return t.onMenu([] { return Achievement::create(); }, 14); }},
    {"daily-bonus",
     [](ScreenLayoutTest& t) -> GXNode* { return t.onMenu([] { return DailyBonus::create(); }, 13, 3.0f); }},
    {"multiplayer-menu",
     [](ScreenLayoutTest& t) -> GXNode* { return t.onMenu([] { return MultiplayerMode::create(nullptr); }, 14); }},
    {"practice-menu",
     [](ScreenLayoutTest& t) -> GXNode* { return t.onMenu([] { return PracticeMode::create(nullptr); }, 14); }},
    {"boards",
     [](ScreenLayoutTest& t) -> GXNode* {
         if (!t.menu()) {
             return nullptr;
         }
         BoardPopup* boards = BoardPopup::Show(0);
         t.settle(1.0f);
         return boards;
     }},
    {"peer-picker", [](ScreenLayoutTest& t) -> GXNode* { return t.onMenu([] { return PeerPicker::create(); }, 16); }},
    {"matchmaker",
     [](ScreenLayoutTest& t) -> GXNode* { return t.onMenu([] { return MatchmakerPopup::create(2, 2); }, 16); }},
    {"selection", [](ScreenLayoutTest& t) -> GXNode* { return t.select(0); }},
    {"selection-unlock-box",
     [](ScreenLayoutTest& t) -> GXNode* {
         t.m_pUser->m_aMonsterInfo[1].m_bUnlocked = false;
         KZSelectLayer* layer = t.select(0);
         if (!layer) {
             return nullptr;
         }
         t.centre(layer, 1);
         KZSelectNode* entry = layer->getScroll()->getEntry(1);
         if (!entry || !entry->getLockButton()) {
             return nullptr;
         }
         entry->LockClick(entry->getLockButton());
         t.settle(0.6f);
         return t.childOf<MessageBox>(entry);
     }},
    {"equipment", [](ScreenLayoutTest& t) -> GXNode* { return t.equipment(false); }},
    {"equipment-parts", [](ScreenLayoutTest& t) -> GXNode* { return t.equipment(true); }},
    // The portraits in place, then a mission drawn over them.
    {"versus",
     [](ScreenLayoutTest& t) -> GXNode* {
         t.setMatch(0, 1, 1);
         return t.run<Versus>(Versus::scene(), 1.2f);
     }},
    {"versus-mission",
     [](ScreenLayoutTest& t) -> GXNode* {
         t.setMatch(0, 1, 1);
         return t.run<Versus>(Versus::scene(), 2.0f);
     }},
    {"match", [](ScreenLayoutTest& t) -> GXNode* { return t.match(0, -1, 4.0f); }},
    {"match-buttons-left",
     [](ScreenLayoutTest& t) -> GXNode* {
         t.m_nControlType = 0;
         return t.match(0, -1, 4.0f);
     }},
    {"quick-chat",
     [](ScreenLayoutTest& t) -> GXNode* {
         KZPlayLayer* layer = t.match(0, -1, 1.0f);
         NWChating* chat = layer ? NWChating::create() : nullptr;
         if (!chat) {
             return nullptr;
         }
         layer->addChild(chat, 50);
         chat->UpdateMessageList(21);
         chat->MakeInitialPos();
         chat->TabClicked(nullptr);
         t.settle(1.0f);
         return chat;
     }},
    {"practice-course-0", [](ScreenLayoutTest& t) -> GXNode* { return t.match(3, 0, 3.0f); }},
    {"practice-course-1", [](ScreenLayoutTest& t) -> GXNode* { return t.match(3, 1, 3.0f); }},
    {"practice-course-2", [](ScreenLayoutTest& t) -> GXNode* { return t.match(3, 2, 3.0f); }},
    {"tournament-round", [](ScreenLayoutTest& t) -> GXNode* { return t.tournament({}); }},
    // The bracket of the last eight, its first pair about to clash.
    {"tournament-final-eight", [](ScreenLayoutTest& t) -> GXNode* { return t.tournament({}, true); }},
    // The player out in the last eight: the end menu's home button comes up
    // at the foot of the bracket, beside its last cards.
    {"tournament-final-eight-out",
     [](ScreenLayoutTest& t) -> GXNode* {
         TourLayer* layer = t.tournament({}, true);
         if (layer) {
             layer->ShowEndMenu();
             t.settle(0.5f);
         }
         return layer;
     }},
    // The player lost the first match and stayed to watch: the pages turned
    // to the bracket of the last eight, and the home button, up since the
    // loss, left the corner where the bracket's bottom card stands.
    {"tournament-out-first-round-final-eight", [](ScreenLayoutTest& t) -> GXNode* { return t.outInTheFirstRound(); }},
    {"tournament-result",
     [](ScreenLayoutTest& t) -> GXNode* {
         return t.tournament({4, 0, 8, 12});
     }},
    {"pause-panel", [](ScreenLayoutTest& t) -> GXNode* { return t.pause(0, false); }},
    {"pause-panel-network", [](ScreenLayoutTest& t) -> GXNode* { return t.pause(1, false); }},
    {"pause-give-up-box",
     [](ScreenLayoutTest& t) -> GXNode* {
         // The question is the panel's while it stands: its own buttons take
         // the touches, and the panel's wait under it.
         KZPauseLayer* panel = t.pause(0, true);
         return panel ? t.childOf<MessageBox>(panel) : nullptr;
     }},
    {"tutorial-menu-bubble",
     [](ScreenLayoutTest& t) -> GXNode* {
         // The guide stands over the dimmed menu, which waits under it.
         t.newcomer(1);
         KZMainLayer* layer = t.run<KZMainLayer>(KZMainLayer::scene(), 2.0f);
         return layer ? t.childOf<TutorialMaster>(layer) : nullptr;
     }},
    // The steps that show the match's controls one by one: the pads, the
    // jump button, the gauge, the special button, the clock.
    {"tutorial-step-6", [](ScreenLayoutTest& t) -> GXNode* { return t.lesson(6, 1.5f); }},
    {"tutorial-step-7", [](ScreenLayoutTest& t) -> GXNode* { return t.lesson(7, 1.5f); }},
    {"tutorial-step-8", [](ScreenLayoutTest& t) -> GXNode* { return t.lesson(8, 1.5f); }},
    {"tutorial-step-9", [](ScreenLayoutTest& t) -> GXNode* { return t.lesson(9, 1.5f); }},
    {"tutorial-step-10", [](ScreenLayoutTest& t) -> GXNode* { return t.lesson(10, 1.5f); }},
    // A lesson's panel as it comes down, and the spike lesson once its
    // countdown has begun.
    {"tutorial-lesson-panel", [](ScreenLayoutTest& t) -> GXNode* { return t.lesson(13, 1.0f); }},
    {"tutorial-countdown", [](ScreenLayoutTest& t) -> GXNode* { return t.lesson(33, 1.6f); }},
    // A finish is checked with the match it ends, as the two are seen together.
    {"finish-win", [](ScreenLayoutTest& t) -> GXNode* { return t.finish(0, 5, 2); }},
    {"finish-loss", [](ScreenLayoutTest& t) -> GXNode* { return t.finish(0, 2, 5); }},
    {"finish-video", [](ScreenLayoutTest& t) -> GXNode* { return t.finish(0, 5, 2, true); }},
    {"survival-result", [](ScreenLayoutTest& t) -> GXNode* { return t.finish(1, 2, 5); }},
    // The fighters ended the match at the net, where the result panel stands.
    {"survival-result-at-net", [](ScreenLayoutTest& t) -> GXNode* { return t.finish(1, 2, 5, false, 60); }},
};

TEST_P(ScreenLayoutTest, TextsStayInTheirPanelsAndButtonsApart)
{
    const Screen& screen = std::get<0>(GetParam());
    GXNode* root = screen.open(*this);
    ASSERT_NE(root, nullptr) << screen.name << " did not open";
    const std::string name = std::string(screen.name) + (g_language == gx::kLanguageKorean ? "-ko" : "-en");
    picture(name);
    LayoutCheck::Roles roles;
    if (auto* layer = dynamic_cast<KZMainLayer*>(root)) {
        // The social menu rests at the screen's foot with its first button
        // in sight, to be pulled up.
        for (gx::GXObject* item : *layer->getSocialMenu()->getChildren()) {
            roles.tabs.push_back(static_cast<GXNode*>(item));
        }
    }
    if (auto* bonus = dynamic_cast<DailyBonus*>(root)) {
        // A day taken is stamped across its card, amount and all.
        for (int step = 0; step < DailyNode::kSteps; ++step) {
            gx::GXSprite* stamp = bonus->getNode(step)->getStamp();
            if (stamp->getOpacity() > 0) {
                roles.overlays.push_back(stamp);
            }
        }
    }
    if (auto* pause = dynamic_cast<KZPauseLayer*>(root)) {
        // The banner that tells a network match it paused comes down over
        // the panel: it leaves the panel's buttons in sight.
        TopMessage* banner = g_topMessage;
        // Its picture hangs round the node's origin: the box is the picture's.
        gx::GXSprite* picture = banner ? childOf<gx::GXSprite>(banner) : nullptr;
        const gx::GXRect bannerBox = picture && banner->isVisible() ? boxOf(picture) : gx::GXRect();
        for (GXNode* button : {static_cast<GXNode*>(pause->menuItems[0]), static_cast<GXNode*>(pause->menuItems[1]),
                               static_cast<GXNode*>(pause->menuItems[2]), static_cast<GXNode*>(pause->menuItems[3]),
                               static_cast<GXNode*>(pause->resumeItem)}) {
            if (button->isVisible() && overlaps(bannerBox, boxOf(button))) {
                ADD_FAILURE() << name << ": the top banner covers a button of the pause panel";
            }
        }
    }
    if (auto* box = dynamic_cast<MessageBox*>(root)) {
        // A question's buttons belong to its panel: they stand on it.
        for (GXNode* button :
             {static_cast<GXNode*>(box->getCancelItem()), static_cast<GXNode*>(box->getAcceptItem())}) {
            const gx::GXRect panel = boxOf(box->getPanel());
            const gx::GXRect item = boxOf(button);
            if (button->isVisible() && !(panel.containsPoint(item.origin) &&
                                         panel.containsPoint(gx::GXPoint(item.getMaxX(), item.getMaxY())))) {
                ADD_FAILURE() << name << ": a button of the box hangs out of its panel";
            }
        }
    }
    if (auto* tour = dynamic_cast<TourLayer*>(root)) {
        // A card is read whole: its frame, the fighter in it and its score.
        for (TourCard* card : tour->m_pCards) {
            if (card) {
                roles.whole.push_back(card->m_pOutline);
            }
        }
    }
    // A stat bar is read to its end, which tells how strong the fighter is;
    // a mission's alert stands over the whole screen while it is read.
    auto* versus = dynamic_cast<Versus*>(root);
    if (versus && !childOf<UserAlert>(versus)) {
        for (auto& bars : versus->statBars) {
            roles.whole.insert(roles.whole.end(), std::begin(bars), std::end(bars));
        }
    }
    if (auto* layer = dynamic_cast<KZPlayLayer*>(root)) {
        roles.controls = matchControls(layer);
        roles.tabs = {layer->specialButtonSprites[0]};
        // The finish's dimming sheet puts the match behind it: the match's
        // controls are gone; its result title reads as words.
        if (KZFinishLayer* over = finishLayer(layer)) {
            roles.covers = {over->dimSprite};
            roles.words = {over->resultTitle};
        }
        // The guide's lessons place the own fighter and walk it themselves:
        // the match's own rules are for the match as it starts.
        if (!layer->soloPractice && !layer->tutorial && !layer->finished) {
            for (const std::string& fault : matchFaults(layer)) {
                ADD_FAILURE() << name << ": " << fault;
            }
        }
        if (TutorialMaster* tutorial = layer->tutorial) {
            for (const std::string& fault : handFaults(layer)) {
                ADD_FAILURE() << name << ": " << fault;
            }
            // A hand points at what it stands on; a lesson's panel comes
            // down over the top bar for the few seconds of its text and goes
            // up again before the count starts.
            roles.overlays = {tutorial->getHand(0), tutorial->getHand(1)};
            if (tutorial->getMessage()) {
                roles.overlays.push_back(tutorial->getMessage()->getBackground());
            }
        }
    }
    LayoutCheck check(gx::GXRect(0, 0, 960, 640));
    for (const std::string& fault : check.faults(root, roles)) {
        ADD_FAILURE() << name << ": " << fault;
    }
    for (const std::string& fault : cutByTheEdge(roles.tabs)) {
        ADD_FAILURE() << name << ": " << fault;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, ScreenLayoutTest,
                         ::testing::Combine(::testing::ValuesIn(kScreens),
                                            ::testing::Values(gx::kLanguageEnglish, gx::kLanguageKorean)),
                         [](const ::testing::TestParamInfo<ScreenLayoutTest::ParamType>& info) {
                             std::string name = std::get<0>(info.param).name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name + (std::get<1>(info.param) == gx::kLanguageKorean ? "_ko" : "_en");
                         });

}  // namespace
