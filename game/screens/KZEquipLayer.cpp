/*
 * Runs the equipment screen for one monster record: reads a studio JSON layout into a touch group,
 * wires the tabs and every set and part button to handlers, and caches each set's and part's price
 * and stats from KZMonStd for the record's character. The constructor copies the record's
 * equipment into an entry copy and a preview copy. A usability state from the record picks one of
 * three button images; only state 0 shows a price. The Update*ButtonState methods redraw only
 * changed buttons and then reset the preview copy from the record. The stat bars show the record's
 * computed stats.
 */
#include "game/screens/KZEquipLayer.h"

#include <cstdio>
#include <cstring>

#include "engine/platform/GXCommon.h"
#include "engine/textures/GXTextureCache.h"
#include "extensions/studio/Armature/GXArmature.h"
#include "extensions/studio/components/SceneReader.h"
#include "extensions/studio/readers/GUIReader.h"
#include "extensions/studio/timeline/ActionManager.h"
#include "extensions/studio/widgets/Button.h"
#include "extensions/studio/widgets/ImageView.h"
#include "extensions/studio/widgets/Label.h"
#include "extensions/studio/widgets/LoadingBar.h"
#include "extensions/studio/widgets/ScrollView.h"
#include "extensions/studio/widgets/TextField.h"
#include "extensions/studio/widgets/TouchGroup.h"
#include "game/screens/KZSelectLayer.h"
#include "game/screens/ScreenHelpers.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUserInfo.h"
#include "game/shell/KZUtils.h"

namespace {

const char kLayoutFile[] = "UI/brimvaleUI/Equipment.json";
const char* const kPartTypeTabs[KZEquipLayer::kPartTypes] = {"Button_head", "Button_body", "Button_arm", "Button_leg",
                                                             "Button_etc"};
// Set-name picture group per character index; 774 checks the index before reading it.
const int kSetNameGroups[KZMonStd::kCharacterCount] = {0, 0, 1, 2, 1, 0, 1, 2, 2, 0, 10, 11, 12, 13, 14, 0};
// The stat value passed to BarPercent as a full bar.
const int kFullStat = 30;
// Item 3's icon gets tag 1003 and its shadow 2003, so RecallPartsImage can find and replace the
// pair.
const int kIconTag = 1000;
const int kShadowTag = 2000;
// Part suggested for each set level, read by PartsForYou for levels 1 and up.
const int kSuggestedItems[KZMonStd::kSetLevelCount] = {0, 1, 2, 3, 5};
const gx::_gxColor3B kTextColour{89, 51, 29};

// snprintf cuts anything past 63 characters.
std::string numbered(const char* format, int number)
{
    char name[64];
    std::snprintf(name, sizeof(name), format, number);
    return name;
}

// The equipment of one record copied onto another: who it is, the set
// level and the five worn items.
void copyEquipment(KZMonsterInfo& to, const KZMonsterInfo& from)
{
    to.m_nCharIndex = from.m_nCharIndex;
    to.m_cCharLetter = from.m_cCharLetter;
    to.m_nSetLevel = from.m_nSetLevel;
    // Both records have the same parts array, so the whole array is copied at once.
    std::memcpy(to.m_nParts, from.m_nParts, sizeof(to.m_nParts));
}

// The kind is passed through to loadTexture; the shadow is the same image in black at opacity 120.
gx::ui::ImageView* iconImage(const char* name, int kind, bool shadow)
{
    gx::ui::ImageView* image = gx::ui::ImageView::create();
    image->loadTexture(name, kind);
    if (shadow) {
        image->setColor(gx::_gxColor3B{0, 0, 0});
        image->setOpacity(120);
    }
    return image;
}

// Empty, centred label at height 115 of the part panel, at the given x.
gx::ui::Label* statLabel(gx::ui::Widget* panel, float x)
{
    gx::ui::Label* label = gx::ui::Label::create();
    label->setFontName(GetFontName()->getCString());
    label->setFontSize(26);
    label->setColor(kTextColour);
    label->setAnchorPoint(gx::GXPoint(0.5f, 0.5f));
    label->setTextHorizontalAlignment(0);
    label->setPosition(gx::GXPoint(x, 115));
    label->setText("");
    panel->addChild(label);
    return label;
}

}  // namespace

