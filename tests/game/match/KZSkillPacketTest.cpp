/*
 * Sends skill-action packets through a capturing test transport and reads each back into
 * PT_SkillActionInfo to check which fields each packet type fills. Every case sends the same skill
 * pair {2, 1} and indexes 1 and 2; the table expects only type 26 to keep the pair, only 27 and 28
 * to keep the indexes, and type 5 to carry a zero point even though x 50 is sent.
 */
#include "game/online/PT_SkillActionInfo.h"
#include "tests/game/match/MatchFixture.h"
#include "tests/harness/KZTestTransport.h"

namespace {

using KZSkillPacketTest = MatchTest;

TEST_F(KZSkillPacketTest, ASkillActionPacketCarriesItsIndexesInTheirPlaces)
{
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    const struct {
        int type;
        int skill[2];
        int object, controller;
        gx::GXPoint point;
    } cases[] = {
        {26, {2, 1}, 0, 0, {300.5f, 200.0f}},
        {27, {0, 0}, 2, 1, {100.0f, 90.0f}},
        {28, {0, 0}, 1, 0, {640.0f, 75.0f}},
        {5, {0, 0}, 0, 0, {0.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // A fresh transport per case, so the size check counts only this case's send.
        gx::test::KZTestTransport transport;
        int pair[2] = {2, 1};
        match->SendSkillBoom(c.type, pair, 1, 2, gx::GXPoint(c.type == 5 ? 50.0f : c.point.x, c.point.y));
        ASSERT_EQ(transport.packets.size(), 1u);
        PT_SkillActionInfo packet;
        ASSERT_TRUE(transport.packets[0].read(&packet)) << "32 bytes";
        EXPECT_EQ(packet.header.type, c.type);
        EXPECT_EQ(packet.header.padding, 0);
        EXPECT_EQ(packet.skillIndex[0], c.skill[0]);
        EXPECT_EQ(packet.skillIndex[1], c.skill[1]);
        EXPECT_EQ(packet.objectIndex, c.type == 27 || c.type == 28 ? 2 : 0) << "the object third";
        EXPECT_EQ(packet.controllerIndex, c.type == 27 || c.type == 28 ? 1 : 0) << "the controller fourth";
        EXPECT_EQ(packet.point.x, c.point.x);
        EXPECT_EQ(packet.point.y, c.point.y);
    }
}

}  // namespace
