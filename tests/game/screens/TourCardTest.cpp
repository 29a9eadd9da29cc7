/*
 * Builds tournament cards directly on a bare layer and checks portrait sizing, score placement on
 * the way to and from a fight, the bracket path each slot walks, the grey loser tint and the moves
 * off and onto the screen. SetUp seeds the random generator and sets up the tournament information
 * so entrant records match on every run, then shows a scene holding a single layer. card() resets
 * an entrant's record to a character and set level and creates the card. It then sets the card's
 * scale, facing, slot and entrant directly and adds it at z-order 3. Time passes only through tick
 * calls, so each animation is checked after a known span.
 */
#include <vector>

#include "engine/platform/linux/gxPNGWriter.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "tests/game/screens/TourFixture.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXTempDir.h"

// Cards made by hand on a plain layer, for an entrant of the drawn record.
class TourCardTest : public TourTest {
protected:
    void SetUp() override
    {
        TourTest::SetUp();
        gx::gxRandomSeed(2);
        m_pGameInfo->InitTourInformation();
        m_pLayer = new gx::GXLayer();
        m_pLayer->init();
        m_pLayer->autorelease();
        gx::GXScene* scene = gx::GXScene::create();
        scene->addChild(m_pLayer);
        m_pDirector->runWithScene(scene);
        tick();
    }

    // A card for entrant `entrant`, dressed as given, in `slot`.
    TourCard* card(int entrant, int character, int setLevel, int slot, float scale = 0.4f)
    {
        KZMonsterInfo& info = m_pGameInfo->m_aTourInfo[entrant];
        info.ResetMonsterInfo(static_cast<short>(character));
        info.m_nSetLevel = static_cast<int16_t>(setLevel);
        TourCard* made = TourCard::create(&info, false);
        made->setScale(scale);
        // m_fBaseScale is set together with the scale as the size the card returns to. The fight
        // test expects 0.28 again after the move back.
        made->m_fBaseScale = scale;
        made->m_bFaceRight = true;
        made->m_nSlot = slot;
        made->m_nEntrant = entrant;
        m_pLayer->addChild(made, 3);
        return made;
    }

    gx::GXLayer* m_pLayer = nullptr;
};

TEST_F(TourCardTest, APortraitFitsTheCardAndFallsBackWhenItsDressHasNone)
{
    TourCard* dressed = card(0, 3, 2, 0);
    ASSERT_NE(dressed->m_pPortrait, nullptr);
    const gx::GXSize size = dressed->getContentSize();
    EXPECT_FLOAT_EQ(size.width, 300);
    // The expected scale is the smaller of the two ratios, 1 and 0.95, so the portrait is fitted
    // by its tighter side.
    EXPECT_FLOAT_EQ(dressed->m_pPortrait->getScale(), std::min(300.0f / 300, 380.0f / 400));
    // The portrait's x is the card's left edge, half the card's width left of its origin.
    EXPECT_FLOAT_EQ(dressed->m_pPortrait->getPositionX(), -size.width / 2);

    // A set level without a portrait of its own shows the plain one.
    TourCard* strange = card(1, 3, 7, 1);
    ASSERT_NE(strange->m_pPortrait, nullptr);
    EXPECT_GT(strange->m_pPortrait->getContentSize().width, 0);

    // No portrait at all: the card stands without one.
    gx::test::GXLogCapture log;
    KZMonsterInfo& nameless = m_pGameInfo->m_aTourInfo[2];
    nameless.ResetMonsterInfo(4);
    // No portrait file exists for the letter 'q' until one is written into the temporary folder
    // below.
    nameless.m_cCharLetter = 'q';
    TourCard* bare = TourCard::create(&nameless, false);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->m_pPortrait, nullptr);
    EXPECT_TRUE(log.contains("has no portrait"));

    // A picture smaller than the card is drawn at 0.9, never enlarged.
    gx::test::GXTempDir folder;
    std::filesystem::create_directories(folder.path() + "/UI/brimvale_versus");
    // A 100 by 120 picture with every byte 200, written as a PNG to the file name a 'q' card at
    // set level 0 looks for.
    const std::vector<unsigned char> pixels(100 * 120 * 4, 200);
    gx::gxWriteRGBAToPNG(folder.path() + "/UI/brimvale_versus/ch_q_0.png", pixels, 100, 120);
    files()->addSearchPath(folder.path().c_str());
    nameless.m_nSetLevel = 0;
    TourCard* small = TourCard::create(&nameless, false);
    // The search path is needed only while the card loads its picture.
    files()->removeSearchPath(folder.path().c_str());
    ASSERT_NE(small->m_pPortrait, nullptr);
    EXPECT_FLOAT_EQ(small->m_pPortrait->getScale(), 0.9f);
}

