/*
 * Keeps achievement percents in a map backed by a plist file through PlistStore. Each service call
 * reads the file into the map, changes the map, writes the whole map back and posts its completion
 * through MainQueue, so the caller hears the result later rather than during the call. Percents
 * are stored as text, and a file holding any entry that is not such a percent is rejected and
 * leaves the map empty.
 */
#include "game/online/Achievements.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/foundation/GXDictionary.h"
#include "engine/foundation/GXString.h"
#include "engine/platform/GXCommon.h"
#include "game/online/MainQueue.h"

namespace {

// A percent from 0 to 100 and nothing else.
bool parsePercent(const gx::GXString* text, double& percent)
{
    if (!text || text->length() == 0) {
        return false;
    }
    // errno is cleared so that only a range error from this strtod is seen.
    errno = 0;
    char* end = nullptr;
    percent = std::strtod(text->getCString(), &end);
    // The whole text must be the number: "50" passes, "50%" stops end at '%', and "150" is out of
    // range.
    return errno == 0 && end && *end == '\0' && std::isfinite(percent) && percent >= 0 && percent <= 100;
}

void post(Achievements::Completion completion, const std::string& error)
{
    // The error is copied into the task, since the caller's string may be gone when it runs.
    MainQueue::Post([completion = std::move(completion), error] {
        if (completion) {
            completion(error);
        }
    });
}

}  // namespace

Achievements* Achievements::sharedAchievements()
{
    static Achievements* s_achievements = new Achievements(PlistStore::InWritableArea(kFileName));
    return s_achievements;
}

Achievements::Achievements(const std::string& path) : m_store(path) {}

void Achievements::load()
{
    gx::GXDictionary* file = nullptr;
    // When readOnce gives nothing, the map is left as it was.
    if (!m_store.readOnce(file)) {
        return;
    }
    gx::GXDictElement* element = nullptr;
    GXDICT_FOREACH(file, element)
    {
        double percent = 0;
        if (!parsePercent(dynamic_cast<gx::GXString*>(element->getObject()), percent)) {
            m_store.reject(std::string("achievement ") + element->getStrKey() + " holds no percent from 0 to 100");
            // One bad entry discards those already read as well, so no partial set is kept.
            m_percents.clear();
            return;
        }
        m_percents[element->getStrKey()] = percent;
    }
}

std::string Achievements::write()
{
    gx::GXDictionary* file = gx::GXDictionary::create();
    for (const auto& entry : m_percents) {
        char text[32];
        // Ten significant digits, e.g. 33.33333333 for a third of 100, which parsePercent reads
        // back.
        std::snprintf(text, sizeof(text), "%.10g", entry.second);
        file->setObject(gx::GXString::create(text), entry.first);
    }
    return m_store.write(file);
}

void Achievements::loadAchievements(LoadCompletion completion)
{
    load();
    std::vector<Achievement> achievements;
    for (const auto& entry : m_percents) {
        achievements.push_back({entry.first, entry.second});
    }
    MainQueue::Post([completion = std::move(completion), achievements = std::move(achievements)] {
        if (completion) {
            completion(achievements, std::string());
        }
    });
}

void Achievements::reportAchievement(const std::string& identifier, double percent, Completion completion)
{
    if (identifier.empty() || !std::isfinite(percent)) {
        post(std::move(completion), "an achievement needs an identifier and a percent");
        return;
    }
    load();
    // Kept within range: 120 is stored as 100 and -5 as 0; NaN and infinities were turned away
    // above.
    m_percents[identifier] = std::fmin(100.0, std::fmax(0.0, percent));
    // Whatever write returns reaches the completion as its error text.
    post(std::move(completion), write());
}

void Achievements::resetAchievements(Completion completion)
{
    load();
    m_percents.clear();
    post(std::move(completion), write());
}
