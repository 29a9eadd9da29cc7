/*
 * Test actions that only write to a journal, so tests can check what the action machinery calls
 * and in what order. ProbeInterval and ProbeInstant append "name start", "name <t>" or "name
 * fire", and "name stop" to a ProbeLog the test owns, which must outlive them. Copies and reverses
 * keep the same log pointer, so their calls land in the same journal. TimeProbe keeps only the
 * last time it was handed. Each create returns an autoreleased object.
 */
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/actions/GXActionCopy.h"
#include "engine/actions/GXActionInstant.h"
#include "engine/actions/GXActionInterval.h"

namespace gx::test {

// Shared journal of what probe actions were asked to do, in order:
// "a start", "a 0.25", "a stop".
using ProbeLog = std::vector<std::string>;

// %g gives the short form the expected logs use: 0.25 prints as "0.25", 1.0 as "1" and 0.0 as "0".
inline std::string probeTime(float t)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(t));
    return text;
}

// An interval action that only records its calls.
class ProbeInterval : public GXActionInterval {
public:
    static ProbeInterval* create(float d, const std::string& name, ProbeLog* pLog)
    {
        auto* pProbe = new ProbeInterval();
        pProbe->initWithDuration(d);
        pProbe->m_name = name;
        pProbe->m_pLog = pLog;
        pProbe->autorelease();
        return pProbe;
    }
    void startWithTarget(GXNode* pTarget) override
    {
        GXActionInterval::startWithTarget(pTarget);
        m_pLog->push_back(m_name + " start");
    }
    void update(float t) override { m_pLog->push_back(m_name + " " + probeTime(t)); }
    void stop() override
    {
        m_pLog->push_back(m_name + " stop");
        GXActionInterval::stop();
    }
    // The reverse is a fresh probe with a prime on its name, so "a" becomes "a'", with the same
    // duration and log.
    GXActionInterval* reverse() override { return create(m_fDuration, m_name + "'", m_pLog); }
    GXObject* copyWithZone(GXZone* pZone) override
    {
        // The base copy fills in the duration; name and log are then shared by hand, so the copy
        // writes to the same journal as the original.
        GXActionCopy<ProbeInterval> copy(pZone);
        GXActionInterval::copyWithZone(copy.zone());
        copy->m_name = m_name;
        copy->m_pLog = m_pLog;
        return copy.get();
    }

private:
    std::string m_name;
    ProbeLog* m_pLog = nullptr;
};

// An instant action that records its calls; its update says "fire".
class ProbeInstant : public GXActionInstant {
public:
    static ProbeInstant* create(const std::string& name, ProbeLog* pLog)
    {
        auto* pProbe = new ProbeInstant();
        pProbe->m_name = name;
        pProbe->m_pLog = pLog;
        pProbe->autorelease();
        return pProbe;
    }
    void startWithTarget(GXNode* pTarget) override
    {
        GXActionInstant::startWithTarget(pTarget);
        m_pLog->push_back(m_name + " start");
    }
    // The time is ignored, so an instant probe's step always logs the same "fire" line.
    void update(float) override { m_pLog->push_back(m_name + " fire"); }
    GXObject* copyWithZone(GXZone* pZone) override
    {
        GXActionCopy<ProbeInstant> copy(pZone);
        GXActionInstant::copyWithZone(copy.zone());
        copy->m_name = m_name;
        copy->m_pLog = m_pLog;
        return copy.get();
    }
    void stop() override
    {
        m_pLog->push_back(m_name + " stop");
        GXActionInstant::stop();
    }

private:
    std::string m_name;
    ProbeLog* m_pLog = nullptr;
};

// Records the last time an ease handed it.
class TimeProbe : public GXActionInterval {
public:
    static TimeProbe* create(float d)
    {
        auto* pProbe = new TimeProbe();
        pProbe->initWithDuration(d);
        pProbe->autorelease();
        return pProbe;
    }
    void update(float t) override { last = t; }
    GXActionInterval* reverse() override { return create(m_fDuration); }
    GXObject* copyWithZone(GXZone* pZone) override
    {
        GXActionCopy<TimeProbe> copy(pZone);
        GXActionInterval::copyWithZone(copy.zone());
        return copy.get();
    }
    // Stays NaN until the first update, which tells "never updated" apart from an update at 0.
    float last = NAN;
};

}  // namespace gx::test
