#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/resources/BundlePicture.h"

namespace gx::test {
namespace {

const std::string kShared = "UI/brimvaleUI/brimvale_UI.psd_Psd.Dir/";
const char kLetters[] = "012345678vABCDEF";

// The menus' and screens' pictures that the game loads by name, the families
// spelled out. The finish screen's share and rating buttons belong with the
// match's images and are checked there.
std::vector<std::string> menuImageNames()
{
    std::vector<std::string> names = {
        kShared + "fadeout.png", kShared + "ma_ready_bn.png", kShared + "st_stone.png", kShared + "ma_eq_bn.png",
        kShared + "pc_si_01.png", kShared + "pc_si_02.png", kShared + "pc_si_03.png",
        "UI/brimvaleUI/brimvale_UI2.psd_Psd.Dir/us_base.png", "UI/brimvaleUI/brimvale_UI2.psd_Psd.Dir/us_exit_bn.png",
        // main menu
        "ma_bg_title.png", "ma_text_1.png", "ma_logo.png", "ma_char_0.png", "ma_ach_bn.png", "ma_mx_bn.png",
        "ma_op_bn.png", "ma_fb_bn.png", "ma_fbs_bn.png", "ma_fbs_bnf.png", "ma_rank_bn.png", "free_indicator.png",
        // options, statistics, message box
        "option_det.png", "option_howto_base.png", "option_howto_bn.png", "option_title.png", "option_us_bn.png",
        "us_tag.png", "NW_Message.png",
        // selection and mode scroll
        "ma_stat_unk.png", "ma_stat_cos.png", "Select_Hide.png", "ma_ready_ran_bn.png", "ma_ready_try_bn.png",
        "ma_ch_name.png", "cm_arrow.png", "ma_lk_0.png", "ma_lk_1.png", "ma_try.png", "CharSd122.png",
        "SelectScrollFrame.png",
        // equipment
        "eq_pt_lock_bn.png", "eq_pt_eq_bn.png", "eq_pt_eqd_bn.png",
        // magic stones
        "image_bar.png", "st_plus_bn.png", "ing_skillg_5.png", "ing_skillg_0.png", "ing_skillg_9_0.png",
        "ing_skillg_9_1.png", "ing_skillg_4.png", "ing_skillg_2_0.png", "ing_skillg_8_0.png",
        // tutorial and how-to pages
        "howto_char_0.png", "howto_char_1.png", "howto_char_2.png", "howto_text.png", "howto_hand_0.png",
        "howto_hand_1.png", "howto_btn_0.png", "howto_btn_1.png", "howto_hand_ef_0.png", "sk0.png", "ska0.png",
        "howto_next_bn.png",
        // tournament
        "tour_bg.png", "tour_8set.png", "tour_b32.png", "tour_b16.png", "tour_b8.png", "tour_card_base.png",
        "tour_card_outline.png", "tour_card_player.png", "ch_random.png", "tour_win_base.png", "tour_win_1.png",
        "tour_win_2.png", "tour_win_3.png",
        // pop-ups and the daily bonus
        "pu_bar.png", "pu_det.png", "pu_can_bn.png", "pu_con_bn.png", "pu_ok_bn.png", "re_scroll.png",
        "re_scroll_m.png", "re_ul_tx.png", "re_ach_tx.png", "sm_tx.png", "eq_pt_ic.png", "lgb_day.png",
        "lgb_dayget.png", "lgb_base.png"};
    for (const char* option : {"bgm", "efs", "vib", "cont_0", "cont_1", "slid_0", "slid_1", "slid_2", "rec"}) {
        for (const char* state : {"_bn.png", "_bs.png"}) {
            names.push_back(std::string("option_") + option + state);
        }
    }
    for (const char* mode : {"arca", "surv", "mult", "prac", "tour", "arena"}) {
        names.push_back(std::string("ma_st_") + mode + "_bns.png");
    }
    for (int index = 0; index < 16; ++index) {
        names.push_back("CharSd" + std::to_string(index) + ".png");
        names.push_back(kShared + "ma_el_" + std::to_string(index) + ".png");
        for (int type = 0; type < 5; ++type) {
            for (int item = 0; item < 6; ++item) {
                names.push_back(std::string("UI/brimvale_parts/pt_") + kLetters[index] + "_" + std::to_string(type) +
                                "_" + std::to_string(item) + ".png");
            }
        }
    }
    for (int group : {0, 1, 2, 10, 11, 12, 13, 14}) {
        for (int level = 1; level <= 4; ++level) {
            names.push_back("sets_" + std::to_string(group) + "_" + std::to_string(level) + ".png");
        }
    }
    for (int page = 0; page < 8; ++page) {
        names.push_back("howto_en_" + std::to_string(page) + ".png");
        names.push_back("howto_ko_" + std::to_string(page) + ".png");
    }
    return names;
}

// A picture of the bundle and how much of it shows.
class Picture : public BundlePicture {
public:
    using BundlePicture::BundlePicture;
    // The share of pixels that show clearly.
    double coverage() const
    {
        size_t shown = 0;
        for (unsigned int y = 0; y < height(); ++y) {
            for (unsigned int x = 0; x < width(); ++x) {
                shown += at(x, y)[3] > 128 ? 1 : 0;
            }
        }
        return static_cast<double>(shown) / (static_cast<double>(width()) * height());
    }
};

TEST(MenuImagesTest, EveryMenuPictureTheGameLoadsIsInTheBundle)
{
    const std::vector<std::string> names = menuImageNames();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "a name listed twice";
    for (const std::string& name : names) {
        EXPECT_TRUE(Picture(name).loaded()) << name;
    }
}

// The dim sheet lays a translucent dark veil over the whole screen: every
// part of it lets the screen show through, and none of it is bright.
TEST(MenuImagesTest, TheDimSheetIsATranslucentDarkVeil)
{
    for (const std::string& name : {std::string("fadeout.png"), kShared + "fadeout.png"}) {
        SCOPED_TRACE(name);
        const Picture sheet(name);
        ASSERT_TRUE(sheet.loaded());
        for (unsigned int y = 0; y < sheet.height(); y += 80) {
            for (unsigned int x = 0; x < sheet.width(); x += 80) {
                const std::vector<int> pixel = sheet.at(x, y);
                EXPECT_GT(pixel[3], 60);
                EXPECT_LT(pixel[3], 220);
                EXPECT_LT(pixel[0] + pixel[1] + pixel[2], 150);
            }
        }
    }
}

// Pictures that stand alone on screen show something: a portrait, a card, a
// page, a part icon are mostly covered, not a faint or empty canvas.
TEST(MenuImagesTest, PicturesShownAloneAreNotEmpty)
{
    const char* const names[] = {"CharSd5.png",        "CharSd122.png",      "ch_random.png",
                                 "tour_card_base.png", "re_scroll.png",      "howto_en_0.png",
                                 "howto_ko_7.png",     "lgb_base.png",       "UI/brimvale_parts/pt_F_4_5.png",
                                 "sets_14_4.png",      "ma_st_arena_bns.png"};
    for (const char* name : names) {
        const Picture picture(name);
        ASSERT_TRUE(picture.loaded()) << name;
        EXPECT_GT(picture.coverage(), 0.4) << name;
    }
}

// The character families are drawn from one design in each character's
// element colour: no two characters' stones or part icons look alike, and
// the items of one part tell apart.
TEST(MenuImagesTest, CharacterFamiliesTakeEachCharactersColour)
{
    std::set<std::vector<int>> stones, parts, items;
    for (int index = 0; index < 16; ++index) {
        const Picture stone(kShared + "ma_el_" + std::to_string(index) + ".png");
        const Picture part(std::string("UI/brimvale_parts/pt_") + kLetters[index] + "_1_0.png");
        ASSERT_TRUE(stone.loaded() && part.loaded()) << index;
        stones.insert(stone.at(stone.width() / 2 + stone.width() / 8, stone.height() / 2 + stone.height() / 4));
        parts.insert(part.at(part.width() / 2 - 8, part.height() * 5 / 8));
    }
    EXPECT_EQ(stones.size(), 16u);
    EXPECT_EQ(parts.size(), 16u);
    for (int item = 0; item < 6; ++item) {
        const Picture part("UI/brimvale_parts/pt_3_2_" + std::to_string(item) + ".png");
        ASSERT_TRUE(part.loaded());
        items.insert(part.at(part.width() - 6, part.height() / 2));
    }
    EXPECT_EQ(items.size(), 6u) << "each item has its own trim";
}

// Every dressed fighter has a portrait for each set level, in that set's
// colours, at the size of its plain portrait; the two that never dress keep
// their one portrait.
TEST(MenuImagesTest, DressedFightersHaveAPortraitPerSetLevel)
{
    for (const char* letter = kLetters; *letter; ++letter) {
        if (*letter == 'v' || *letter == 'F') {
            continue;
        }
        std::set<long> looks;
        for (int level = 0; level < 5; ++level) {
            const std::string name =
                std::string("UI/brimvale_versus/ch_") + *letter + "_" + std::to_string(level) + ".png";
            const Picture picture(name);
            ASSERT_TRUE(picture.loaded()) << name;
            EXPECT_EQ(picture.width(), 300u) << name;
            EXPECT_EQ(picture.height(), 400u) << name;
            EXPECT_GT(picture.coverage(), 0.2) << name;
            long look = 0;
            for (unsigned int y = 0; y < picture.height(); y += 4) {
                for (unsigned int x = 0; x < picture.width(); x += 4) {
                    const std::vector<int> pixel = picture.at(x, y);
                    look += pixel[3] > 128 ? pixel[0] * 3 + pixel[1] * 5 + pixel[2] * 7 : 0;
                }
            }
            looks.insert(look);
        }
        EXPECT_EQ(looks.size(), 5u) << *letter << ": each set has its own colours";
    }
}

// The podium's two bursts name textures of the bundle: shapes in white on
// black, since they are drawn brightening what lies under them.
TEST(MenuImagesTest, PodiumBurstsHaveTheirTextures)
{
    for (const auto& [list, texture] : {std::pair<const char*, const char*>{"Particle0.plist", "podium_star.png"},
                                        std::pair<const char*, const char*>{"Particle1.plist", "podium_glow.png"}}) {
        std::ifstream file(resourcePath(list));
        ASSERT_TRUE(file.good()) << list;
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(std::string("<string>") + texture + "</string>"), std::string::npos) << list;
        const Picture picture(texture);
        ASSERT_TRUE(picture.loaded()) << texture;
        EXPECT_EQ(picture.at(0, 0)[0], 0) << texture << ": black adds nothing";
        EXPECT_GT(picture.at(picture.width() / 2, picture.height() / 2)[0], 200) << texture;
    }
}

}  // namespace
}  // namespace gx::test
