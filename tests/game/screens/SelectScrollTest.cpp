/*
 * Drives the character selection strip with simulated touches and timer ticks, and checks its
 * layout, how it selects while dragging, the snap after a release and the look of a locked entry.
 * Each test starts from a freshly run selection layer. SetUp stores that layer's strip pointer and
 * content width and empties the sound log. entryX reads an entry's horizontal position, which the
 * layout test shows is measured from the strip's centre. dragUntil moves the finger from one fixed
 * start point until a given entry is selected. Time passes only through tick calls, so each
 * animation step is checked at a known moment.
 */
#include <cmath>

#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/menu_nodes/GXMenu.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/screens/MessageBox.h"
#include "game/screens/UserAlert.h"
#include "tests/game/screens/SelectFixture.h"

namespace {

class SelectScrollTest : public SelectTest {
protected:
    // Runs the base fixture and then the selection screen. The sound log is emptied last, so
    // sounds from opening the screen are not in the log a test inspects.
    void SetUp() override
    {
        SelectTest::SetUp();
        m_pLayer = runSelect();
        ASSERT_NE(m_pLayer, nullptr);
        m_pScroll = m_pLayer->getScroll();
        // The strip's content width sets the spacing: seven slots fit across it, so neighbouring
        // entries sit width / 7 apart.
        m_fWidth = m_pScroll->getContentSize().width;
        m_sounds.clear();
    }
    float entryX(int index) const { return m_pScroll->getEntry(index)->getPositionX(); }
    // A drag from the strip's middle in steps of five until an entry is
    // selected; returns where the finger is.
    float dragUntil(int entry, float step)
    {
        touchBegin(kX, kY);
        float x = kX;
        // The loop gives up after 100 moves even if the entry is never reached. A wrong step
        // direction then fails the EXPECT below instead of looping forever; 100 moves of 5 cover
        // 500 pixels.
        for (int i = 0; i < 100 && m_pScroll->getSelected() != entry; ++i) {
            x += step;
            touchMove(x, kY);
        }
        EXPECT_EQ(m_pScroll->getSelected(), entry);
        return x;
    }
    // Every drag starts here; kY matches the strip's vertical position of 420 checked in the
    // layout test.
    static constexpr float kX = 480;
    static constexpr float kY = 420;
    KZSelectLayer* m_pLayer = nullptr;
    KZSelectScroll* m_pScroll = nullptr;
    float m_fWidth = 0;
};

TEST_F(SelectScrollTest, SevenEntriesAroundTheCentreTheMiddleOneLarge)
{
    // Entries lie at whole multiples of w from the centre. With a 700-wide strip, for example, w
    // is 100 and entry j = -3 sits at -300.
    const float w = m_fWidth / 7;
    for (int j = -3; j <= 3; ++j) {
        SCOPED_TRACE(j);
        // GetCircularNode(base, offset) wraps around entries 0 to 16. Offset -1 from 0 gives 16,
        // the random entry, and +1 from 16 gives 0 again.
        KZSelectNode* entry = m_pScroll->GetCircularNode(0, j);
        EXPECT_TRUE(entry->isShown());
        EXPECT_NEAR(entry->getPositionX(), j * w, 0.01);
        EXPECT_FLOAT_EQ(entry->getScale(), j == 0 ? 1.0f : 0.5f);
    }
    // Entry 8 lies beyond the three entries on either side of the centre, so it is hidden.
    EXPECT_FALSE(m_pScroll->getEntry(8)->isShown());
    EXPECT_EQ(m_pScroll->GetCircularNode(0, -1), m_pScroll->getEntry(16)) << "the random entry before character 0";
    EXPECT_EQ(m_pScroll->GetCircularNode(16, 1), m_pScroll->getEntry(0));
    EXPECT_EQ(m_pScroll->GetCircularNode(0, -2), m_pScroll->getEntry(15));
    EXPECT_EQ(m_pScroll->getEntry(16)->getIndex(), KZSelectNode::kRandomIndex);
    EXPECT_EQ(m_pScroll->getEntry(16)->getRecord(), nullptr);
    const gx::GXPoint origin = m_pScroll->getPosition();
    EXPECT_FLOAT_EQ(origin.x, 960 - m_fWidth / 2);
    EXPECT_FLOAT_EQ(origin.y, 420);
}

TEST_F(SelectScrollTest, AMoveShiftsTheStripTenAtMostAndANearEntryIsSelectedAtOnce)
{
    const float before = entryX(1);
    touchBegin(kX, kY);
    // A 200-pixel move shifts the strip by only 10, so a single move cannot carry it past an
    // entry.
    touchMove(kX - 200, kY);
    EXPECT_NEAR(entryX(1), before - 10, 0.01) << "however fast the finger";
    EXPECT_EQ(m_pScroll->getSelected(), 0);
    // Entry 1 is selected once its centre is within w / 2 + 30 of the middle.
    const float reach = m_fWidth / 14 + 30;
    float x = kX - 200;
    float last = entryX(1);
    // Moves one pixel at a time and keeps entry 1's position from before the move that selects it.
    // The last > 0 bound ends the loop if selection never happens.
    while (m_pScroll->getSelected() == 0 && last > 0) {
        x -= 1;
        touchMove(x, kY);
        if (m_pScroll->getSelected() == 0) {
            last = entryX(1);
        }
    }
    EXPECT_EQ(m_pScroll->getSelected(), 1);
    EXPECT_GT(last, reach - 0.01f) << "not selected while farther";
    EXPECT_LE(last - 1, reach + 0.01f) << "selected on the move that brought it within reach";
    EXPECT_NEAR(entryX(1), 0, 0.01) << "the strip jumps to centre it";
    EXPECT_TRUE(heard("ScrollMove.mp3"));
    touchEnd(x, kY);
}

TEST_F(SelectScrollTest, ReleaseSnapsInThreeMovesAndHandsOverAfterwards)
{
    // Once entry 1 is selected and centred, one more move of 5 leaves it at -5. That is the offset
    // the snap then has to undo.
    const float x = dragUntil(1, -5) - 5;
    touchMove(x, kY);
    const float offset = entryX(1);
    ASSERT_NEAR(offset, -5, 0.05);
    touchEnd(x, kY);
    EXPECT_FALSE(m_pScroll->isEnabled()) << "no touches while it snaps";
    EXPECT_EQ(m_pScroll->getCommitted(), 0);
    // The snap takes three timed steps. From -5 it overshoots to about +2.5, comes back to about
    // -1.25 and then rests at 0.
    tickFor(0.1f);
    EXPECT_NEAR(entryX(1), -offset / 2, 1.5) << "half the distance beyond";
    tickFor(0.05f);
    EXPECT_NEAR(entryX(1), offset / 4, 1.5) << "a quarter back";
    tickFor(0.05f);
    EXPECT_NEAR(entryX(1), 0, 0.01) << "home";
    // The hand-over to the layer comes only after the strip is home. Until then getCommitted still
    // reports the old entry 0.
    tickFor(0.05f);
    EXPECT_EQ(m_pScroll->getCommitted(), 1) << "handed over 0.18 s after the release";
    EXPECT_TRUE(m_pScroll->isEnabled());
    EXPECT_EQ(m_pLayer->getSelectedIndex(), 1);
}

TEST_F(SelectScrollTest, ACancelledTouchNeitherSnapsNorHandsOver)
{
    touchMove(dragUntil(1, -5) - 5, kY);
    const float where = entryX(1);
    int ids[] = {1};
    float xs[] = {0};
    float ys[] = {0};
    // Sends a cancel for touch id 1 through the view, in place of a touch end.
    gx::GXEGLView::sharedOpenGLView()->handleTouchesCancel(1, ids, xs, ys);
    // Half a second is longer than the whole snap, so any snap would already show in the entry's
    // position.
    tickFor(0.5f);
    EXPECT_FLOAT_EQ(entryX(1), where);
    EXPECT_EQ(m_pScroll->getCommitted(), 0);
    EXPECT_TRUE(m_pScroll->isIdle());
    EXPECT_TRUE(m_pScroll->isEnabled()) << "the next touch is taken";
}

TEST_F(SelectScrollTest, DraggingBackFromZeroReachesTheRandomEntryAndCharacterFifteen)
{
    // A positive step moves toward earlier entries. From 0 the first entry reached is the random
    // entry, and a second drag from there reaches 15.
    touchEnd(dragUntil(KZSelectScroll::kRandomEntry, 5), kY);
    tickFor(0.5f);
    // The random entry has no character record, so the layer reports -1 and shows its random menu
    // instead of a name plate.
    EXPECT_EQ(m_pLayer->getSelectedIndex(), -1);
    EXPECT_EQ(m_pScroll->getNamePlate()->getOpacity(), 0) << "the name plate fades out";
    EXPECT_TRUE(m_pLayer->getRandomMenu()->isVisible());
    touchEnd(dragUntil(15, 5), kY);
    tickFor(0.5f);
    EXPECT_EQ(m_pLayer->getSelectedIndex(), 15);
}

TEST_F(SelectScrollTest, ALaterVisitCentresTheLastSettledUnlockedCharacter)
{
    // Character 2 is unlocked and 3 is locked, so centring 3 after 2 must leave the remembered
    // character at 2.
    m_pUser->m_aMonsterInfo[2].m_bUnlocked = true;
    m_pUser->m_aMonsterInfo[3].m_bUnlocked = false;
    centre(m_pLayer, 2);
    centre(m_pLayer, 3);
    // s_nLastCharacter is static, so it outlives the layer and is what the next runSelect starts
    // from.
    EXPECT_EQ(KZSelectScroll::s_nLastCharacter, 2);
    KZSelectLayer* next = runSelect();
    EXPECT_EQ(next->getSelectedIndex(), 2) << "a locked character is not remembered";
    // Even once unlocked, a character centred while it is the try-out offer does not replace the
    // remembered one.
    m_pGameInfo->m_bTryOut = true;
    m_pGameInfo->m_nTryOutChar = 3;
    m_pUser->m_aMonsterInfo[3].m_bUnlocked = true;
    centre(next, 3);
    next = runSelect();
    EXPECT_EQ(next->getSelectedIndex(), 2) << "nor is the try-out offer";
}

TEST_F(SelectScrollTest, ALockedEntryIsGreyWithAWigglingLock)
{
    // Only character 4 is locked here. A new layer is run so that it is built with this change.
    m_pUser->m_aMonsterInfo[4].m_bUnlocked = false;
    KZSelectLayer* layer = runSelect();
    centre(layer, 4);
    KZSelectNode* entry = layer->getScroll()->getEntry(4);
    ASSERT_NE(entry->getLockButton(), nullptr);
    // A locked portrait is tinted to 70 in red, while an unlocked one in the unlock tests reads
    // 250.
    EXPECT_EQ(entry->getPortrait()->getColor().r, 70);
    EXPECT_TRUE(entry->getLockButton()->isEnabled());
    EXPECT_EQ(entry->getLockMenu()->getOpacity(), 255);
    EXPECT_GT(entry->getLockButton()->numberOfRunningActions(), 0u);
    EXPECT_FALSE(layer->isReadyEnabled()) << "a locked character cannot be made ready";
    EXPECT_FALSE(layer->isEquipEnabled());
    KZSelectNode* other = layer->getScroll()->getEntry(5);
    // Entry 5 may be unlocked and have no lock button, so this check runs only when a button
    // exists.
    if (other->getLockButton()) {
        EXPECT_FALSE(other->getLockButton()->isEnabled()) << "only the centred lock takes a tap";
    }
}

}  // namespace