KZEquipLayer* KZEquipLayer::create(KZMonsterInfo* record)
{
    // A null record gives no layer at all.
    if (!record) {
        return nullptr;
    }
    auto* layer = new KZEquipLayer(record);
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

KZEquipLayer::KZEquipLayer(KZMonsterInfo* record) : m_pRecord(record)
{
    // Both copies are taken before init, from the record as it stands.
    copyEquipment(m_stEntry, *record);
    copyEquipment(m_stPreviewRecord, *record);
}

KZEquipLayer::~KZEquipLayer()
{
    removeAllChildrenWithCleanup(true);
    unscheduleAllSelectors();
    gx::GXTextureCache::sharedTextureCache()->removeUnusedTextures();
}

bool KZEquipLayer::init()
{
    if (!gx::GXLayer::init()) {
        return false;
    }
    setTouchEnabled(true);
    setKeypadEnabled(true);
    m_nPartType = 0;
    // -1 matches no state, so the first refresh draws every set and part button.
    std::fill(std::begin(m_nSetStates), std::end(m_nSetStates), -1);
    std::fill(std::begin(m_nPartsStates), std::end(m_nPartsStates), -1);
    m_pGameInfo = KZGameInfo::sharedInstance();
    m_pUserInfo = KZUserInfo::sharedInstance();
    // Indexed by the usability state from the record: 0, 1 or 2.
    m_sButtonImages[0] = "eq_pt_lock_bn.png";
    m_sButtonImages[1] = "eq_pt_eq_bn.png";
    m_sButtonImages[2] = "eq_pt_eqd_bn.png";
    LoadStandardInfo();
    InitLayout();
    return true;
}

void KZEquipLayer::LoadStandardInfo()
{
    // Prices and stats are cached here, so later refreshes do not ask the table again.
    KZMonStd table;
    const short character = m_pRecord->m_nCharIndex;
    for (short level = 0; level < kSets; ++level) {
        m_nSetPrice[level] = table.GetSetPrice(character, level);
        m_stSetStat[level] = table.GetSetStdStat(character, level);
    }
    for (short type = 0; type < kPartTypes; ++type) {
        for (short item = 0; item < kParts; ++item) {
            m_nPartsPrice[type][item] = table.GetPartsPrice(character, type, item);
            m_stPartsStat[type][item] = table.GetPartsStdStat(character, type, item);
        }
    }
}

void KZEquipLayer::InitLayout()
{
    m_pTouchGroup = gx::ui::TouchGroup::create();
    m_pTouchGroup->scheduleUpdate();
    addChild(m_pTouchGroup, 14);
    m_pRoot = gx::extension::GUIReader::sharedReader()->createWidgetFromJsonFile(kLayoutFile);
    // With no layout every widget pointer stays null; the tables are already loaded.
    if (!m_pRoot) {
        gx::gxLog("[[[ERROR]]]The equipment layout %s cannot be read: the screen stays empty", kLayoutFile);
        return;
    }
    TranslateLabels(m_pRoot);
    m_pTouchGroup->addWidget(m_pRoot);
    for (int i = 0; i < kStatBars; ++i) {
        // A widget that is not a loading bar leaves a null entry, which UpdateStatus skips.
        m_pStatBars[i] =
            dynamic_cast<gx::ui::LoadingBar*>(FindWidget(m_pRoot, numbered("ProgressBar_%d", i).c_str(), kLayoutFile));
    }
    UpdateStatus(m_pRecord);
    m_pExitButton = FindWidget(m_pRoot, "Button_exit", kLayoutFile);
    m_pConfirmButton = FindWidget(m_pRoot, "Button_confirm", kLayoutFile);
    m_pSetsTab = FindWidget(m_pRoot, "Button_sets", kLayoutFile);
    m_pPartsTab = FindWidget(m_pRoot, "Button_parts", kLayoutFile);
    m_pInPos = FindWidget(m_pRoot, "Panel_InPos", kLayoutFile);
    m_pOutPos = FindWidget(m_pRoot, "Panel_OutPos", kLayoutFile);
    m_pSetsPanel = FindWidget(m_pRoot, "Panel_sets", kLayoutFile);
    m_pPartsPanel = FindWidget(m_pRoot, "Panel_parts", kLayoutFile);
    m_pCharacterPanel = FindWidget(m_pRoot, "Panel_chaidle", kLayoutFile);
    for (gx::ui::Widget* button : {m_pExitButton, m_pConfirmButton, m_pSetsTab, m_pPartsTab}) {
        if (button) {
            button->setTouchEventListener(this,
                                          static_cast<gx::ui::TouchEventSelector>(&KZEquipLayer::MenuButtonEvent));
        }
    }
    for (int type = 0; type < kPartTypes; ++type) {
        m_pPartTypeTabs[type] = FindWidget(m_pPartsPanel, kPartTypeTabs[type], kLayoutFile);
        if (m_pPartTypeTabs[type]) {
            m_pPartTypeTabs[type]->setTouchEventListener(
                this, static_cast<gx::ui::TouchEventSelector>(&KZEquipLayer::PartsTypeButtonEvent));
        }
    }
    InitSets(m_pSetsPanel);
    InitParts(m_pPartsPanel);
    // Fills the part icons and stat columns for type 0 before the first tab is pressed.
    RecallPartsImage();
    if (m_pPartTypeTabs[0]) {
        // Calls the tab handler directly, as though the touch on the first tab had ended.
        PartsTypeButtonEvent(m_pPartTypeTabs[0], gx::ui::kTouchEventEnded);
    }
}

void KZEquipLayer::InitSets(gx::ui::Widget* panel)
{
    m_pSetsScroll = dynamic_cast<gx::ui::ScrollView*>(FindWidget(panel, "ScrollView_sets", kLayoutFile));
    const char letter = m_pRecord->m_cCharLetter;
    const int character = m_pRecord->m_nCharIndex;
    for (int level = 0; level < kSets; ++level) {
        gx::ui::Widget* set = FindWidget(m_pSetsScroll, numbered("Panel_set%d", level).c_str(), kLayoutFile);
        m_pSetButtons[level] = FindWidget(set, "Button_sets_eq", kLayoutFile);
        if (m_pSetButtons[level]) {
            m_pSetButtons[level]->setTouchEventListener(
                this, static_cast<gx::ui::TouchEventSelector>(&KZEquipLayer::SetEquipButtonEvent));
            m_pSetPrices[level] = FindWidget(m_pSetButtons[level], "TextField_price", kLayoutFile);
        }
        m_pSetIcons[level] = FindWidget(set, "Image_setsicon", kLayoutFile);
        if (gx::ui::Widget* icon = m_pSetIcons[level]) {
            icon->setTouchEnabled(true);
            icon->setTouchEventListener(this,
                                        static_cast<gx::ui::TouchEventSelector>(&KZEquipLayer::SetIconTouchEvent));
            char frame[32];
            // For letter c and level 2 the frame is chd2_0.png.
            std::snprintf(frame, sizeof(frame), "%chd%d_0.png", letter, level);
            // Character 0's head faces the other way on its sheet.
            const float mirror = character == 0 ? -0.8f : 0.8f;
            // The shadow is added first so the image draws over it; it sits 4.5 points right of
            // and below the image.
            for (bool shadow : {true, false}) {
                gx::ui::ImageView* image = iconImage(frame, 1, shadow);
                image->setPosition(shadow ? gx::GXPoint(-3.5f, -4.5f) : gx::GXPoint(-8, 0));
                image->setScaleX(mirror);
                image->setScaleY(0.8f);
                icon->addChild(image);
            }
        }
        // Level 0 keeps the layout's own name picture; the range check bounds kSetNameGroups.
        if (level > 0 && character >= 0 && character < KZMonStd::kCharacterCount) {
            if (auto* name = dynamic_cast<gx::ui::ImageView*>(FindWidget(set, "Image_setsname", kLayoutFile))) {
                char file[32];
                std::snprintf(file, sizeof(file), "sets_%d_%d.png", kSetNameGroups[character], level);
                name->loadTexture(file, 0);
            }
        }
        // A set of level 2 gets marks 0, 1 and 2; a missing set panel stops the loop.
        for (int mark = 0; mark <= level && set; ++mark) {
            if (auto* image =
                    dynamic_cast<gx::ui::ImageView*>(set->getChildByName(numbered("Image_setsgr_%d", mark).c_str()))) {
                image->loadTexture(numbered("UI/brimvaleUI/brimvale_UI.psd_Psd.Dir/ma_el_%d.png", character).c_str(),
                                   0);
            }
        }
    }
    UpdateSetButtonState();
}

void KZEquipLayer::InitParts(gx::ui::Widget* panel)
{
    m_pPartsScroll = dynamic_cast<gx::ui::ScrollView*>(FindWidget(panel, "ScrollView_parts", kLayoutFile));
    for (int item = 0; item < kParts; ++item) {
        gx::ui::Widget* part = FindWidget(m_pPartsScroll, numbered("Panel_parts%d", item).c_str(), kLayoutFile);
        m_pPartsButtons[item] = FindWidget(part, "Button_parts_eq", kLayoutFile);
        if (m_pPartsButtons[item]) {
            m_pPartsButtons[item]->setTouchEventListener(
                this, static_cast<gx::ui::TouchEventSelector>(&KZEquipLayer::PartsEquipButtonEvent));
            m_pPartsPrices[item] = FindWidget(m_pPartsButtons[item], "TextField_price", kLayoutFile);
        }
        m_pPartsIcons[item] = FindWidget(part, "Image_particon", kLayoutFile);
        if (m_pPartsIcons[item]) {
            m_pPartsIcons[item]->setTouchEnabled(true);
            m_pPartsIcons[item]->setTouchEventListener(
                this, static_cast<gx::ui::TouchEventSelector>(&KZEquipLayer::PartsIconTouchEvent));
        }
        if (part) {
            m_pStatNames[item] = statLabel(part, 80);
            m_pStatValues[item] = statLabel(part, 140);
        }
    }
}

void KZEquipLayer::TakePreview(gx::extension::GXArmature* preview)
{
    m_pPreview = preview;
    if (!preview) {
        return;
    }
    addChild(preview, 15);
    if (m_pCharacterPanel) {
        preview->setPosition(convertToNodeSpace(m_pCharacterPanel->convertToWorldSpace(gx::GXPoint(0, 0))));
    }
}

void KZEquipLayer::UpdateStatus(KZMonsterInfo* record)
{
    const MON_STD_STAT stat = record->CalculateStat();
    const int values[kStatBars] = {stat.Power, stat.Health, stat.Speed, stat.Jump, stat.Control, stat.Magic};
    for (int i = 0; i < kStatBars; ++i) {
        if (m_pStatBars[i]) {
            m_pStatBars[i]->setPercent(BarPercent(values[i], kFullStat));
        }
    }
}

void KZEquipLayer::UpdateSetButtonState()
{
    for (int level = 0; level < kSets; ++level) {
        const int state = m_pRecord->GetSetIsUsable(m_pRecord->m_nCharIndex, static_cast<short>(level));
        // Only a changed state reloads the button and its price.
        if (state != m_nSetStates[level]) {
            if (auto* button = dynamic_cast<gx::ui::Button*>(m_pSetButtons[level])) {
                button->loadNormalTexture(m_sButtonImages[state].c_str(), 0);
            }
            if (auto* price = dynamic_cast<gx::ui::TextField*>(m_pSetPrices[level])) {
                // Only state 0 shows a price.
                price->setVisible(state == 0);
                price->setText(FormatThousands(m_nSetPrice[level])->m_sString);
            }
        }
        m_nSetStates[level] = state;
    }
    // Any preview is dropped: the preview copy is reset to the record.
    copyEquipment(m_stPreviewRecord, *m_pRecord);
}

void KZEquipLayer::UpdatePartsButtonState(bool force)
{
    for (int item = 0; item < kParts; ++item) {
        const int state = m_pRecord->GetPartsIsUsable(m_pRecord->m_nCharIndex, static_cast<short>(m_nPartType),
                                                      static_cast<short>(item));
        // Force redraws after a part type change: the state may be the same, but the price comes
        // from the new type's row and would otherwise stay stale.
        if (state != m_nPartsStates[item] || force) {
            if (auto* button = dynamic_cast<gx::ui::Button*>(m_pPartsButtons[item])) {
                button->loadNormalTexture(m_sButtonImages[state].c_str(), 0);
            }
            if (auto* price = dynamic_cast<gx::ui::TextField*>(m_pPartsPrices[item])) {
                price->setVisible(state == 0);
                price->setText(FormatThousands(m_nPartsPrice[m_nPartType][item])->m_sString);
            }
        }
        m_nPartsStates[item] = state;
    }
    copyEquipment(m_stPreviewRecord, *m_pRecord);
}

void KZEquipLayer::RecallPartsImage()
{
    static const char* const kStatNames[kStatBars] = {"Power", "Health", "Speed", "Jump", "Control", "Magic"};
    for (int item = 0; item < kParts; ++item) {
        gx::ui::Widget* icon = m_pPartsIcons[item];
        if (icon) {
            char path[64];
            // For letter c, type 1 and item 4 the path is pt_c_1_4.png.
            std::snprintf(path, sizeof(path), "UI/brimvale_parts/pt_%c_%d_%d.png", m_pRecord->m_cCharLetter,
                          m_nPartType, item);
            // A later call, after a type change, replaces the old icon and shadow pair.
            if (icon->getChildByTag(kIconTag + item)) {
                icon->removeChildByTag(kIconTag + item, true);
                icon->removeChildByTag(kShadowTag + item, true);
            }
            gx::ui::ImageView* shadow = iconImage(path, 0, true);
            gx::ui::ImageView* image = iconImage(path, 0, false);
            shadow->setPosition(gx::GXPoint(0, -5));
            image->setPosition(gx::GXPoint(-5, 0));
            icon->addChild(shadow, 0, kShadowTag + item);
            icon->addChild(image, 0, kIconTag + item);
        }
        const MON_STD_STAT& stat = m_stPartsStat[m_nPartType][item];
        const int values[kStatBars] = {stat.Power, stat.Health, stat.Speed, stat.Jump, stat.Control, stat.Magic};
        std::string names;
        std::string bonuses;
        // Only non-zero stats are listed, one per line: Power 2 and Speed 1 give names Power and
        // Speed and bonuses ": +2" and ": +1".
        for (int i = 0; i < kStatBars; ++i) {
            if (values[i] == 0) {
                continue;
            }
            names += (names.empty() ? "" : "\n") + LocalizedText("interface", kStatNames[i]);
            bonuses += (bonuses.empty() ? "" : "\n") + numbered(": +%d", values[i]);
        }
        auto* nameLabel = dynamic_cast<gx::ui::Label*>(m_pStatNames[item]);
        auto* valueLabel = dynamic_cast<gx::ui::Label*>(m_pStatValues[item]);
        if (nameLabel && valueLabel) {
            nameLabel->setText(names);
            valueLabel->setText(bonuses);
            FitStatColumns(nameLabel, valueLabel);
        }
    }
}

void KZEquipLayer::FitStatColumns(gx::ui::Label* names, gx::ui::Label* values)
{
    // The two columns are centred on fixed points: a long stat name would
    // run into its bonus, so both get smaller together until they part.
    const int kLargest = 26;
    const int kSmallest = 16;
    const float kGap = 4;
    // Tries 26, 24, … 16: names at x 80, 100 wide, end at 130; bonuses at x 140, 40 wide, start at
    // 120; 130 + 4 > 120, so both shrink. If none fits, both stay at 16.
    for (int size = kLargest; size >= kSmallest; size -= 2) {
        names->setFontSize(size);
        values->setFontSize(size);
        const float nameRight = names->getPositionX() + names->getContentSize().width / 2;
        const float valueLeft = values->getPositionX() - values->getContentSize().width / 2;
        if (nameRight + kGap <= valueLeft) {
            return;
        }
    }
}

void KZEquipLayer::PartsForYou()
{
    if (!m_pPartsScroll) {
        return;
    }
    // Starts from the left, so no target leaves the row at its start.
    m_pPartsScroll->jumpToLeft();
    int owned = -1;
    int worn = -1;
    for (int item = 0; item < kParts; ++item) {
        // If several parts share a state, the last one wins.
        if (m_nPartsStates[item] == 1) {
            owned = item;
        } else if (m_nPartsStates[item] == 2) {
            worn = item;
        }
    }
    const int level = m_pRecord->m_nSetLevel;
    int target = -1;
    // A set level from 1 up picks the suggested part; else the worn part, else an owned one.
    if (level > 0 && level < kSets) {
        target = kSuggestedItems[level];
    } else {
        target = worn >= 0 ? worn : owned;
    }
    if (target < 0) {
        return;
    }
    // Part t of n lands at t / n × 100 + 10 percent, so 3 of 6 gives 60; the first and last parts
    // are pinned to 0 and 100.
    float percent = static_cast<float>(target) / kParts * 100 + 10;
    if (target == 0) {
        percent = 0;
    } else if (target == kParts - 1) {
        percent = 100;
    }
    m_pPartsScroll->scrollToPercentHorizontal(percent, 0.1f, false);
}

void KZEquipLayer::onStopRunning()
{
    // The root is nulled with the touch group dropped, so nothing later reaches it.
    DropTouchGroup(m_pTouchGroup, m_pRoot);
    m_pRoot = nullptr;
    gx::GXLayer::onStopRunning();
}
