#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/GXBenchGroups.h"
#include "bench/support/GXBenchTable.h"
#include "bench/support/GXFrameBench.h"

namespace {

struct Group {
    const char* name;
    bool (*run)();
};

const Group kGroups[] = {
    {"nodes", gx::bench::gxBenchNodes},
    {"containers", gx::bench::gxBenchContainers},
    // Last: it prints a table of its own below the shared one.
    {"sprites", gx::bench::gxBenchSprites},
};

}  // namespace

// run-benchmarks [--only=TEXT] [--rounds=N] [--frames=N] [GROUP...]: every
// group by default, else the ones named; --only keeps the frame benchmarks
// whose names contain TEXT; --rounds and --frames set the sprite
// comparison's rounds and timed frames per case. Google Benchmark's own
// --benchmark_* options reach the containers.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::vector<const Group*> chosen;
    const std::string only = "--only=";
    for (int i = 1; i < argc; ++i) {
        if (only.compare(0, only.size(), argv[i], only.size()) == 0) {
            gx::bench::gxBenchSetSceneFilter(argv[i] + only.size());
            continue;
        }
        int number = 0;
        if (std::sscanf(argv[i], "--rounds=%d", &number) == 1 && number > 0) {
            gx::bench::gxBenchSetSpriteRounds(number);
            continue;
        }
        if (std::sscanf(argv[i], "--frames=%d", &number) == 1 && number > 0) {
            gx::bench::gxBenchSetSpriteFrames(number);
            continue;
        }
        const Group* found = nullptr;
        for (const Group& group : kGroups) {
            if (std::strcmp(argv[i], group.name) == 0) {
                found = &group;
            }
        }
        if (!found) {
            std::fprintf(stderr, "run-benchmarks: unknown group or option %s (nodes, containers, sprites)\n", argv[i]);
            return 2;
        }
        chosen.push_back(found);
    }
    if (chosen.empty()) {
        for (const Group& group : kGroups) {
            chosen.push_back(&group);
        }
    }

    gx::bench::gxBenchPrintHeader();
    bool ok = true;
    for (const Group* group : chosen) {
        ok = group->run() && ok;
    }
    return ok ? 0 : 1;
}