TEST_F(TourCardTest, AMirroredScoreReadsAtRestInEitherFightPositionAndBackHome)
{
    m_pGameInfo->m_nTourState = 8;
    struct Case {
        const char* name;
        int entrant, opponent, slot;
        bool faceLeft;
        float fightX;
    } cases[] = {
        {"facing right, fighting on the right", 0, 5, 0, false, 630},
        {"facing right, fighting on the left", 6, 1, 1, false, 330},
        {"facing left, fighting on the left", 9, 2, 4, true, 330},
        {"facing left, fighting on the right", 3, 12, 5, true, 630},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TourCard* own = card(c.entrant, 1, 0, c.slot, 0.28f);
        // slot ^ 1 gives the other card of the same match, as in slots 0 and 1 or 4 and 5.
        TourCard* other = card(c.opponent, 2, 0, c.slot ^ 1, 0.28f);
        if (c.faceLeft) {
            own->FaceLeft();
        }
        own->m_nResult = 8;
        own->MakeBracketPos(true);
        EXPECT_TRUE(scoreReads(own)) << "at rest";
        own->m_pOpponent = other;
        other->m_pOpponent = own;
        own->MoveToFight();
        // 0.35 s lets the move to the fight finish before its position and its 0.69 scale are
        // read.
        tickFor(0.35f);
        EXPECT_FLOAT_EQ(own->getPositionX(), c.fightX);
        EXPECT_FLOAT_EQ(own->getScaleY(), 0.69f);
        EXPECT_TRUE(scoreReads(own)) << "fighting";
        EXPECT_STREQ(own->m_pScoreLabel->getString(), "-");
        // The two cards are given different results before the card goes back.
        own->m_nResult = 4;
        other->m_nResult = 8;
        own->MoveBack();
        // 1.3 s of ticks covers the whole way back.
        tickFor(1.3f);
        EXPECT_TRUE(scoreReads(own)) << "back home";
        EXPECT_FLOAT_EQ(own->getScaleY(), 0.28f);
        EXPECT_EQ(m_pGameInfo->m_nTourFirst[c.slot], 0) << "its match finished";
        // Both cards are removed so the next case starts with an empty layer.
        own->removeFromParentAndCleanup(true);
        other->removeFromParentAndCleanup(true);
    }
}

