#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/GXBenchGroups.h"
#include "bench/support/GXBenchTable.h"

namespace {

struct Group {
    const char* name;
    bool (*run)();
};

const Group kGroups[] = {
    {"nodes", gx::bench::gxBenchNodes},
    {"sprites", gx::bench::gxBenchSprites},
    {"containers", gx::bench::gxBenchContainers},
};

}  // namespace

// run-benchmarks [GROUP...]: every group by default, else the ones named.
// Google Benchmark's own --benchmark_* options reach the containers.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::vector<const Group*> chosen;
    for (int i = 1; i < argc; ++i) {
        const Group* found = nullptr;
        for (const Group& group : kGroups) {
            if (std::strcmp(argv[i], group.name) == 0) {
                found = &group;
            }
        }
        if (!found) {
            std::fprintf(stderr, "run-benchmarks: unknown group %s (nodes, sprites, containers)\n", argv[i]);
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
