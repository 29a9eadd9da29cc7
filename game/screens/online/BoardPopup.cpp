/*
 * Shows a modal leaderboard panel over the running screen. Show attaches it to the scene's first
 * layer, init builds the dimmer, the panel, the title, a grid of kRowCount + 1 rows of three
 * labels and the close and paging buttons, and ShowBoard fills them in. Each ShowBoard call blanks
 * the rows and asks Leaderboards for the top kRowCount scores asynchronously. ShowRows draws a
 * reply only if it belongs to the latest request and the popup is still attached. The popup
 * retains itself for each pending request and releases itself in the callback.
 */
#include "game/screens/online/BoardPopup.h"

#include <climits>
#include <string>

#include "engine/GXDirector.h"
#include "engine/actions/GXEaseBack.h"
#include "engine/actions/GXScaleTo.h"
#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXString.h"
#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/menu_nodes/GXMenu.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "engine/platform/GXCommon.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"
#include "game/online/LocalPlayer.h"
#include "game/screens/ScreenHelpers.h"
#include "game/shell/HC.h"
#include "game/shell/KZUtils.h"

namespace {

// The layer's touch priority; the menu's value is one below it.
const int kLayerPriority = -129;
const int kMenuPriority = -130;
const int kPopupZ = 40;
// Row 0 sits at y 408 in panel coordinates and each following row 36 lower, so row 9 is at 84.
const float kRowTop = 408;
const float kRowHeight = 36;
// The own row below the list, when the player is not among the best shown.
const float kOwnRowY = 408 - 36 * BoardPopup::kRowCount - 14;
// kInk is for ordinary rows, kOwnInk for the local player's row.
const gx::_gxColor3B kInk{89, 51, 29};
const gx::_gxColor3B kOwnInk{176, 62, 16};

std::string scoreText(long long value)
{
    // Values that fit in an int get thousands separators; outside that range, e.g. 3000000000, the
    // text falls back to plain digits from std::to_string.
    if (value >= INT_MIN && value <= INT_MAX) {
        return FormatThousands(static_cast<int>(value))->getCString();
    }
    return std::to_string(value);
}

}  // namespace

BoardPopup* BoardPopup::Show(int board)
{
    gx::GXScene* scene = gx::GXDirector::sharedDirector()->getRunningScene();
    // A missing scene and a board outside 0 to kBoardCount-1 are both rejected with a log line
    // whose suffix names the missing scene only when that was the cause.
    if (!scene || board < 0 || board >= Leaderboards::kBoardCount) {
        gx::gxLog("The leaderboard %d cannot be shown%s", board, scene ? "" : ": no screen runs");
        return nullptr;
    }
    BoardPopup* popup = create(board);
    if (!popup) {
        return nullptr;
    }
    // Over the screen's own layer, which carries the window's scale.
    gx::GXArray* children = scene->getChildren();
    // The scene's first child becomes the parent when there is one; a scene without children gets
    // the popup directly.
    gx::GXNode* parent = children && children->count() > 0 ? static_cast<gx::GXNode*>(children->objectAtIndex(0))
                                                           : static_cast<gx::GXNode*>(scene);
    parent->addChild(popup, kPopupZ);
    // Runs after addChild, so PopupCoverPosition sees the popup already in its parent.
    popup->MakeInitialPos();
    return popup;
}

BoardPopup* BoardPopup::create(int board)
{
    auto* popup = new BoardPopup(board);
    // On init failure the object was never autoreleased, so it is deleted directly.
    if (popup->init()) {
        popup->autorelease();
        return popup;
    }
    delete popup;
    return nullptr;
}

BoardPopup::BoardPopup(int board) : m_nBoard(board) {}

BoardPopup::~BoardPopup()
{
    removeAllChildrenWithCleanup(true);
}

