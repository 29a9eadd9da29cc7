#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/online/PlistStore.h"

// The local player's achievements, kept beside the leaderboards in
// "achievements.plist": identifier -> percent complete. The game reports
// none; the services offer loading, reporting and resetting. Results arrive
// at the next frame on the main thread.
class Achievements {
public:
    struct Achievement {
        std::string identifier;
        double percentComplete = 0;
    };
    using LoadCompletion = std::function<void(const std::vector<Achievement>& achievements, const std::string& error)>;
    using Completion = std::function<void(const std::string& error)>;

    static Achievements* sharedAchievements();
    static constexpr const char* kFileName = "achievements.plist";

    explicit Achievements(const std::string& path);

    void loadAchievements(LoadCompletion completion);
    // Percent is kept within 0 to 100 and replaces what was kept; the file is
    // written at once.
    void reportAchievement(const std::string& identifier, double percent, Completion completion);
    // Forgets every achievement and writes the empty file.
    void resetAchievements(Completion completion);

private:
    void load();
    std::string write();

    PlistStore m_store;
    std::map<std::string, double> m_percents;
};
