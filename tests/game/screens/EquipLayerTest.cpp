/*
 * Tests the equipment screen that opens over the character selection for character 1. SetUp
 * unlocks the character, runs the selection, centres it and writes the starting outfit: set level
 * 0 and 78 in each of the five part slots. open() taps the selection's equip button and returns
 * the new screen. press() then drives the screen's handlers directly, choosing one by the widget's
 * name. Results are read from the live user record, the save after a reload, and the six stat
 * bars, which are compared with barsFor() computed from a separate record.
 */
#include <cmath>

#include "extensions/studio/widgets/LoadingBar.h"
#include "extensions/studio/widgets/ScrollInnerContainer.h"
#include "extensions/studio/widgets/ScrollView.h"
#include "game/screens/KZEquipLayer.h"
#include "game/screens/MessageBox.h"
#include "tests/game/screens/SelectFixture.h"

namespace {

// The equipment screen of character 1, opened from the selection; the
// character starts in set level 0 with nothing worn, owning nothing more.
class EquipLayerTest : public SelectTest {
protected:
    // The character is unlocked before runSelect builds the selection, and centred before wear()
    // writes the outfit, so every test starts from the same save.
    void SetUp() override
    {
        SelectTest::SetUp();
        m_pUser->m_aMonsterInfo[kCharacter].m_bUnlocked = true;
        m_pLayer = runSelect();
        ASSERT_NE(m_pLayer, nullptr);
        centre(m_pLayer, kCharacter);
        wear(0, {78, 78, 78, 78, 78});
    }
    // Slot 10 takes the set level and slots 11 to 15 take part types 0 to 4, all inside one
    // WriteBatch. parts must hold at least five entries.
    void wear(short setLevel, std::vector<short> parts)
    {
        KZUserInfo::WriteBatch batch(m_pUser);
        m_pUser->SaveMonsterEquip(kCharacter, 10, setLevel);
        for (int type = 0; type < 5; ++type) {
            m_pUser->SaveMonsterEquip(kCharacter, 11 + type, parts[type]);
        }
    }
    // The 0.3 s tick lets the screen be added under the selection. EXPECT is used rather than
    // ASSERT because this returns a value; callers assert on null themselves. Sounds are cleared
    // so heard() sees only what the screen plays.
    KZEquipLayer* open()
    {
        m_pLayer->buttonClick(m_pLayer->getEquipButton(), gx::ui::kTouchEventEnded);
        tickFor(0.3f);
        KZEquipLayer* equipment = childOf<KZEquipLayer>(m_pLayer);
        EXPECT_NE(equipment, nullptr);
        m_sounds.clear();
        return equipment;
    }
    void release(gx::ui::Widget* widget) { press(widget, gx::ui::kTouchEventEnded); }
    // Handlers are called directly instead of simulating touches. Part-type tabs are told apart by
    // their parent, Panel_parts, and any other name falls through to MenuButtonEvent. The ASSERT
    // returns early on a null widget.
    void press(gx::ui::Widget* widget, gx::ui::TouchEventType type)
    {
        KZEquipLayer* equipment = childOf<KZEquipLayer>(m_pLayer);
        ASSERT_NE(widget, nullptr);
        if (widget->getName() == std::string("Button_sets_eq")) {
            equipment->SetEquipButtonEvent(widget, type);
        } else if (widget->getName() == std::string("Button_parts_eq")) {
            equipment->PartsEquipButtonEvent(widget, type);
        } else if (widget->getName() == std::string("Image_setsicon")) {
            equipment->SetIconTouchEvent(widget, type);
        } else if (widget->getName() == std::string("Image_particon")) {
            equipment->PartsIconTouchEvent(widget, type);
        } else if (widget->getWidgetParent() && widget->getWidgetParent()->getName() == std::string("Panel_parts")) {
            equipment->PartsTypeButtonEvent(widget, type);
        } else {
            equipment->MenuButtonEvent(widget, type);
        }
    }
    // The bars' shares for a set level and worn items.
    static std::vector<int> barsFor(short setLevel, std::vector<short> parts)
    {
        // The local record takes only the character, the set level and the parts. Each stat is
        // scaled with 30 as a full bar, truncated and clamped to 0–100. For example, 12 gives 40
        // and 31 gives 103, clamped to 100. The order, Power through Magic, matches bars 0 to 5.
        KZMonsterInfo record;
        record.m_nCharIndex = kCharacter;
        record.m_nSetLevel = setLevel;
        for (int type = 0; type < 5; ++type) {
            record.m_nParts[type] = parts[type];
        }
        const MON_STD_STAT stat = record.CalculateStat();
        std::vector<int> shares;
        for (int value : {stat.Power, stat.Health, stat.Speed, stat.Jump, stat.Control, stat.Magic}) {
            shares.push_back(std::clamp(static_cast<int>(value / 30.0 * 100), 0, 100));
        }
        return shares;
    }
    static std::vector<int> bars(KZEquipLayer* equipment)
    {
        std::vector<int> shares;
        for (int bar = 0; bar < 6; ++bar) {
            shares.push_back(equipment->getStatBar(bar)->getPercent());
        }
        return shares;
    }
    // A reference into the live user record, so reads see what the screen saved.
    KZMonsterInfo& record() { return m_pUser->m_aMonsterInfo[kCharacter]; }

