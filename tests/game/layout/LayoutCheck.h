#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base_nodes/GXNode.h"

namespace gx::test {

// Reads a screen's node tree as a player sees the drawn screen: the texts
// that show (visible, not faded out, not empty), the pictures drawn after
// them and the touchable controls, each as a box in world points.
class LayoutCheck {
public:
    explicit LayoutCheck(const GXRect& screen) : m_screen(screen) {}

    // What the screen means some of its nodes to be, beyond what their
    // classes tell.
    struct Roles {
        // Nodes the screen reads touches on by itself: they count as controls.
        std::vector<GXNode*> controls;
        // Controls that stand across the screen's edge on purpose, as a tab
        // to pull in.
        std::vector<GXNode*> tabs;
        // Pictures laid over the screen on purpose, under which a text is not
        // counted hidden.
        std::vector<GXNode*> overlays;
        // Pictures meant to hide what was drawn before them, as a finished
        // match's controls under the finish's dimming sheet.
        std::vector<GXNode*> covers;
        // Pictures that read as words (a title drawn as a picture): nothing
        // may be drawn over them, as over a text.
        std::vector<GXNode*> words;
        // Pictures a person reads whole, to their ends, as a card of a
        // bracket or a bar of a gauge: no picture but their own group's (the
        // parent's other pieces) is drawn over any part of them, and no
        // control stands on them.
        std::vector<GXNode*> whole;
    };

    // One line per fault under root: a text outside the screen or its
    // panel (the nearest picture it hangs from), a text hidden under a
    // picture or a figure drawn over it, two texts on one spot, a text half
    // on a button, a control off the screen, two controls on one spot, a
    // control left in sight under a cover, a picture read whole that is
    // covered in part.
    std::vector<std::string> faults(GXNode* root, const Roles& roles = {});

    // Adds a frame (RGBA, top row first) to the program's contact sheet,
    // shrunk, and writes the sheet so far to path.
    static void addToSheet(const std::string& name, const std::vector<uint8_t>& frame, int width, int height,
                           const std::string& path);

private:
    struct Drawn {
        GXNode* node;
        GXRect box;
    };
    void collect(GXNode* node, bool shown);
    GXRect worldBox(GXNode* node) const;
    bool isControl(GXNode* node) const;
    // What covers part of a picture that is read whole.
    void coveredParts(const Roles& roles, const std::vector<Drawn>& touchable, std::vector<std::string>& found) const;

    GXRect m_screen;
    std::vector<Drawn> m_drawn;
};

}  // namespace gx::test
