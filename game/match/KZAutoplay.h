#pragma once

#include <functional>
#include <string>

#include "engine/foundation/GXObject.h"

namespace gx {
class GXScene;
}

// Who plays an autoplayed match and where; -1 leaves the choice to the seed.
struct KZAutoplayChoice {
    int character = -1;
    int opponent = -1;
    int stage = -1;
};

// One match with the computer on both sides, the own fighter driven as the
// arena's computer-driven character, from the first serve to the finish
// layer. Everything the match reads of the session is set here and nothing
// of the player's save, so a seeded headless autoplay is a pure function of
// its seed and its choice.
class KZAutoplay : public gx::GXObject {
public:
    using Finished = std::function<void(const std::string& resultLine)>;

    static constexpr int kStageCount = 5;
    // How long the finish layer stays up before the result is told, in seconds.
    static constexpr float kFinishShownSeconds = 2.0f;

    // An index 0 to 15, or the letter the character record names the
    // character by (0 to 8, v, A to F); -1 for anything else.
    static int ParseCharacter(const std::string& text);
    // A stage 0 to 4; -1 for anything else.
    static int ParseStage(const std::string& text);

    // The next launch plays the match; `finished` hears the result line once
    // the finish layer has been up for a while. Until Disable.
    static void Enable(const KZAutoplayChoice& choice, Finished finished);
    static void Disable();
    static bool IsEnabled();

    // Sets the session up for the match, drawing what the choice left open,
    // and returns its scene; null when the match cannot be made.
    static gx::GXScene* StartMatch();
    // The match layer tells this when its finish layer shows.
    static void FinishLayerShown();
    // The launch tells this when the match could not be made: `finished`
    // hears an empty line at once.
    static void MatchNotMade();
    // Both characters, the score, the match time and the winner.
    static std::string ResultLine();

private:
    void Report(float dt);
};