    static constexpr short kCharacter = 1;
    KZSelectLayer* m_pLayer = nullptr;
};

// The preview armature is handed over rather than rebuilt: the same pointer, now parented to the
// screen and shrunk to at most scale 1. State 2 marks the worn set. The unowned set 4 shows its
// price, the worn one does not.
TEST_F(EquipLayerTest, TheScreenTakesThePreviewAndShowsTheWornSet)
{
    gx::extension::GXArmature* preview = m_pLayer->getPreview();
    KZEquipLayer* equipment = open();
    ASSERT_NE(equipment, nullptr);
    EXPECT_EQ(equipment->getPreview(), preview);
    EXPECT_EQ(preview->getParent(), equipment);
    EXPECT_LE(preview->getScale(), 1.0f);
    EXPECT_EQ(bars(equipment), barsFor(0, {78, 78, 78, 78, 78}));
    EXPECT_EQ(equipment->getSetState(0), 2) << "set level 0 is worn";
    EXPECT_EQ(equipment->getSetState(4), 0);
    EXPECT_TRUE(equipment->getSetPrice(4)->isVisible());
    EXPECT_FALSE(equipment->getSetPrice(0)->isVisible());
    EXPECT_EQ(equipment->getPartType(), 0);
    keepFrame("equipment");
}

// One case buys set 2; the other buys part 3 of type 1, reached through the parts menu and tab 1.
TEST_F(EquipLayerTest, ABalanceEqualToThePriceBuysAndTheItemIsOwnedWornAndSaved)
{
    KZMonStd table;
    const struct {
        bool set;
        int index;
    } cases[] = {{true, 2}, {false, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        KZEquipLayer* equipment = open();
        ASSERT_NE(equipment, nullptr);
        if (!c.set) {
            press(equipment->getMenuButton("Button_parts"), gx::ui::kTouchEventEnded);
            release(equipment->getPartTypeTab(1));
        }
        const int price = c.set ? table.GetSetPrice(kCharacter, static_cast<short>(c.index))
                                : table.GetPartsPrice(kCharacter, 1, static_cast<short>(c.index));
        gx::ui::Widget* button = c.set ? equipment->getSetButton(c.index) : equipment->getPartsButton(c.index);
        // UpdateCoin takes a difference, so this leaves the balance one below the price. For
        // example, with a balance of 50 and a price of 300 it adds 249, giving 299.
        g_magicStone->UpdateCoin(price - 1 - m_pUser->m_nCoin);
        release(button);
        MessageBox* box = childOf<MessageBox>(equipment);
        ASSERT_NE(box, nullptr);
        EXPECT_STREQ(box->getTitle(), GetLocalizedString("equip", "buystone")->getCString()) << "one stone short";
        box->removeFromParentAndCleanup(true);

        // The balance now equals the price exactly. After accepting, it must reach 0.
        g_magicStone->UpdateCoin(1);
        release(button);
        box = childOf<MessageBox>(equipment);
        ASSERT_NE(box, nullptr);
        EXPECT_STREQ(box->getTitle(), GetLocalizedString("equip", c.set ? "buyset" : "buyparts")->getCString());
        tickFor(0.4f);
        tapNode(box->getAcceptItem());
        tickFor(0.5f);
        EXPECT_EQ(m_pUser->m_nCoin, 0);
        if (c.set) {
            EXPECT_EQ(equipment->getSetState(c.index), 2) << "owned and worn";
            EXPECT_EQ(record().m_nSetLevel, c.index);
        } else {
            EXPECT_EQ(equipment->getPartsState(c.index), 2);
            EXPECT_EQ(record().m_nParts[1], c.index);
        }
        afterReload([&](KZUserInfo* saved) {
            KZMonsterInfo& kept = saved->m_aMonsterInfo[kCharacter];
            EXPECT_EQ(saved->m_nCoin, 0);
            if (c.set) {
                EXPECT_EQ(kept.GetSetIsUsable(kCharacter, static_cast<short>(c.index)), 2);
            } else {
                EXPECT_EQ(kept.GetPartsIsUsable(kCharacter, 1, static_cast<short>(c.index)), 2);
            }
        });
        // Confirm closes the screen, so the next case opens a fresh one.
        press(equipment->getMenuButton("Button_confirm"), gx::ui::kTouchEventEnded);
        tickFor(0.2f);
    }
}

// Part 4 of type 0 is made owned first. The first release wears it; a second release on the same
// worn button takes it off, back to 78, and the bars fall back to the starting values.
TEST_F(EquipLayerTest, TheWornPartsButtonTakesItOffAndTheBarsDropByItsBonus)
{
    m_pUser->MakeEquipUsable(kCharacter, 17, 0, 4);
    KZEquipLayer* equipment = open();
    release(equipment->getPartsButton(4));
    EXPECT_EQ(record().m_nParts[0], 4);
    EXPECT_EQ(bars(equipment), barsFor(0, {4, 78, 78, 78, 78}));
    release(equipment->getPartsButton(4));
    EXPECT_EQ(record().m_nParts[0], 78) << "released on the worn item: taken off";
    EXPECT_EQ(bars(equipment), barsFor(0, {78, 78, 78, 78, 78}));
    EXPECT_EQ(shownFrame(equipment->getPreview(), "1achd0_0"), "");
    afterReload([](KZUserInfo* saved) { EXPECT_EQ(saved->m_aMonsterInfo[kCharacter].m_nParts[0], 78); });
}

// A touch that begins on an icon previews that item's bars, frame and sound. Ending or cancelling
// the touch restores the worn outfit. The save file is compared as a string to show nothing was
// written.
TEST_F(EquipLayerTest, HoldingAnIconPreviewsUntilReleaseOrCancel)
{
    KZEquipLayer* equipment = open();
    const std::string before = saveFile();
    for (auto end : {gx::ui::kTouchEventEnded, gx::ui::kTouchEventCancelled}) {
        press(equipment->getSetIcon(3), gx::ui::kTouchEventBegan);
        EXPECT_EQ(bars(equipment), barsFor(3, {78, 78, 78, 78, 78}));
        EXPECT_EQ(shownFrame(equipment->getPreview(), "1hd0_0"), "1hd3_0.png");
        EXPECT_TRUE(heard("TestEquip.mp3"));
        press(equipment->getSetIcon(3), end);
        EXPECT_EQ(bars(equipment), barsFor(0, {78, 78, 78, 78, 78}));
        EXPECT_EQ(shownFrame(equipment->getPreview(), "1hd0_0"), "1hd0_0.png");
        EXPECT_TRUE(heard("TestUnequip.mp3"));

        press(equipment->getPartsIcon(5), gx::ui::kTouchEventBegan);
        EXPECT_EQ(bars(equipment), barsFor(0, {5, 78, 78, 78, 78}));
        EXPECT_EQ(shownFrame(equipment->getPreview(), "1achd0_0"), "1achd5_0.png");
        press(equipment->getPartsIcon(5), end);
        EXPECT_EQ(shownFrame(equipment->getPreview(), "1achd0_0"), "");
    }
    EXPECT_EQ(saveFile(), before) << "holding saves nothing";
}

// Without a change, exit closes at once and the preview returns to the selection at z 14. After
// wearing set 2, exit asks first. Accepting restores set level 0, while the purchase keeps
// usability 1, owned but not worn.
TEST_F(EquipLayerTest, LeavingAfterAChangeAsksThenRestoresTheEntryOutfitButKeepsPurchases)
{
    KZEquipLayer* equipment = open();
    press(equipment->getMenuButton("Button_exit"), gx::ui::kTouchEventEnded);
    tickFor(0.2f);
    EXPECT_EQ(childOf<KZEquipLayer>(m_pLayer), nullptr) << "no change: it closes at once";
    EXPECT_EQ(m_pLayer->getPreview()->getParent(), m_pLayer);
    EXPECT_EQ(m_pLayer->getPreview()->getZOrder(), 14);

    m_pUser->MakeEquipUsable(kCharacter, 16, 2, 0);
    equipment = open();
    release(equipment->getSetButton(2));
    EXPECT_EQ(record().m_nSetLevel, 2);
    press(equipment->getMenuButton("Button_exit"), gx::ui::kTouchEventEnded);
    MessageBox* box = childOf<MessageBox>(equipment);
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->getTitle(), GetLocalizedString("equip", "back")->getCString());
    tickFor(0.4f);
    tapNode(box->getAcceptItem());
    tickFor(0.5f);
    EXPECT_EQ(childOf<KZEquipLayer>(m_pLayer), nullptr);
    EXPECT_EQ(record().m_nSetLevel, 0) << "the entry outfit is back";
    EXPECT_EQ(record().GetSetIsUsable(kCharacter, 2), 1) << "the set stays owned";
    afterReload([](KZUserInfo* saved) { EXPECT_EQ(saved->m_aMonsterInfo[kCharacter].m_nSetLevel, 0); });
}

// Confirm returns the preview to the selection at z 47 and scale 1.4. Bar 0 uses the same 30-point
// scale as barsFor, applied to the record's saved power.
TEST_F(EquipLayerTest, ConfirmGivesThePreviewBackAndRefreshesTheSelectionBars)
{
    m_pUser->MakeEquipUsable(kCharacter, 16, 4, 0);
    KZEquipLayer* equipment = open();
    release(equipment->getSetButton(4));
    press(equipment->getMenuButton("Button_confirm"), gx::ui::kTouchEventEnded);
    tickFor(0.2f);
    EXPECT_EQ(childOf<KZEquipLayer>(m_pLayer), nullptr);
    EXPECT_EQ(m_pLayer->getPreview()->getParent(), m_pLayer);
    EXPECT_EQ(m_pLayer->getPreview()->getZOrder(), 47);
    EXPECT_FLOAT_EQ(m_pLayer->getPreview()->getScale(), 1.4f);
    EXPECT_EQ(m_pLayer->getStatBar(0)->getPercent(),
              std::clamp(static_cast<int>(record().m_nPower / 30.0 * 100), 0, 100));
}

// Fully scrolled to the end means the inner container sits at minus the overflow. For example, an
// inner width of 1200 in an 800-wide view gives -400, within 1 point.
TEST_F(EquipLayerTest, WithSetFourWornThePartsListScrollsToItsEnd)
{
    m_pUser->MakeEquipUsable(kCharacter, 16, 4, 0);
    wear(4, {78, 78, 78, 78, 78});
    KZEquipLayer* equipment = open();
    press(equipment->getMenuButton("Button_parts"), gx::ui::kTouchEventEnded);
    tickFor(0.3f);
    gx::ui::ScrollView* list = equipment->getPartsScroll();
    const float range = list->getInnerContainerSize().width - list->getSize().width;
    EXPECT_NEAR(list->getInnerContainer()->getPositionX(), -range, 1.0f) << "item 5, at 100 %";
}

}  // namespace
