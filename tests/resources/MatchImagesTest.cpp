/*
 * Checks that every picture a match loads is in the bundle and has the pixels the game relies on.
 * matchPictureNames builds the full list from fixed names, numbered families expanded through
 * format, and two versus portraits per letter of kLetters; the first test loads each one through
 * resourcePath and gxTestLoadImageFile and checks it has a size. The other tests sample single
 * alphas through alphaAt, scan every byte of White.png, and cut the two digit maps into eleven
 * cells. Each test releases an image once its checks on it are done.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/GXImage.h"
#include "tests/harness/GXResources.h"
#include "tests/harness/GXTestImageFile.h"

namespace gx::test {
namespace {

// The letters the screens put in place of a character's index.
const char* const kLetters = "012345678vABCDEF";

// Prints up to two ints into a 128-byte buffer, which snprintf truncates rather than overruns.
// Patterns with a single %d ignore b, since extra snprintf arguments are unused, so b can stay at
// its default of 0.
std::string format(const char* pattern, int a, int b = 0)
{
    char name[128];
    std::snprintf(name, sizeof name, pattern, a, b);
    return name;
}

// Overload for patterns with one %c; passing a char picks this version over the int one, because
// it is an exact match.
std::string format(const char* pattern, char letter)
{
    char name[128];
    std::snprintf(name, sizeof name, pattern, letter);
    return name;
}

// Every picture that the match, the fighters' pieces, the skills, the versus
// screen and the multiplayer screens load by name. A missing one stops the
// game at the moment it is wanted, often deep into a match.
std::vector<std::string> matchPictureNames()
{
    // Names that carry a directory are resolved by resourcePath the same way as the bare ones.
    std::vector<std::string> names = {"share_default.png",
                                      "Dot.png",
                                      "snowm_0.png",
                                      "snowm_1.png",
                                      "snowm_2_0.png",
                                      "snowm_2_1.png",
                                      "snowm_2_2.png",
                                      "snowm_3_0.png",
                                      "snowm_3_1.png",
                                      "DefenceBody.png",
                                      "prac_1_1.png",
                                      "SelectAnchor.png",
                                      "ing_landing_pos.png",
                                      "Play_Shadow.png",
                                      "White.png",
                                      "Liner.png",
                                      "ing_special_bn.png",
                                      "ing_special_bns.png",
                                      "ing_special_0.png",
                                      "ing_special_1.png",
                                      "ing_atk_bns.png",
                                      "ing_specials1_bn.png",
                                      "ing_specials1_bns.png",
                                      "ing_specials2_bn.png",
                                      "ing_specials2_bns.png",
                                      "ing_pau_bn.png",
                                      "timefont.png",
                                      "scorefont.png",
                                      "bg_0.png",
                                      "bg_1_0.png",
                                      "bg_1_1.png",
                                      "bg_1_2.png",
                                      "bg_1_c.png",
                                      "bg_1_a_0.png",
                                      "bg_1_a_1.png",
                                      "bg_2_0.png",
                                      "bg_2_1.png",
                                      "bg_2_2.png",
                                      "bg_3_0.png",
                                      "bg_3_1.png",
                                      "bg_3_2.png",
                                      "bg_3_c.png",
                                      "bg_3_light.png",
                                      "bg_4_0.png",
                                      "bg_4_1.png",
                                      "bg_4_c.png",
                                      "bg_4_a_0.png",
                                      "bg_4_a_1.png",
                                      "bg_4_a_2.png",
                                      "bg_4_a_3.png",
                                      "bg_4_a_5.png",
                                      "vs_panel.png",
                                      "vs_line.png",
                                      "vs_linebr.png",
                                      "VS.png",
                                      "vs_ch_stat_0.png",
                                      "vs_ch_stat_1.png",
                                      "UI/brimvaleUI/brimvale_UI.psd_Psd.Dir/eq_stbar.png",
                                      "ing_stroke.png",
                                      "ing_ready.png",
                                      "ing_prac.png",
                                      "ing_surv.png",
                                      "ing_go.png",
                                      "ing_warn_0.png",
                                      "ing_warn_1.png",
                                      "ing_sudden.png",
                                      "p_giveu_bn.png",
                                      "p_option_bn.png",
                                      "p_howto_bn.png",
                                      "p_home_bn.png",
                                      "p_base.png",
                                      "fadeout.png",
                                      "us_exit_bn.png",
                                      "ing_home_bn.png",
                                      "ing_rematch_bn.png",
                                      "ing_news_bn.png",
                                      "ing_changec_bn.png",
                                      "option_rate_bn.png",
                                      "arc_ending_rate.png",
                                      "ing_result.png",
                                      "ing_result_set.png",
                                      "ing_result_win.png",
                                      "ing_resultns.png",
                                      "win.png",
                                      "lose.png",
                                      "ma_share_bn.png",
                                      "ma_share_bonus_bn.png",
                                      "every_sharebase.png",
                                      "every_share_bn.png",
                                      "every_sharelight.png",
                                      "prac_scroll_0.png",
                                      "prac_scroll_1.png",
                                      "ui_attention_jump.png",
                                      "ui_attention_attack.png",
                                      "ing_prog_back.png",
                                      "ing_prog_body.png",
                                      "ing_nw_message.png",
                                      "ing_nw_message_top_bn.png",
                                      "ing_nw_message_direction.png",
                                      "ing_nw_message_bn.png",
                                      "mulp_0_bn.png",
                                      "mulp_1_bn.png",
                                      "mulp_2_bn.png",
                                      "mulp_0_0.png",
                                      "mulp_0_1.png",
                                      "mulp_1.png",
                                      "UI/brimvale_versus/ch_p_0.png",
                                      "UI/brimvale_versus/ch_p_1.png",
                                      "UI/brimvale_versus/chn_p_0.png",
                                      "UI/brimvale_versus/chn_p_1.png"};
    // Each family expands its pattern from first to last inclusive. For example, {"ef_gem_%d.png",
    // 1, 7} gives ef_gem_1.png through ef_gem_7.png, seven names, and {"ston_ef_%d.png", 22, 28}
    // gives only 22 to 28.
    const struct {
        const char* pattern;
        int first, last;
    } families[] = {
        {"snowm_4_%d.png", 0, 15},     {"snowm_5_%d.png", 0, 15},       {"ef_gem_%d.png", 1, 7},
        {"prac_00_%d.png", 0, 3},      {"ui_fast_touch_%d.png", 0, 1},  {"start_%d.png", 0, 3},
        {"ui_drag_move_%d.png", 0, 1}, {"ui_drag_attack_%d.png", 0, 1}, {"ing_text_%d.png", 0, 2},
        {"Play_Ball_%d.png", 0, 4},    {"bg_%d_fence.png", 0, 4},       {"arc_ending_%d.png", 0, 5},
        {"prac_%d.png", 0, 2},         {"prac_%d_bn.png", 0, 2},        {"prac_1_%d.png", 4, 7},
        {"prac_1_9_%d.png", 0, 4},     {"ston_ef_%d.png", 22, 28},      {"UI/brimvale_versus/bg_%d.png", 0, 4},
    };
    // Expanded names are appended after the fixed list, in table order, and duplicates are not
    // removed.
    for (const auto& family : families) {
        for (int i = family.first; i <= family.last; ++i) {
            names.push_back(format(family.pattern, i));
        }
    }
    // Stops at the string's terminating zero, so the sixteen letters add 32 names, one ch_ and one
    // chn_ for each.
    for (const char* letter = kLetters; *letter; ++letter) {
        names.push_back(format("UI/brimvale_versus/ch_%c.png", *letter));
        names.push_back(format("UI/brimvale_versus/chn_%c.png", *letter));
    }
    return names;
}

TEST(MatchImagesTest, EveryPictureTheMatchAndItsScreensLoadIsInTheBundle)
{
    for (const std::string& name : matchPictureNames()) {
        // Puts the current name into any failure message from this iteration, so a missing file is
        // reported by name.
        SCOPED_TRACE(name);
        GXImage* image = gxTestLoadImageFile(resourcePath(name));
        // A null image ends the whole test at the first missing picture, so later names go
        // unchecked in that run.
        ASSERT_NE(image, nullptr);
        EXPECT_GT(image->getWidth(), 0);
        EXPECT_GT(image->getHeight(), 0);
        // Gives the loaded image back once both sizes have been read.
        image->release();
    }
}

// The alpha of a pixel given as a fraction of the picture's size.
int alphaAt(GXImage* image, double fx, double fy)
{
    // Scales the fraction onto 0..size-1, so 1.0 lands on the last column or row and not past it.
    // For example, a width of 960 and fx 0.5 give 0.5 * 959 = 479.5, which the cast truncates to x
    // = 479.
    const int x = static_cast<int>(fx * (image->getWidth() - 1));
    const int y = static_cast<int>(fy * (image->getHeight() - 1));
    // With alpha, the data is read as 4 bytes per pixel and the fourth byte of pixel (x, y) is
    // taken. A picture without alpha counts as 255, so it passes an opaque case and fails a clear
    // one.
    return image->hasAlpha() ? image->getData()[(y * image->getWidth() + x) * 4 + 3] : 255;
}

// Layers that lie over the fighters must leave the middle of the court
// clear, and the backdrops must cover the whole screen with no hole.
TEST(MatchImagesTest, OverlaysLeaveTheCourtClearAndBackdropsCoverTheScreen)
{
    // Each case is a picture, a point given as fractions of its size, and whether that point must
    // be fully opaque (255) or fully clear (0). Any alpha in between fails both kinds. bg_0.png is
    // checked at two opposite corners.
    const struct {
        const char* name;
        double fx, fy;
        bool opaque;
    } cases[] = {
        {"Liner.png", 0.5, 0.5, false},
        {"bg_1_c.png", 0.5, 0.5, false},
        {"bg_3_c.png", 0.5, 0.5, false},
        {"bg_4_c.png", 0.5, 0.5, false},
        {"bg_3_1.png", 0.5, 0.5, false},
        {"arc_ending_0.png", 0.02, 0.02, false},
        {"bg_0.png", 0.0, 0.0, true},
        {"bg_0.png", 1.0, 1.0, true},
        {"bg_1_0.png", 1.0, 1.0, true},
        {"bg_2_0.png", 0.0, 1.0, true},
        {"bg_3_0.png", 1.0, 0.0, true},
        {"bg_4_0.png", 0.5, 0.5, true},
        {"bg_2_1.png", 0.5, 1.0, true},
        {"bg_4_1.png", 0.0, 1.0, true},
        {"UI/brimvale_versus/bg_4.png", 1.0, 1.0, true},
    };
    for (const auto& c : cases) {
        // std::to_string prints six decimals, so a point shows in the trace as, for example,
        // "0.500000, 0.500000".
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.fx) + ", " + std::to_string(c.fy));
        GXImage* image = gxTestLoadImageFile(resourcePath(c.name));
        ASSERT_NE(image, nullptr);
        if (c.opaque) {
            EXPECT_EQ(alphaAt(image, c.fx, c.fy), 255);
        } else {
            EXPECT_EQ(alphaAt(image, c.fx, c.fy), 0);
        }
        image->release();
    }
}

// The flash is added over the match at full strength: it must be white
// and opaque everywhere, or the screen flashes in patches.
TEST(MatchImagesTest, TheFlashIsWhiteEverywhere)
{
    GXImage* image = gxTestLoadImageFile(resourcePath("White.png"));
    ASSERT_NE(image, nullptr);
    // Pins the size so that the scan bound below matches the buffer; any other size ends the test
    // before any data is read.
    ASSERT_EQ(image->getWidth(), 960);
    ASSERT_EQ(image->getHeight(), 640);
    // Every channel must be 255, including alpha when the picture has it.
    const int channels = image->hasAlpha() ? 4 : 3;
    const unsigned char* data = image->getData();
    int notWhite = 0;
    // With alpha, this is 960 * 640 * 4 = 2,457,600 bytes.
    for (int i = 0; i < 960 * 640 * channels; ++i) {
        // Each byte that is not 255 adds one, so the count is in bytes, not pixels.
        notWhite += data[i] != 255;
    }
    EXPECT_EQ(notWhite, 0);
    image->release();
}

// A label's digit map is cut into cells from '0'; every cell from '0' to
// ':' must hold its digit, and nothing may spill across a cell's edge.
TEST(MatchImagesTest, DigitMapsHoldOneDigitInEveryCell)
{
    const struct {
        const char* name;
        int cellWidth, cellHeight;
    } maps[] = {{"timefont.png", 45, 63}, {"scorefont.png", 27, 40}};
    for (const auto& map : maps) {
        SCOPED_TRACE(map.name);
        GXImage* image = gxTestLoadImageFile(resourcePath(map.name));
        ASSERT_NE(image, nullptr);
        // The indexing below assumes 4 bytes per pixel, so a map without alpha stops here.
        ASSERT_TRUE(image->hasAlpha());
        ASSERT_EQ(image->getHeight(), map.cellHeight);
        // The eleven cells sit side by side, from '0' through ':' in character order. For example,
        // timefont must be 45 * 11 = 495 pixels wide.
        ASSERT_EQ(image->getWidth(), map.cellWidth * 11);
        for (int cell = 0; cell < 11; ++cell) {
            int inked = 0;
            int onEdge = 0;
            for (int y = 0; y < map.cellHeight; ++y) {
                for (int x = 0; x < map.cellWidth; ++x) {
                    // Column cell * cellWidth + x, in row y of the full-width image. For example,
                    // scorefont cell 2 at x = 0 is column 54.
                    const int alpha = image->getData()[(y * image->getWidth() + cell * map.cellWidth + x) * 4 + 3];
                    // Only pixels with alpha over 128 count as ink, so faint antialiasing cannot
                    // make an empty cell pass.
                    inked += alpha > 128;
                    // Any nonzero alpha in a cell's first or last column counts, so even faint
                    // edge pixels make the cell fail.
                    onEdge += (x == 0 || x == map.cellWidth - 1) && alpha > 0;
                }
            }
            // Requires more inked pixels than the cell is wide, for example more than 45 for
            // timefont, which rules out blank or nearly blank cells.
            EXPECT_GT(inked, map.cellWidth) << "cell " << cell;
            EXPECT_EQ(onEdge, 0) << "cell " << cell;
        }
        image->release();
    }
}

}  // namespace
}  // namespace gx::test
