/*
 * Renders the tournament screen headless and reads pixels back to confirm that things appear where
 * a person would see them. Each test samples spots before and after time passes. A clear colour
 * change at a spot shows that something came to be drawn there. The fixture's bracket and
 * finished-tournament helpers start screens directly at their later stages.
 */
#include "engine/support/GXRandom.h"
#include "tests/game/screens/TourFixture.h"

// The tournament as a person sees it, drawn headless and read back; with
// $GX_SCREENS_PNG_DIR set the frames are kept as PNGs.
class TourPicturesTest : public TourTest {
protected:
    // Colours differ when their channel distances sum past 60. For example, (100, 100, 100)
    // against (130, 130, 130) sums to 90.
    static bool differs(const Rgb& a, const Rgb& b)
    {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60;
    }
};

TEST_F(TourPicturesTest, APageOfTheRoundOf32ShowsEightCards)
{
    gx::gxRandomSeed(17);
    runTour();
    tickFor(0.5f);
    drawFrame();
    std::vector<Rgb> empty;
    // One sample lies in each quarter of the page, 50 points above a card spot. It is taken at 0.5
    // s, while the cards are still off screen.
    const gx::GXPoint spots[4] = {{120, 400}, {840, 400}, {320, 150}, {640, 150}};
    for (const gx::GXPoint& spot : spots) {
        empty.push_back(pixelAt(spot.x, spot.y + 50));
    }
    tickFor(1.0f);
    keepFrame("tour-round-of-32");
    drawFrame();
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(differs(pixelAt(spots[i].x, spots[i].y + 50), empty[i])) << "a card stands at " << i;
    }
    // The top centre of the screen must no longer be black once the round's title is up.
    EXPECT_TRUE(differs(pixelAt(480, 640 - 40), Rgb{0, 0, 0})) << "the round's title is up";
}

TEST_F(TourPicturesTest, TheBracketOfEightShowsItsCardsOnTheirSpots)
{
    gx::gxRandomSeed(17);
    drawBracket(8);
    runTour();
    tickFor(0.5f);
    drawFrame();
    const gx::GXPoint waiting[2] = {{80, 240}, {880, 90}};
    const Rgb before = pixelAt(330, 320);
    const Rgb empty[2] = {pixelAt(waiting[0].x, waiting[0].y), pixelAt(waiting[1].x, waiting[1].y)};
    // The first quarter-final clashes in the middle, the others wait on their spots.
    tickFor(1.6f);
    keepFrame("tour-bracket-of-eight");
    drawFrame();
    EXPECT_TRUE(differs(pixelAt(330, 320), before)) << "the first pair fights in the middle";
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(differs(pixelAt(waiting[i].x, waiting[i].y), empty[i])) << "a waiting card " << i;
    }
}

TEST_F(TourPicturesTest, ThePodiumRisesWithTheWinners)
{
    gx::gxRandomSeed(17);
    // The player is entrant 4 and the champion, with entrants 0, 8 and 12 in places 2 to 4.
    drawFinished(4, {4, 0, 8, 12});
    runTour();
    tickFor(1.2f);
    drawFrame();
    const Rgb before = pixelAt(480, 150);
    tickFor(3.0f);
    keepFrame("tour-podium");
    drawFrame();
    const Rgb podium = pixelAt(480, 150);
    EXPECT_TRUE(differs(podium, before)) << "the podium rose";
    EXPECT_GT(podium.r, podium.b) << "the champion's step is warm orange";
    // The sample lies 30 points above height 302, where the champion's portrait should stand.
    const Rgb champion = pixelAt(480, 302 + 30);
    EXPECT_TRUE(differs(champion, before)) << "the champion's portrait stands on top";
}
