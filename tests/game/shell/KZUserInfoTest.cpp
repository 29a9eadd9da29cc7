/*
 * Tests how KZUserInfo loads, checks and writes its plist save through the UserDataTest fixture.
 * The helpers read the save file, apply one edit, and write it back. The tests then reload and
 * check whether the progress is kept, replaced by a fresh save of 100 coins, or repaired. A file
 * left behind must load again unchanged. Other tests count writes per change, check values that
 * survive a reload, and step the fixture's clock for the daily bonus and hour checks.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/foundation/GXDictionary.h"
#include "engine/platform/GXCommon.h"
#include "game/shell/KZScrambler.h"
#include "game/shell/KZUtils.h"
#include "tests/game/shell/UserDataFixture.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXSaveWriteCounter.h"

namespace {

using gx::GXDictionary;
using gx::GXString;

using SaveWriteCounter = gx::test::GXSaveWriteCounter;

// Reads the save, lets the test change it, and writes it back.
void editSave(const std::string& path, const std::function<void(GXDictionary*)>& edit)
{
    // The dictionary is released at the end. An ASSERT failing here returns from this helper only,
    // and the test goes on.
    GXDictionary* save = GXDictionary::newWithContentsOfFile(path.c_str());
    ASSERT_NE(nullptr, save);
    edit(save);
    ASSERT_TRUE(save->writeToFile(path.c_str()));
    save->release();
}

// Changes one element of the scrambled "Env" record.
std::function<void(GXDictionary*)> envElement(int index, const std::function<std::string(const std::string&)>& change)
{
    // Decodes Env with the info key and splits it on ';', keeping empty elements. It changes one
    // element and re-encodes the joined text. For example, "1;2;3" with index 1 and plus(1)
    // becomes "1;3;3".
    return [index, change](GXDictionary* save) {
        std::string plain = DecodeInfoString(save->stringForKey("Env"))->m_sString;
        std::vector<std::string> elements;
        for (std::size_t start = 0;;) {
            const std::size_t end = plain.find(';', start);
            // When no ';' is left, end is npos, so end - start wraps around and substr takes the
            // rest of the text.
            elements.push_back(plain.substr(start, end - start));
            if (end == std::string::npos) {
                break;
            }
            start = end + 1;
        }
        // at() throws for an index past the last element, so a wrong index fails the test instead
        // of writing memory.
        elements.at(index) = change(elements.at(index));
        std::string joined;
        for (std::size_t i = 0; i < elements.size(); ++i) {
            joined += (i ? ";" : "") + elements[i];
        }
        save->setObject(EncodeInfoString(GXString::create(joined)), "Env");
    };
}

std::function<std::string(const std::string&)> plus(int n)
{
    // stoi throws on an element that is not a number.
    return [n](const std::string& value) { return std::to_string(std::stoi(value) + n); };
}

GXDictionary* arsenal(GXDictionary* save)
{
    // Unchecked cast: callers pass saves whose Arsenal entry is known to be a dictionary.
    return static_cast<GXDictionary*>(save->objectForKey("Arsenal"));
}

TEST_F(UserDataTest, FirstStartWritesANewSaveThatLoadsUnchanged)
{
    KZUserInfo* user = load();
    ASSERT_NE(nullptr, user);
    EXPECT_EQ(100, user->m_nCoin);
    EXPECT_EQ(1, user->m_nTutorialState);
    EXPECT_EQ(1, user->GetUnlockCharCount());
    EXPECT_TRUE(user->GetMonsterInfo(0)->m_bUnlocked);
    for (short character = 0; character < KZMonStd::kCharacterCount; ++character) {
        EXPECT_EQ(2, user->GetMonsterInfo(character)->GetSetIsUsable(character, 0)) << character;
        EXPECT_EQ(nullptr, user->GetMonsterInfo(character)->m_pParts) << character;
    }
    EXPECT_EQ(0, user->m_nArenaLevel);
    EXPECT_EQ(1, user->m_nRecording);
    EXPECT_EQ(0, user->m_nDailyDay);
    EXPECT_TRUE(user->m_bDailyPending);
    EXPECT_EQ(1, user->getUserOption(0));
    EXPECT_EQ(1, user->getUserOption(1));
    EXPECT_EQ(1, user->getUserOption(2));

    const std::string written = saveBytes();
    ASSERT_FALSE(written.empty());
    gx::test::GXLogCapture log;
    user = load();
    ASSERT_NE(nullptr, user);
    EXPECT_EQ(100, user->m_nCoin);
    EXPECT_EQ(written, saveBytes());
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(std::string::npos, line.find("[[[ERROR]]]")) << line;
    }
}

TEST_F(UserDataTest, TamperedValues)
{
    KZUserInfo* user = load();
    // 100 starting coins plus 455 gives the 555 that kept cases expect. A case that fails a check
    // falls back to 100.
    user->UpdateCoin(455);
    user->AddMatchResult(true);
    const std::string saved = saveBytes();

    const int kept = 555;
    const int fresh = 100;
    struct Case {
        const char* what;
        std::function<void(GXDictionary*)> edit;
        int coins;
    };
    const Case cases[] = {
        {"coin text of another count", [](GXDictionary* save) { save->setObject(MakeCoinString(556), "Coin"); }, fresh},
        {"coin text unscrambled", [](GXDictionary* save) { save->setObject(GXString::create("555"), "Coin"); }, fresh},
        {"a statistic",
         [](GXDictionary* save) {
             // A fresh statistics record, well formed and properly scrambled, still does not match
             // the rest of the save, so the whole save is reset.
             save->setObject(EncodeInfoString(GXString::create("555;0;0;1;0;0;0;0;0;0")), "UserStat");
         },
         fresh},
        {"env 0", envElement(0, plus(1)), fresh},
        {"env 4", envElement(4, plus(1)), fresh},
        {"env 5", envElement(5, plus(1)), fresh},
        {"env 6", envElement(6, plus(1)), fresh},
        {"env 11", envElement(11, plus(1)), fresh},
        {"env 12", envElement(12, plus(1)), fresh},
        {"env 14", envElement(14, plus(1)), fresh},
        {"rank sum", envElement(13, [](const std::string&) { return "0000000001"; }), fresh},
        {"rank past 3", envElement(13, [](const std::string&) { return "0000000400"; }), fresh},
        {"selected 16", envElement(1, [](const std::string&) { return "16"; }), fresh},
        {"selected -1", envElement(1, [](const std::string&) { return "-1"; }), fresh},
        {"selected locked", envElement(1, [](const std::string&) { return "4"; }), fresh},
        {"env 2", envElement(2, plus(3)), kept},
        {"env 7", envElement(7, plus(3)), kept},
        {"env 8", envElement(8, plus(3)), kept},
        {"record not a record",
         [](GXDictionary* save) {
             // A record whose fields are too few for a character record resets the save, not just
             // that record.
             arsenal(save)->setObject(EncodeExNameString(GXString::create("Fizz;1;2;")), "Char1");
         },
         fresh},
        {"locked record deleted", [](GXDictionary* save) { arsenal(save)->removeObjectForKey("Char6"); }, kept},
        {"first record deleted", [](GXDictionary* save) { arsenal(save)->removeObjectForKey("Char0"); }, kept},
        {"arena raised", [](GXDictionary* save) { save->setObject(GXString::create("9"), "Arena"); }, kept},
    };
    for (const Case& c : cases) {
        m_user.reset();
        // Each case starts from the same untouched save, so no edit leaks into the next case.
        writeFile(savePath(), saved);
        editSave(savePath(), c.edit);
        user = load();
        ASSERT_NE(nullptr, user) << c.what;
        EXPECT_EQ(c.coins, user->m_nCoin) << c.what;
        // Whatever happened, the file left behind loads as it is.
        const std::string after = saveBytes();
        // A second load must not rewrite the file. The repair flag is false even when the first
        // load repaired a record, because nothing is left to repair.
        user = load();
        EXPECT_EQ(after, saveBytes()) << c.what;
        EXPECT_FALSE(user->m_bRecordsRepaired) << c.what;
    }
}

TEST_F(UserDataTest, RepairsAndResets)
{
    KZUserInfo* user = load();
    user->UpdateCoin(455);
    // Wearing an item here also unlocks character 3, which later cases rely on.
    user->SaveMonsterEquip(3, 9, 1);
    user->UpdateArenaLevel(4);
    user->AddTourWinCount(2);
    user->UpdateUserStat(3, 1);
    m_user.reset();
    const std::string saved = saveBytes();

    // A deleted record of a locked character comes back with its defaults.
    editSave(savePath(), [](GXDictionary* save) { arsenal(save)->removeObjectForKey("Char6"); });
    // Losing a locked character's record is repaired silently. Coins stay at 555, and the flag
    // reports the repair.
    user = load();
    EXPECT_EQ(555, user->m_nCoin);
    EXPECT_TRUE(user->m_bRecordsRepaired);
    EXPECT_EQ(0, user->IsAppRated());
    EXPECT_TRUE(user->GetMonsterInfo(3)->m_bUnlocked);

    // Deleting an unlocked one breaks the unlocked count: a new save.
    m_user.reset();
    writeFile(savePath(), saved);
    editSave(savePath(), [](GXDictionary* save) { arsenal(save)->removeObjectForKey("Char3"); });
    // Char3 was unlocked by the earlier equip, so deleting it breaks the unlocked count and the
    // save resets to 100.
    EXPECT_EQ(100, load()->m_nCoin);

    // A raised arena level fails the Enr test: progress there starts over,
    // the coins, statistics and characters stay.
    m_user.reset();
    writeFile(savePath(), saved);
    editSave(savePath(), [](GXDictionary* save) { save->setObject(GXString::create("9"), "Arena"); });
    user = load();
    EXPECT_EQ(555, user->m_nCoin);
    EXPECT_EQ(0, user->m_nArenaLevel);
    EXPECT_EQ(0, user->m_nTourWinCount);
    EXPECT_EQ(1, user->m_nUserStat[3]);
    EXPECT_TRUE(user->GetMonsterInfo(3)->m_bUnlocked);
    // The repaired save is written once. Loading it again leaves its bytes as they are.
    const std::string repaired = saveBytes();
    load();
    EXPECT_EQ(repaired, saveBytes());

    // A stored rate-app state other than 0 or 7 loads as 0 and is written back.
    m_user.reset();
    writeFile(savePath(), saved);
    editSave(savePath(), envElement(3, [](const std::string&) { return "3"; }));
    EXPECT_EQ(0, load()->IsAppRated());
    // Read twice: the first load writes 0 back, and the second load finds 0 already stored.
    EXPECT_EQ(0, load()->IsAppRated());
}

TEST_F(UserDataTest, DamagedFilesStartANewSaveAndAreKeptBesideIt)
{
    load()->UpdateCoin(455);
    m_user.reset();
    const std::string saved = saveBytes();
    // One changed character of the scrambled coin text fails the tamper test.
    editSave(savePath(), [](GXDictionary* save) {
        // Shifting one scrambled character is enough to fail the coin check. The text stays
        // printable and the plist stays readable.
        std::string coin = save->stringForKey("Coin")->m_sString;
        coin[0] = static_cast<char>(coin[0] + 1);
        save->setObject(GXString::create(coin), "Coin");
    });
    const std::string tampered = saveBytes();
    const std::string header = R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0">)";
    struct Case {
        const char* what;
        std::string bytes;
        const char* failure;
    };
    // Each case but the last fails to parse as a dictionary. The last parses but fails the coin
    // check, which changes the log wording.
    const Case cases[] = {
        {"garbage", std::string("\x01\x02garbage\xff", 11), "it cannot be read as a dictionary"},
        {"cut in half", saved.substr(0, saved.size() / 2), "it cannot be read as a dictionary"},
        {"an array", header + "<array><string>1</string></array></plist>", "it cannot be read as a dictionary"},
        {"empty", "", "it cannot be read as a dictionary"},
        {"all zero bytes", std::string(saved.size(), '\0'), "it cannot be read as a dictionary"},
        {"one coin character", tampered, "the coin text fails its test"},
    };
    for (const Case& c : cases) {
        m_user.reset();
        // Clears the copies left by earlier cases, so exactly one copy belongs to this case.
        removeDamagedCopies();
        writeFile(savePath(), c.bytes);
        // Mode 0600 differs from the normal mode, which shows that the copy keeps the old file's
        // mode and the new save does not.
        ASSERT_EQ(0, ::chmod(savePath().c_str(), 0600));
        gx::test::GXLogCapture log;
        // As the program runs: the routine details are not shown.
        gx::gxSetLogDetails(false);
        KZUserInfo* user = load();
        gx::gxSetLogDetails(true);
        ASSERT_NE(nullptr, user) << c.what;
        EXPECT_EQ(100, user->m_nCoin) << c.what;
        // The old file, every byte and its mode, beside a new one of the
        // normal mode, and one line, the only one, saying where it went.
        const std::vector<std::string> copies = damagedCopies();
        ASSERT_EQ(1u, copies.size()) << c.what;
        EXPECT_EQ(c.bytes, gx::test::readFile(m_data.file(copies[0]))) << c.what;
        EXPECT_EQ(0600u, modeOf(m_data.file(copies[0]))) << c.what;
        EXPECT_EQ(normalMode(), modeOf(savePath())) << c.what;
        EXPECT_EQ(
            1, linesContaining(log, "[[[ERROR]]]The save file " + savePath() + " is damaged (" + c.failure +
                                        "): a new save replaces it, the old file is kept as " + m_data.file(copies[0])))
            << c.what;
        // Only the error line may appear, with no routine detail lines.
        EXPECT_EQ(1u, log.lines().size()) << c.what << ": " << ::testing::PrintToString(log.lines());
        EXPECT_EQ(100, load()->m_nCoin) << c.what;
    }

    const struct {
        const char* what;
        std::function<void(GXDictionary*)> edit;
    } wrongKinds[] = {
        {"Arsenal as text", [](GXDictionary* save) { save->setObject(GXString::create("x"), "Arsenal"); }},
        {"Coin as a dictionary", [](GXDictionary* save) { save->setObject(GXDictionary::create(), "Coin"); }},
        {"a record as a dictionary",
         [](GXDictionary* save) { arsenal(save)->setObject(GXDictionary::create(), "Char2"); }},
    };
    // A value of the wrong kind where a record, dictionary or text belongs also gives a fresh
    // save, with at least one log line.
    for (const auto& c : wrongKinds) {
        m_user.reset();
        writeFile(savePath(), saved);
        editSave(savePath(), c.edit);
        gx::test::GXLogCapture log;
        KZUserInfo* user = load();
        ASSERT_NE(nullptr, user) << c.what;
        EXPECT_EQ(100, user->m_nCoin) << c.what;
        EXPECT_FALSE(log.lines().empty()) << c.what;
    }
}

TEST_F(UserDataTest, WithoutATemplateThereIsNoUserData)
{
    gx::test::GXTempDir emptyBundle;
    // An empty resource root means no UserGame.plist template can be found, so no user data can be
    // built.
    files()->setResourceRootPath(emptyBundle.path());
    gx::test::GXLogCapture log;
    EXPECT_EQ(nullptr, load());
    EXPECT_TRUE(log.contains("[[[ERROR]]]The save template UserGame.plist cannot be read"));
}

TEST_F(UserDataTest, EachChangeIsOneWriteThatLoadsCleanly)
{
    SaveWriteCounter writes(m_data.path());
    KZUserInfo* user = load();
    // The first start writes once, because there is no save yet.
    EXPECT_EQ(1, writes.take()) << "a first start";

    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"coins", [&] { user->UpdateCoin(200); }},
        {"statistic", [&] { user->UpdateUserStat(3, 2); }},
        {"achievement", [&] { user->UpdateAchievement(1); }},
        {"match result", [&] { user->AddMatchResult(false); }},
        {"offence record", [&] { user->UpdateMaxRecord(7); }},
        {"defence record", [&] { user->UpdateMaxRecord2(4); }},
        {"arena", [&] { user->UpdateArenaLevel(5); }},
        {"tournament", [&] { user->AddTourWinCount(1); }},
        {"finish", [&] { user->AddFinishCount(2); }},
        {"set bought", [&] { user->MakeEquipUsable(0, 16, 2, 0); }},
        {"part bought", [&] { user->MakeEquipUsable(0, 17, 1, 3); }},
        {"set worn", [&] { user->SaveMonsterEquip(0, 10, 2); }},
        {"character unlocked", [&] { user->SaveMonsterEquip(3, 9, 1); }},
        {"daily bonus", [&] { user->UpdateDailyInfo(); }},
        {"option", [&] { user->UpdateUserOption(2, 0); }},
        {"last time", [&] { user->SaveLastTime(kNow); }},
        {"tutorial", [&] { user->SetTutorialState(3); }},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(1, writes.take()) << step.what;
        // The current save is copied into a temporary folder and read by a separate KZUserInfo.
        // This proves each write alone loads without an error line. The writable path is then
        // restored for the next step.
        gx::test::GXTempDir copy;
        writeFile(copy.file("GameData.plist"), saveBytes());
        files()->setWritablePath(copy.path());
        gx::test::GXLogCapture log;
        KZUserInfo* reread = KZUserInfo::create();
        ASSERT_NE(nullptr, reread) << step.what;
        EXPECT_EQ(user->m_nCoin, reread->m_nCoin) << step.what;
        for (const std::string& line : log.lines()) {
            EXPECT_EQ(std::string::npos, line.find("[[[ERROR]]]")) << step.what << ": " << line;
        }
        reread->release();
        files()->setWritablePath(m_data.path());
    }
    // A record equal to the one stored changes nothing, so no write happens.
    user->UpdateMaxRecord(7);
    EXPECT_EQ(0, writes.take()) << "an equal record changes nothing";
}

TEST_F(UserDataTest, OperationsHoldAfterAReload)
{
    KZUserInfo* user = load();
    user->UpdateCoin(200);
    // 100 + 200 - 500 is -200. After the reload the coins read 0, so the total does not go below
    // zero.
    user->UpdateCoin(-500);
    user->UpdateUserStat(8, 9);
    // Statistic 8 takes the new value (9, then 5), while statistic 3 adds (2 + 2 = 4), as the
    // reload shows.
    user->UpdateUserStat(8, 5);
    user->UpdateUserStat(3, 2);
    user->UpdateUserStat(3, 2);
    {
        gx::test::GXLogCapture log;
        // Four calls leave achievement 6 at 3, and only the call past the limit logs.
        for (int i = 0; i < 4; ++i) {
            user->UpdateAchievement(6);
        }
        EXPECT_EQ(1, std::count(log.lines().begin(), log.lines().end(), "Achievement index over"));
    }
    user->UpdateArenaLevel(5);
    // A lower level than the current one is ignored, so the level stays 5. The call with 0 below
    // does lower it.
    user->UpdateArenaLevel(3);
    EXPECT_EQ(5, user->m_nArenaLevel);
    user->MakeEquipUsable(4, 16, 2, 0);
    {
        gx::test::GXLogCapture log;
        user->MakeEquipUsable(4, 16, 2, 0);
        EXPECT_TRUE(log.contains("Set Already Usable [2] count[2]"));
    }
    user->MakeEquipUsable(4, 17, 0, 3);
    user->SaveMonsterEquip(4, 11, 3);
    user->SaveMonsterEquip(4, 11, 78);
    user->SaveMonsterEquip(4, 9, 0);
    user->UpdateUserOption(2, 0);

    user = load();
    EXPECT_EQ(0, user->m_nCoin);
    EXPECT_EQ(0, user->m_nUserStat[0]);
    EXPECT_EQ(5, user->m_nUserStat[8]);
    EXPECT_EQ(4, user->m_nUserStat[3]);
    EXPECT_EQ(3, user->m_nAchievement[6]);
    EXPECT_EQ(5, user->m_nArenaLevel);
    KZMonsterInfo* four = user->GetMonsterInfo(4);
    EXPECT_EQ(2, four->m_nSetCount);
    EXPECT_EQ(1, four->GetSetIsUsable(4, 2));
    EXPECT_EQ(1, four->GetPartsIsUsable(4, 0, 3));
    EXPECT_EQ(78, four->m_nParts[0]);
    EXPECT_EQ(KZMonStd().GetSetStdStat(4, 0).Power, four->m_nPower);
    // The stored checksum must equal the recomputed one, or the next load would reject the record.
    EXPECT_EQ(four->GetInfoCheckSum(), four->m_nInfoCheckSum);
    EXPECT_TRUE(four->m_bUnlocked);
    EXPECT_EQ(1, user->getUserOption(0));
    EXPECT_EQ(1, user->getUserOption(1));
    EXPECT_EQ(0, user->getUserOption(2));

    user->UpdateArenaLevel(0);
    EXPECT_EQ(0, user->m_nArenaLevel);
}

TEST_F(UserDataTest, DailyBonusAndHours)
{
    KZUserInfo* user = load();
    // With no time ever saved, any number of hours counts as passed.
    EXPECT_TRUE(user->IsHoursPassed(24)) << "never backgrounded";
    EXPECT_FALSE(user->IsDailyBonusTime()) << "not a second has passed";
    KZClock::setNow(kNow + 1);
    // The first bonus becomes due one second later. Asking a second time returns false.
    EXPECT_TRUE(user->IsDailyBonusTime()) << "the first bonus is pending";
    EXPECT_FALSE(user->IsDailyBonusTime());

    user->UpdateDailyInfo();
    EXPECT_EQ(1, user->m_nDailyDay);
    KZClock::setNow(kNow + 1 + 53989);
    EXPECT_FALSE(user->IsDailyBonusTime());
    // The next bonus becomes due between 53989 and 53990 seconds after it was taken.
    KZClock::setNow(kNow + 1 + 53990);
    EXPECT_TRUE(user->IsDailyBonusTime());
    KZClock::setNow(kNow - 100);
    EXPECT_FALSE(user->IsDailyBonusTime()) << "a clock set back";

    user->m_nDailyDay = 6;
    // Taking the bonus on day 6 starts the cycle over at day 0.
    user->UpdateDailyInfo();
    EXPECT_EQ(0, user->m_nDailyDay);

    user->SaveLastTime(kNow);
    KZClock::setNow(kNow + 24 * 3600);
    // Exactly 24 hours is not enough. One second more is, so the check is strictly greater than.
    EXPECT_FALSE(user->IsHoursPassed(24));
    KZClock::setNow(kNow + 24 * 3600 + 1);
    EXPECT_TRUE(user->IsHoursPassed(24));
    EXPECT_EQ(0, load()->m_nDailyDay);
}

}  // namespace
