/*
 * Parses the benchmark runner's command line, picks groups from a fixed table, checks that the
 * --only filter selects at least one of their benchmarks, then prints the machine's description
 * and runs each chosen group in turn. Help is answered before Google Benchmark's Initialize, which
 * takes its own --benchmark_ options out of argv, so the later loop sees only this program's
 * options and group names. Rounds and frames reach the groups through their setters before any
 * group runs. The filter is kept in the frame benchmarks' shared state and read back through
 * gxBenchSelected.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/GXBenchGroups.h"
#include "bench/support/GXBenchTable.h"
#include "bench/support/GXFrameBench.h"

namespace {

// One entry per group: its command-line name, its help text, the function that runs it (false when
// it could not run), and the function that lists the names --only is matched against.
struct Group {
    const char* name;
    const char* what;
    bool (*run)();
    std::vector<std::string> (*names)();
};

// When no group is named, they run in this order; the help text and the name lookup walk the table
// in the same order.
const Group kGroups[] = {
    {"nodes", "frames of an empty scene and of 10,000 nodes with eased actions", gx::bench::gxBenchNodes,
     gx::bench::gxBenchNodeNames},
    {"containers", "dictionary, array and autorelease pool operations (Google Benchmark)", gx::bench::gxBenchContainers,
     gx::bench::gxBenchContainerNames},
    {"match", "whole computer-against-computer matches headless, drawing skipped, and the game's start-up",
     gx::bench::gxBenchMatch, gx::bench::gxBenchMatchNames},
    // Last: it prints a table of its own below the shared one.
    {"sprites", "moving sprites, batched and unbatched, against a plain GL ES 2 program", gx::bench::gxBenchSprites,
     gx::bench::gxBenchSpriteNames},
};

void printUsage()
{
    std::printf(
        "usage: run-benchmarks [--only=TEXT] [--rounds=N] [--frames=N] [--benchmark_...] [GROUP...]\n"
        "\n"
        "Runs the engine's benchmarks and prints one table (see bench/README.md).\n"
        "\n"
        "  --only=TEXT   run only the benchmarks whose names contain TEXT (an error when none does)\n"
        "  --rounds=N    interleaved rounds of the sprite comparison and of the matches (default 3)\n"
        "  --frames=N    timed frames per sprite case (default: 200, fewer above 10,000 sprites)\n"
        "  --benchmark_  Google Benchmark's own options, for the containers\n"
        "  -h, --help    this text\n"
        "\n"
        "Groups (all of them when none is named), and the names --only matches:\n");
    for (const Group& group : kGroups) {
        std::printf("\n  %-11s %s\n", group.name, group.what);
        for (const std::string& name : group.names()) {
            std::printf("                %s\n", name.c_str());
        }
    }
}

}  // namespace

// Every failure the user can cause (an unknown option or group, a bad
// number, a filter that matches nothing) is one line on stderr and status
// 2; a benchmark that cannot run (no GL) ends with status 1.
int main(int argc, char** argv)
{
    // Before Google Benchmark, which would answer --help with its own options alone.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            printUsage();
            return 0;
        }
    }
    benchmark::Initialize(&argc, argv);
    std::vector<const Group*> chosen;
    const std::string only = "--only=";
    std::string filter;
    for (int i = 1; i < argc; ++i) {
        // The filter is everything after the prefix, so a later --only replaces an earlier one; a
        // bare "--only=" leaves it empty, which selects every benchmark.
        if (only.compare(0, only.size(), argv[i], only.size()) == 0) {
            filter = argv[i] + only.size();
            continue;
        }
        int number = 0;
        char rest = 0;
        // sscanf returns 1 only when the number ends the argument: "--rounds=3x" fills rest and
        // returns 2. Such an argument, or a count of zero or less, falls through to the group
        // lookup and is reported as unknown.
        if (std::sscanf(argv[i], "--rounds=%d%c", &number, &rest) == 1 && number > 0) {
            gx::bench::gxBenchSetSpriteRounds(number);
            gx::bench::gxBenchSetMatchRounds(number);
            continue;
        }
        // Same rule as --rounds; only the sprite comparison reads this count.
        if (std::sscanf(argv[i], "--frames=%d%c", &number, &rest) == 1 && number > 0) {
            gx::bench::gxBenchSetSpriteFrames(number);
            continue;
        }
        const Group* found = nullptr;
        // Matching is exact, and the table's names are distinct, so at most one group is found.
        for (const Group& group : kGroups) {
            if (std::strcmp(argv[i], group.name) == 0) {
                found = &group;
            }
        }
        if (!found) {
            std::fprintf(stderr, "run-benchmarks: unknown group or option %s (see --help)\n", argv[i]);
            return 2;
        }
        // Naming a group twice runs it twice.
        chosen.push_back(found);
    }
    if (chosen.empty()) {
        for (const Group& group : kGroups) {
            chosen.push_back(&group);
        }
    }

    gx::bench::gxBenchSetSceneFilter(filter);
    bool matched = false;
    for (const Group* group : chosen) {
        for (const std::string& name : group->names()) {
            // Once a name matches, the || stops any further calls.
            matched = matched || gx::bench::gxBenchSelected(name);
        }
    }
    if (!matched) {
        std::fprintf(stderr, "run-benchmarks: --only=%s matches no benchmark of the groups chosen (see --help)\n",
                     filter.c_str());
        return 2;
    }

    // Placed after every argument check, because this is the first call that builds the GL surface
    // and director.
    gx::bench::gxBenchPrintMachine();
    bool ok = true;
    for (const Group* group : chosen) {
        // run() is on the left of &&, so every chosen group still runs after an earlier one fails.
        ok = group->run() && ok;
    }
    return ok ? 0 : 1;
}
