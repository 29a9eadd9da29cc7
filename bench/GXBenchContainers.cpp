#include "bench/GXBenchGroups.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/GXBenchTable.h"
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
        keys.push_back("frame_" + std::to_string(i) + ".png");
    }
    return keys;
}

GXDictionary* filledWithStringKeys(const std::vector<std::string>& keys, const std::vector<GXObject*>& values)
{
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
        filledWithStringKeys(keys, values)->release();
    }
    state.SetItemsProcessed(state.iterations() * long(count));
}

void dictionaryLookUpStringKeys(benchmark::State& state)
{
    const auto count = size_t(state.range(0));
    const auto keys = stringKeys(count);
    GXDictionary* dictionary = filledWithStringKeys(keys, objects(count));
    for (auto _ : state) {
        for (const std::string& key : keys) {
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
            dictionary->setObject(values[i], intptr_t(i));
        }
        for (size_t i = 0; i < count; ++i) {
            dictionary->removeObjectForKey(intptr_t(i));
        }
        dictionary->release();
    }
    state.SetItemsProcessed(state.iterations() * long(count) * 2);
}

void dictionaryWalk(benchmark::State& state)
{
    const auto count = size_t(state.range(0));
    GXDictionary* dictionary = filledWithStringKeys(stringKeys(count), objects(count));
    for (auto _ : state) {
        GXDictElement* element = nullptr;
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
        filledArray(values)->release();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void arrayIndexOf(benchmark::State& state)
{
    const auto values = objects(size_t(state.range(0)));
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
            array->insertObject(value, 0);
        }
        while (array->count() > 0) {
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
            array->addObject(GXString::create("name"));
        }
        manager->popPool();
        array->release();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(dictionarySetStringKeys)->Name("dictionary: set, string keys")->Arg(1000)->Arg(10000);
BENCHMARK(dictionaryLookUpStringKeys)->Name("dictionary: look up, string keys")->Arg(1000)->Arg(10000);
BENCHMARK(dictionarySetAndRemoveIntKeys)->Name("dictionary: set and remove, int keys")->Arg(1000)->Arg(10000);
BENCHMARK(dictionaryWalk)->Name("dictionary: walk")->Arg(10000);
BENCHMARK(arrayAdd)->Name("array: add")->Arg(1000)->Arg(10000);
BENCHMARK(arrayIndexOf)->Name("array: index of")->Arg(100)->Arg(1000);
BENCHMARK(arrayInsertAndRemoveAtFront)->Name("array: insert, remove at front")->Arg(1000)->Arg(10000);
BENCHMARK(arrayRemoveByValue)->Name("array: remove by value")->Arg(1000)->Arg(10000);
BENCHMARK(autoreleaseCreateAndDrain)->Name("autorelease: create and drain")->Arg(1000)->Arg(100000);
BENCHMARK(autoreleaseStringsKeptByArray)->Name("autorelease: strings kept by array")->Arg(1000)->Arg(100000);

// Prints each run into the shared table as the time of one operation.
class TableReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                std::fprintf(stderr, "%s: %s\n", run.benchmark_name().c_str(), run.error_message.c_str());
                m_bFailed = true;
                continue;
            }
            const auto rate = run.counters.find("items_per_second");
            if (rate == run.counters.end() || rate->second.value <= 0) {
                continue;
            }
            gxBenchPrintRow(run.benchmark_name(), "operation", 1.0 / rate->second.value, -1, -1);
        }
    }
    bool failed() const { return m_bFailed; }

private:
    bool m_bFailed = false;
};

}  // namespace

bool gxBenchContainers()
{
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return !reporter.failed();
}

}  // namespace gx::bench
