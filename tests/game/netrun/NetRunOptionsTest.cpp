/*
 * Runs the game once for each mistyped network option and checks that it stops with status 2 and
 * prints exactly the expected line, then checks that --help exits with status 0 and mentions how
 * --character and the options refused with --net relate to network play. No case here plays a
 * match, so each run ends on its own and needs no child process or free port.
 */
#include "tests/game/netrun/NetRunFixture.h"
#include "tests/harness/GXRunCommand.h"

namespace {

TEST_F(NetRunTest, AMistypedNetworkOptionIsSaidInOneLineAndEndsWithStatusTwo)
{
    // Each case pairs the options with the whole of the output expected, not just part of it.
    const struct {
        const char* options;
        const char* line;
    } cases[] = {
        {"--net chess", "brimvale: --net chess is not a way to play: gamecenter, peer or room"},
        {"--net gamecenter", "brimvale: --net gamecenter needs --host-port N or --join HOST:N"},
        {"--net gamecenter --join nowhere",
         "brimvale: --join nowhere is not an address: HOST:N with a port 1 to 65535"},
        {"--net gamecenter --join 127.0.0.1:70000",
         "brimvale: --join 127.0.0.1:70000 is not an address: HOST:N with a port 1 to 65535"},
        {"--net gamecenter --host-port 0", "brimvale: --host-port 0 is not a port: 1 to 65535"},
        {"--net gamecenter --host-port 4000 --join 127.0.0.1:4000",
         "brimvale: --host-port and --join are two ways to meet; choose one"},
        {"--net peer --lan-broadcast 300.1.1.1", "brimvale: --lan-broadcast 300.1.1.1 is not an IPv4 address"},
        {"--net peer --host-port 4000", "brimvale: --net peer takes --lan-port N and --lan-broadcast ADDR only"},
        {"--net room", "brimvale: --net room needs --server HOST:N"},
        {"--net room --server 127.0.0.1:4000 --room-code ABC",
         "brimvale: --room-code ABC is not a room code: six letters"},
        {"--net room --server 127.0.0.1:4000 --invite --room-code ABCDEF",
         "brimvale: --invite and --room-code are two ways to meet; choose one"},
        {"--lan-port 4000", "brimvale: the network options need --net gamecenter, peer or room"},
        {"--net", "brimvale: --net needs a value (brimvale --help lists the options)"},
        {"--net gamecenter --host-port 4000 --opponent 3",
         "brimvale: --opponent is not for a network match: the other game plays its own --character"},
        {"--net gamecenter --host-port 4000 --character 2 --stage 1",
         "brimvale: --stage is not for a network match: the left-hand game draws the stage"},
    };
    for (const auto& c : cases) {
        // Each run waits until the game exits. The 2>&1 merges error output into what is compared,
        // so the message counts whichever stream it goes to. Every case uses the fixture's one
        // data folder, since none of them gets as far as playing.
        const gx::test::GXRunResult run =
            gx::test::gxRunCommand("'" GX_BRIMVALE_PROGRAM "' --headless --autoplay --data-dir '" + m_data.path() +
                                   "' " + c.options + " 2>&1");
        EXPECT_EQ(run.status, 2) << c.options;
        // Comparing with the line plus one newline means the game printed nothing else, not even a
        // warning.
        EXPECT_EQ(run.output, std::string(c.line) + "\n") << c.options;
    }
    // What is refused above, --help tells beforehand.
    const gx::test::GXRunResult help = gx::test::gxRunCommand("'" GX_BRIMVALE_PROGRAM "' --help 2>&1");
    EXPECT_EQ(help.status, 0);
    // These are substring searches in the help text, so wording around them may change freely.
    for (const char* text : {"with --net, the character this side plays", "not with --net"}) {
        EXPECT_NE(help.output.find(text), std::string::npos) << help.output;
    }
}

}  // namespace