bool BoardPopup::init()
{
    if (!gx::GXLayer::init()) {
        return false;
    }
    m_pDimmer = AddDimmer(this, 170);
    const gx::GXSize screen = getContentSize();
    m_pPanel = SpriteOrEmpty("board_panel.png");
    m_pPanel->setPosition(gx::GXPoint(screen.width / 2, screen.height / 2));
    addChild(m_pPanel, 1);
    // The panel's size fixes the title, the row columns and the button positions below.
    const gx::GXSize panel = m_pPanel->getContentSize();

    const char* font = GetFontName()->getCString();
    m_pTitleLabel = gx::GXLabelTTF::create("", font, 38);
    m_pTitleLabel->setPosition(gx::GXPoint(panel.width / 2, panel.height - 46));
    m_pPanel->addChild(m_pTitleLabel, 2);

    // Rows 0 to kRowCount-1 are the list; row kRowCount is the own row at kOwnRowY, 408 - 360 - 14
    // = 34.
    for (int row = 0; row <= kRowCount; ++row) {
        const float y = row < kRowCount ? kRowTop - kRowHeight * row : kOwnRowY;
        const float anchors[3] = {1, 0, 1};
        // The rank is right-aligned to end at x 150, the name left-aligned from 190, and the score
        // right-aligned 90 in from the panel's right edge.
        const float xs[3] = {150, 190, panel.width - 90};
        for (int column = 0; column < 3; ++column) {
            gx::GXLabelTTF* label = gx::GXLabelTTF::create("", font, 28);
            label->setAnchorPoint(gx::GXPoint(anchors[column], 0.5f));
            label->setPosition(gx::GXPoint(xs[column], y));
            label->setColor(kInk);
            m_pPanel->addChild(label, 2);
            m_pRowLabels[row][column] = label;
        }
    }

    m_pCloseItem = MakeScreenButton("us_exit_bn.png", 0.9f, 0.05f, this,
                                    static_cast<gx::GXMenuHandler>(&BoardPopup::MenuCallback));
    m_pPreviousItem = MakeScreenButton("board_prev_bn.png", 0.9f, 0.05f, this,
                                       static_cast<gx::GXMenuHandler>(&BoardPopup::MenuCallback));
    m_pNextItem = MakeScreenButton("board_next_bn.png", 0.9f, 0.05f, this,
                                   static_cast<gx::GXMenuHandler>(&BoardPopup::MenuCallback));
    // A missing button image fails init, and create then deletes the popup.
    if (!m_pCloseItem || !m_pPreviousItem || !m_pNextItem) {
        gx::gxLog("The leaderboard pop-up is missing a button image");
        return false;
    }
    // The menu sits at the layer origin and the panel is centred on the layer, so the buttons are
    // placed around the panel's centre: close 24 in from the top-right corner, the arrows 10 in
    // from the left and right edges at mid-height.
    const gx::GXPoint corner = m_pPanel->getPosition();
    m_pCloseItem->setPosition(gx::GXPoint(corner.x + panel.width / 2 - 24, corner.y + panel.height / 2 - 24));
    m_pPreviousItem->setPosition(gx::GXPoint(corner.x - panel.width / 2 + 10, corner.y));
    m_pNextItem->setPosition(gx::GXPoint(corner.x + panel.width / 2 - 10, corner.y));
    m_pMenu = gx::GXMenu::create(m_pCloseItem, m_pPreviousItem, m_pNextItem, nullptr);
    m_pMenu->setPosition(gx::GXPoint(0, 0));
    addChild(m_pMenu, 3);
    m_pMenu->setTouchPriority(kMenuPriority);

    setTouchEnabled(true);
    // Fills the first board during init.
    ShowBoard(m_nBoard);
    return true;
}

void BoardPopup::registerWithTouchDispatcher()
{
    // Registered as a targeted delegate with swallowing on, so a touch it claims goes no further.
    gx::GXDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kLayerPriority, true);
}

bool BoardPopup::gxTouchBegan(gx::GXTouch*, gx::GXEvent*)
{
    // Modal: nothing under the board is touched while it is up.
    return true;
}

void BoardPopup::onStartRunning()
{
    gx::GXLayer::onStartRunning();
    // Starts at 60% scale and grows to full size in 0.25 seconds with an overshooting ease.
    m_pPanel->setScale(0.6f);
    m_pPanel->runAction(gx::GXEaseBackOut::create(gx::GXScaleTo::create(0.25f, 1.0f)));
}

