#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/GXScheduler.h"

namespace gx::test {

// A scheduled target that writes every call it receives into a shared event
// log ("B.update(0.5)", "X.a(1.25)") and can run a hook after each call, so a
// test can change the scheduler from inside its callbacks.
class Probe : public GXObject {
public:
    Probe(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}

    void update(float dt) override { record("update", dt); }
    void a(float elapsed) { record("a", elapsed); }
    void b(float elapsed) { record("b", elapsed); }
    void c(float elapsed) { record("c", elapsed); }
    void d(float elapsed) { record("d", elapsed); }

    // Runs after the named call ("update", "a", ...) has been logged.
    std::map<std::string, std::function<void()>> hooks;

private:
    void record(const std::string& call, float value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "(%g)", value);
        m_log.push_back(m_name + "." + call + text);
        auto hook = hooks.find(call);
        if (hook != hooks.end() && hook->second) {
            // A copy, so that a hook may erase or replace itself.
            const std::function<void()> run = hook->second;
            run();
        }
    }

    std::string m_name;
    std::vector<std::string>& m_log;
};

inline GXScheduleSelector sel(void (Probe::*pfn)(float))
{
    return static_cast<GXScheduleSelector>(pfn);
}

class SchedulerTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        scheduler->release();
        for (Probe* probe : probes) {
            EXPECT_EQ(probe->retainCount(), 1u) << "the scheduler still holds a target";
            probe->release();
        }
    }

    Probe* probe(const std::string& name)
    {
        probes.push_back(new Probe(name, log));
        return probes.back();
    }

    // Runs one frame and returns what it logged.
    std::vector<std::string> frame(float dt)
    {
        log.clear();
        scheduler->update(dt);
        return log;
    }

    std::vector<std::string> log;
    std::vector<Probe*> probes;
    GXScheduler* scheduler = new GXScheduler();
};

using Events = std::vector<std::string>;

}  // namespace gx::test