TEST_F(TourCardTest, BracketWalksEndOnTheNextSpot)
{
    // Each case gives a slot, a result and a facing, plus the four points MakeBracketPos must set.
    // (0, 0) is what an unused path point reads, as in the third place and final rows where the
    // last point is home itself.
    struct Case {
        const char* name;
        int slot, result;
        bool faceLeft;
        gx::GXPoint home, path1, path2, path3;
    } cases[] = {
        {"quarter-final, slot 0", 0, 8, false, {80, 550}, {220, 550}, {220, 475}, {330, 475}},
        {"quarter-final, slot 3", 3, 0, false, {80, 90}, {220, 90}, {220, 165}, {330, 165}},
        {"quarter-final, slot 5", 5, 8, true, {880, 400}, {740, 400}, {740, 475}, {630, 475}},
        {"semi-final, upper left", 1, 4, false, {330, 475}, {330, 320}, {0, 0}, {400, 320}},
        {"semi-final, lower right", 6, 4, true, {630, 165}, {630, 320}, {0, 0}, {560, 320}},
        {"third place", 2, 3, false, {330, 165}, {0, 0}, {0, 0}, {330, 165}},
        {"final", 7, 2, true, {560, 320}, {0, 0}, {0, 0}, {560, 320}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The entrant number equals the slot, so each card is its own slot's entrant.
        TourCard* made = card(c.slot, 0, 0, c.slot, 0.28f);
        if (c.faceLeft) {
            made->FaceLeft();
        }
        made->m_nResult = c.result;
        made->MakeBracketPos(true);
        // Pairs each computed point with its expected value so all four are checked the same way.
        for (const auto& [got, want] : {std::pair{made->m_obHome, c.home}, std::pair{made->m_obPath1, c.path1},
                                        std::pair{made->m_obPath2, c.path2}, std::pair{made->m_obPath3, c.path3}}) {
            EXPECT_FLOAT_EQ(got.x, want.x);
            EXPECT_FLOAT_EQ(got.y, want.y);
        }
        EXPECT_TRUE(made->getPosition().equals(c.home)) << "an initial placing stands at home";
        made->removeFromParentAndCleanup(true);
    }
}

TEST_F(TourCardTest, ALoserGreysAndAFightBringsTheColourBack)
{
    TourCard* made = card(0, 5, 1, 0);
    // With false the grey is applied at once: 70 in red and blue on the base, portrait and
    // outline, and 150 green on the score.
    made->SetLoseColor(false);
    for (gx::GXSprite* part : {made->m_pBase, made->m_pPortrait, made->m_pOutline}) {
        EXPECT_EQ(part->getColor().r, 70);
        EXPECT_EQ(part->getColor().b, 70);
    }
    EXPECT_EQ(made->m_pScoreLabel->getColor().g, 150);
    // With true the colour comes back over time, so 0.2 s of ticks pass before it reads 255.
    made->SetNormalColor(true);
    tickFor(0.2f);
    EXPECT_EQ(made->m_pBase->getColor().g, 255);
    EXPECT_EQ(made->m_pScoreLabel->getColor().g, 255);
    made->SetLoseColor(true);
    tickFor(0.35f);
    EXPECT_EQ(made->m_pPortrait->getColor().r, 70);

    // With entrant 0 marked out of the tournament, placing it on the bracket greys it again
    // despite the normal colour just set.
    m_pGameInfo->m_bTourAlive[0] = false;
    made->SetNormalColor(false);
    made->MakeBracketPos(true);
    EXPECT_EQ(made->m_pOutline->getColor().r, 70) << "an entrant that is out shows grey on the bracket";
}

TEST_F(TourCardTest, CardsLeaveTowardsTheirSideOfTheScreen)
{
    TourCard* left = card(0, 0, 0, 2);
    TourCard* right = card(1, 0, 0, 5);
    left->m_obHome = gx::GXPoint(120, 150);
    right->m_obHome = gx::GXPoint(840, 400);
    // Without animation each card jumps one full screen width, 960, off its own side.
    left->MoveOut(false);
    right->MoveOut(false);
    EXPECT_FLOAT_EQ(left->getPositionX(), 120 - 960);
    EXPECT_FLOAT_EQ(right->getPositionX(), 840 + 960);
    left->MoveIn();
    // MoveOut(true) turns the card, to 180 after 0.4 s, while MoveIn brings the other card back
    // home.
    right->MoveOut(true);
    tickFor(0.4f);
    EXPECT_TRUE(left->getPosition().equals(gx::GXPoint(120, 150)));
    EXPECT_FLOAT_EQ(right->getRotation(), 180);
}