void BoardPopup::MakeInitialPos()
{
    setPosition(PopupCoverPosition(this));
}

void BoardPopup::MenuCallback(gx::GXObject* sender)
{
    // The click plays for every sender, including one that matches no button.
    HC::PlaySound("ButtonSub.mp3");
    if (sender == m_pCloseItem) {
        FreeMe();
    } else if (sender == m_pNextItem) {
        // Paging passes the raw neighbouring index, and ShowBoard wraps it.
        ShowBoard(m_nBoard + 1);
    } else if (sender == m_pPreviousItem) {
        ShowBoard(m_nBoard - 1);
    }
}

void BoardPopup::ShowBoard(int board)
{
    // Wraps any int into 0..kBoardCount-1, negatives included: with a count of 7, -1 gives (-1 +
    // 7) % 7 = 6, and 7 gives 0.
    m_nBoard = (board % Leaderboards::kBoardCount + Leaderboards::kBoardCount) % Leaderboards::kBoardCount;
    const std::string key = "leaderBoard" + std::to_string(m_nBoard);
    m_pTitleLabel->setString(GetLocalizedString("gameplay", key.c_str())->getCString());
    // Blanks every row while the new board loads.
    ShowRows({}, Leaderboards::Score());

    // Every call bumps the serial, and a reply carrying an older value is dropped.
    const int serial = ++m_nLoadSerial;
    // Kept alive until the scores arrive, even when closed before.
    retain();
    // The callback captures the raw this pointer; the retain above is balanced by the release at
    // the callback's end, whether the reply is shown or dropped.
    Leaderboards::sharedLeaderboards()->loadScores(
        Leaderboards::BoardID(m_nBoard), 1, kRowCount,
        [this, serial](const std::vector<Leaderboards::Score>& scores, const Leaderboards::Score& own,
                       const std::string& error) {
            // The error is only logged; the reply is still handled below, so a failed load ends
            // with empty rows and the empty-board message.
            if (!error.empty()) {
                gx::gxLog("The leaderboard %s cannot be loaded: %s", Leaderboards::BoardID(m_nBoard), error.c_str());
            }
            // A missing parent means the popup was closed before the reply came back.
            if (serial == m_nLoadSerial && getParent()) {
                ShowRows(scores, own);
                if (scores.empty()) {
                    // The empty-board message goes in the name column of the first row.
                    m_pRowLabels[0][1]->setString(GetLocalizedString("gameplay", "leaderBoardEmpty")->getCString());
                }
            }
            release();
        });
}

void BoardPopup::ShowRows(const std::vector<Leaderboards::Score>& scores, const Leaderboards::Score& own)
{
    m_rows = scores;
    // The own score is appended only when it ranks below the list; with fewer than kRowCount
    // scores it lands in the first free row, e.g. four scores and rank 15 put it in row 4.
    if (own.rank > kRowCount) {
        m_rows.push_back(own);
    }
    const std::string me = LocalPlayer::localPlayer()->playerID;
    for (int row = 0; row <= kRowCount; ++row) {
        // Rows past the end of m_rows are blanked in all three columns.
        const Leaderboards::Score* score = row < static_cast<int>(m_rows.size()) ? &m_rows[row] : nullptr;
        const std::string texts[3] = {score ? std::to_string(score->rank) + "." : "", score ? score->playerID : "",
                                      score ? scoreText(score->value) : ""};
        for (int column = 0; column < 3; ++column) {
            m_pRowLabels[row][column]->setString(texts[column].c_str());
            // A row is highlighted when its player ID equals the local one; an empty local ID
            // highlights nothing.
            m_pRowLabels[row][column]->setColor(score && !me.empty() && score->playerID == me ? kOwnInk : kInk);
        }
    }
}

void BoardPopup::FreeMe()
{
    // Detaches the popup and cleans it up; a pending load still holds its own retain until its
    // reply arrives.
    removeFromParentAndCleanup(true);
}
