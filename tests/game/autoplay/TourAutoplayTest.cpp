/*
 * Plays one whole tournament with autoplay on and drawing skipped, ticking for at most 72000
 * frames while watching the running scene's first child: a KZPlayLayer during a match, a TourLayer
 * between matches. Each new TourLayer that has m_bReturning set counts as the return from one of
 * the player's matches. At that point the card shows the player's score and the slot's tournament
 * value follows the round's win and loss table. The loop ends once the podium is up, the end is
 * shown and no actions run. The final values must then form a complete placing whose counts add up
 * to 32 entrants.
 */
#include <map>
#include <utility>

#include "engine/label_nodes/GXLabelTTF.h"
#include "game/screens/KZFinishLayer.h"
#include "game/screens/TourCard.h"
#include "game/screens/TourLayer.h"
#include "tests/game/autoplay/AutoplayFixture.h"

namespace {

// Null when there is no running scene, the scene has no children, or its first child is of another
// type.
template <typename T>
T* runningLayer()
{
    gx::GXScene* scene = gx::GXDirector::sharedDirector()->getRunningScene();
    if (!scene || !scene->getChildren() || scene->getChildren()->count() == 0) {
        return nullptr;
    }
    return dynamic_cast<T*>(static_cast<gx::GXNode*>(scene->getChildren()->objectAtIndex(0)));
}

// Looks only at direct children; a null match gives false.
bool showsFinish(gx::GXNode* match)
{
    gx::GXArray* children = match ? match->getChildren() : nullptr;
    for (unsigned int i = 0; children && i < children->count(); ++i) {
        if (dynamic_cast<KZFinishLayer*>(static_cast<gx::GXObject*>(children->objectAtIndex(i)))) {
            return true;
        }
    }
    return false;
}

// Counts direct children whose z-order is z; it is used below to count the gems flying at z 16.
int childrenAt(gx::GXNode* parent, int z)
{
    int count = 0;
    for (unsigned int i = 0; parent->getChildren() && i < parent->getChildren()->count(); ++i) {
        count += static_cast<gx::GXNode*>(parent->getChildren()->objectAtIndex(i))->getZOrder() == z ? 1 : 0;
    }
    return count;
}

}  // namespace

// A whole tournament with the player's matches played for real: the versus
// screen, the match with the computer on both sides and the finish layer,
// which brings the tournament screen back with the match's scores as it
// leaves them.
TEST_F(AutoplayTest, ATournamentPlaysItsRealMatchesToThePodium)
{
    // What a player's match in each round gives for a win and for a loss.
    const std::map<int, std::pair<int, int>> values = {{32, {16, 32}}, {16, {8, 16}}, {8, {4, 8}},
                                                       {4, {2, 3}},    {3, {3, 4}},   {2, {1, 2}}};
    // The previous scene leaves over two ticks before seeding, so that random draws from here on
    // follow seed 31.
    m_pDirector->replaceScene(gx::GXScene::create());
    tick(2);
    gx::gxRandomSeed(31);
    m_pGameInfo->ResetGameInformation(true);
    m_pGameInfo->m_bAutoplay = true;
    m_pGameInfo->m_nGameMode = 4;
    m_pGameInfo->m_aMonsterInfo[0].ResetMonsterInfo(2);
    m_pDirector->setSkipDraw(true);
    m_pDirector->replaceScene(TourLayer::scene());
    tick();
    TourLayer* seen = runningLayer<TourLayer>();
    int played = 0;
    bool sawMatch = false;
    bool sawFinish = false;
    int gems = 0;
    for (int frame = 0; frame < 60 * 60 * 20; ++frame) {
        tick();
        sawMatch = sawMatch || runningLayer<KZPlayLayer>() != nullptr;
        sawFinish = sawFinish || showsFinish(runningLayer<KZPlayLayer>());
        TourLayer* layer = runningLayer<TourLayer>();
        if (!layer) {
            continue;
        }
        // Comparing against seen counts each returning TourLayer once, not once per frame.
        if (layer != seen && layer->m_bReturning) {
            seen = layer;
            ++played;
            SCOPED_TRACE(testing::Message() << "the player's match " << played);
            EXPECT_TRUE(sawMatch && sawFinish) << "through the real match and its finish";
            sawMatch = sawFinish = false;
            const int own = m_pGameInfo->m_nScore[0];
            const int other = m_pGameInfo->m_nScore[1];
            const int round = m_pGameInfo->m_nTourState;
            const int mine = m_pGameInfo->m_nTourMySlot;
            ASSERT_TRUE(values.count(round)) << round;
            tick(18);
            // The card whose entrant is the player's slot carries the player's score.
            TourCard* card = layer->m_pCardA->m_nEntrant == mine ? layer->m_pCardA : layer->m_pCardB;
            EXPECT_STREQ(card->m_pScoreLabel->getString(), std::to_string(own).c_str());
            // A tied score skips the value check. Otherwise, e.g. in round 8 a win must give 4 and
            // a loss 8.
            if (own != other) {
                const auto [win, loss] = values.at(round);
                EXPECT_EQ(m_pGameInfo->m_nTourValue[mine], own > other ? win : loss) << own << " : " << other;
            }
        }
        if (layer->m_pPodium) {
            // Kept as a maximum over frames, since the gems leave again once they land.
            gems = std::max(gems, childrenAt(layer, 16));
        }
        if (layer->m_pPodium && layer->m_bEndShown && layer->numberOfRunningActions() == 0) {
            break;
        }
    }
    m_pDirector->setSkipDraw(false);
    TourLayer* layer = runningLayer<TourLayer>();
    ASSERT_NE(layer, nullptr);
    EXPECT_GE(played, 1);
    ASSERT_NE(layer->m_pPodium, nullptr) << "the tournament was played to its end";
    EXPECT_EQ(m_pGameInfo->m_nTourState, 1);
    const int mine = m_pGameInfo->m_nTourMySlot;
    const int place = m_pGameInfo->m_nTourValue[mine];
    EXPECT_EQ(layer->m_nMyPlace, place);
    // Places 1 to 3 must have shown 20 gems at once at some frame; lower places none.
    EXPECT_EQ(gems, place <= 3 ? 20 : 0) << "a paid place flies as 20 gems";
    int counts[33] = {};
    for (int value : m_pGameInfo->m_nTourValue) {
        ASSERT_TRUE(value >= 1 && value <= 32) << value;
        ++counts[value];
    }
    // 16 + 8 + 4 + 4 single places make 32, so any entrant counted twice or missing fails here.
    EXPECT_EQ(counts[32], 16);
    EXPECT_EQ(counts[16], 8);
    EXPECT_EQ(counts[8], 4);
    for (int finalPlace : {4, 3, 2, 1}) {
        EXPECT_EQ(counts[finalPlace], 1) << finalPlace;
    }
    // Leaves an empty scene and reset game info so that later tests start clean.
    m_pDirector->replaceScene(gx::GXScene::create());
    tick(2);
    m_pGameInfo->ResetGameInformation(true);
}
