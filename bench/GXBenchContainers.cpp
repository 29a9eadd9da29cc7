/*
 * Times GXDictionary, GXArray and autorelease-pool operations with Google Benchmark and prints
 * each case as a row of the shared bench table. kCases lists each operation and its sizes.
 * gxBenchContainers registers only the name/size pairs that --only selects and runs each three
 * times. TableReporter turns those repetitions into one row of median seconds per operation.
 * gxBenchContainerNames builds the same names so --only can match them, and every case stores
 * values from one growing pool of GXObjects.
 */
#include "bench/GXBenchGroups.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/GXBenchTable.h"
#include "bench/support/GXFrameBench.h"
#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/foundation/GXString.h"

namespace gx::bench {

namespace {

// Objects made once per size and held for the life of the process, so that
// the timed loops measure the containers and not the allocator.
std::vector<GXObject*> objects(size_t count)
{
    // Only grows: a case asking for fewer objects than an earlier one gets the first of those
    // already made.
    static std::vector<GXObject*> pool;
    while (pool.size() < count) {
        pool.push_back(new GXObject());
    }
    return {pool.begin(), pool.begin() + long(count)};
}

std::vector<std::string> stringKeys(size_t count)
{
    std::vector<std::string> keys;
    keys.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        // Keys read "frame_0.png", "frame_1.png" and so on, all distinct.
        keys.push_back("frame_" + std::to_string(i) + ".png");
    }
    return keys;
}

GXDictionary* filledWithStringKeys(const std::vector<std::string>& keys, const std::vector<GXObject*>& values)
{
    // Returned to the caller, who releases it when done.
    auto* dictionary = new GXDictionary();
    for (size_t i = 0; i < keys.size(); ++i) {
        dictionary->setObject(values[i], keys[i]);
    }
    return dictionary;
}

void dictionarySetStringKeys(benchmark::State& state)
{
    const auto count = size_t(state.range(0));
    const auto keys = stringKeys(count);
    const auto values = objects(count);
    for (auto _ : state) {
        // Fill and release both fall inside the timed loop, so each iteration builds and frees a
        // whole dictionary.
        filledWithStringKeys(keys, values)->release();
    }
    // Items are stored keys: 1000 keys over 200 iterations report 200,000 items.
    state.SetItemsProcessed(state.iterations() * long(count));
}

void dictionaryLookUpStringKeys(benchmark::State& state)
{
    const auto count = size_t(state.range(0));
    const auto keys = stringKeys(count);
    // Filled before timing starts, so only lookups are measured.
    GXDictionary* dictionary = filledWithStringKeys(keys, objects(count));
    for (auto _ : state) {
        for (const std::string& key : keys) {
            // Keeps the lookup from being optimized away though its result is unused.
            benchmark::DoNotOptimize(dictionary->objectForKey(key));
        }
    }
    dictionary->release();
    state.SetItemsProcessed(state.iterations() * long(count));
}

void dictionarySetAndRemoveIntKeys(benchmark::State& state)
{
    const auto count = size_t(state.range(0));
    const auto values = objects(count);
    for (auto _ : state) {
        auto* dictionary = new GXDictionary();
        for (size_t i = 0; i < count; ++i) {
            // Integer keys 0 to count - 1, each removed again below, so the dictionary is empty
            // before release.
            dictionary->setObject(values[i], intptr_t(i));
        }
        for (size_t i = 0; i < count; ++i) {
            dictionary->removeObjectForKey(intptr_t(i));
        }
        dictionary->release();
    }
    // Each key counts twice, once set and once removed.
    state.SetItemsProcessed(state.iterations() * long(count) * 2);
}

void dictionaryWalk(benchmark::State& state)
{
    const auto count = size_t(state.range(0));
    GXDictionary* dictionary = filledWithStringKeys(stringKeys(count), objects(count));
    for (auto _ : state) {
        GXDictElement* element = nullptr;
        // Visits every entry with no key lookups; the dictionary is built once, outside the timed
        // loop.
        GXDICT_FOREACH(dictionary, element)
        {
            benchmark::DoNotOptimize(element->getObject());
        }
    }
    dictionary->release();
    state.SetItemsProcessed(state.iterations() * long(count));
}

GXArray* filledArray(const std::vector<GXObject*>& values)
{
    auto* array = new GXArray();
    // Every array here is given init() before its first add.
    array->init();
    for (GXObject* value : values) {
        array->addObject(value);
    }
    return array;
}

void arrayAdd(benchmark::State& state)
{
    const auto values = objects(size_t(state.range(0)));
    for (auto _ : state) {
        // As with the dictionary, each iteration creates, fills and releases an array.
        filledArray(values)->release();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void arrayIndexOf(benchmark::State& state)
{
    const auto values = objects(size_t(state.range(0)));
    // Built once; each timed pass looks up every stored value once.
    GXArray* array = filledArray(values);
    for (auto _ : state) {
        for (GXObject* value : values) {
            benchmark::DoNotOptimize(array->indexOfObject(value));
        }
    }
    array->release();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The worst case for a packed array: every insertion and removal at the front
// moves everything behind it.
void arrayInsertAndRemoveAtFront(benchmark::State& state)
{
    const auto values = objects(size_t(state.range(0)));
    for (auto _ : state) {
        auto* array = new GXArray();
        array->init();
        for (GXObject* value : values) {
            // Inserting at 0 leaves the objects in reverse order.
            array->insertObject(value, 0);
        }
        while (array->count() > 0) {
            // Removes from the front until empty, count removals in all.
            array->removeObjectAtIndex(0);
        }
        array->release();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}

void arrayRemoveByValue(benchmark::State& state)
{
    const auto values = objects(size_t(state.range(0)));
    for (auto _ : state) {
        GXArray* array = filledArray(values);
        for (GXObject* value : values) {
            // The fill by filledArray is timed too; the doubling below counts it along with the
            // removals.
            array->removeObject(value);
        }
        array->release();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}

// A frame's worth of temporary objects: made, autoreleased, drained.
void autoreleaseCreateAndDrain(benchmark::State& state)
{
    GXAutoreleasePoolManager* manager = GXAutoreleasePoolManager::sharedManager();
    for (auto _ : state) {
        // A fresh pool per iteration, popped at its end, so each iteration drains only its own
        // objects.
        manager->pushPool();
        for (long i = 0; i < state.range(0); ++i) {
            (new GXObject())->autorelease();
        }
        manager->popPool();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Autoreleased objects that a container keeps: the drain only hands them over.
void autoreleaseStringsKeptByArray(benchmark::State& state)
{
    GXAutoreleasePoolManager* manager = GXAutoreleasePoolManager::sharedManager();
    for (auto _ : state) {
        auto* array = new GXArray();
        array->init();
        manager->pushPool();
        for (long i = 0; i < state.range(0); ++i) {
            // The array is made outside the pool and released after the pop, so the strings
            // outlive the drain.
            array->addObject(GXString::create("name"));
        }
        manager->popPool();
        array->release();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// One benchmark function and the sizes it runs at; each size becomes a separate case.
struct Case {
    const char* name;
    void (*run)(benchmark::State&);
    std::vector<long> sizes;
};

const Case kCases[] = {
    {"dictionary: set, string keys", dictionarySetStringKeys, {1000, 10000}},
    {"dictionary: look up, string keys", dictionaryLookUpStringKeys, {1000, 10000}},
    {"dictionary: set and remove, int keys", dictionarySetAndRemoveIntKeys, {1000, 10000}},
    {"dictionary: walk", dictionaryWalk, {10000}},
    {"array: add", arrayAdd, {1000, 10000}},
    {"array: index of", arrayIndexOf, {100, 1000}},
    {"array: insert, remove at front", arrayInsertAndRemoveAtFront, {1000, 10000}},
    {"array: remove by value", arrayRemoveByValue, {1000, 10000}},
    {"autorelease: create and drain", autoreleaseCreateAndDrain, {1000, 100000}},
    {"autorelease: strings kept by array", autoreleaseStringsKeptByArray, {1000, 100000}},
};

// Google Benchmark names a case with an argument "name/argument".
std::string caseName(const Case& c, long size)
{
    // For example "array: add" at 1000 gives "array: add/1000".
    return std::string(c.name) + "/" + std::to_string(size);
}

// Each case runs three times; its row is the median run, with the fastest
// and slowest as the spread.
constexpr int kRepetitions = 3;

// Prints each case into the shared table as the time of one operation.
class TableReporter : public benchmark::BenchmarkReporter {
public:
    // Returning true lets the run go on; no context is printed.
    bool ReportContext(const Context&) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        std::vector<double> seconds;
        std::string name;
        for (const Run& run : runs) {
            // A failed run is printed and remembered, but the case's other runs still make its
            // row.
            if (run.error_occurred) {
                std::fprintf(stderr, "%s: %s\n", run.benchmark_name().c_str(), run.error_message.c_str());
                m_bFailed = true;
                continue;
            }
            const auto rate = run.counters.find("items_per_second");
            // Keeps only plain iteration runs with a positive rate, so aggregate rows and cases
            // that report no items are left out.
            if (run.run_type != Run::RT_Iteration || rate == run.counters.end() || rate->second.value <= 0) {
                continue;
            }
            // Without the "/repeats:3" that Google Benchmark appends.
            name = run.run_name.function_name + "/" + run.run_name.args;
            // Seconds per item: 2,000,000 items per second gives 0.0000005 s.
            seconds.push_back(1.0 / rate->second.value);
        }
        if (seconds.empty()) {
            return;
        }
        std::sort(seconds.begin(), seconds.end());
        GXBenchRow row;
        // Every run of one case carries the same name, so the last one kept serves.
        row.name = name;
        row.unit = "operation";
        // With three runs sorted, index 1 is the median; with two left after errors, it is the
        // slower one.
        row.secondsPerUnit = seconds[seconds.size() / 2];
        row.fastest = seconds.front();
        row.slowest = seconds.back();
        gxBenchPrintRow(row);
    }

    bool failed() const { return m_bFailed; }

private:
    bool m_bFailed = false;
};

}  // namespace

std::vector<std::string> gxBenchContainerNames()
{
    // Mirrors the loops of gxBenchContainers, so the names listed here are the names --only tests
    // there.
    std::vector<std::string> names;
    for (const Case& c : kCases) {
        for (long size : c.sizes) {
            names.push_back(caseName(c, size));
        }
    }
    return names;
}

bool gxBenchContainers()
{
    // Registered here rather than at start-up, so that only the cases that
    // --only keeps run.
    bool any = false;
    for (const Case& c : kCases) {
        for (long size : c.sizes) {
            if (gxBenchSelected(caseName(c, size))) {
                // Registered under c.name; Arg(size) makes Google Benchmark add "/size", matching
                // caseName.
                benchmark::RegisterBenchmark(c.name, c.run)->Arg(size)->Repetitions(kRepetitions);
                any = true;
            }
        }
    }
    if (!any) {
        // Nothing selected is not a failure.
        return true;
    }
    TableReporter reporter;
    // Runs the benchmarks registered so far, reporting to the table.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // False when any run reported an error.
    return !reporter.failed();
}

}  // namespace gx::bench
