#pragma once

#include "engine/base_nodes/GXNode.h"
#include "engine/foundation/GXGeometry.h"

namespace gx {
class GXLabelTTF;
class GXSprite;
class GXString;
}  // namespace gx

// The tutorial's panel that slides down from the top edge with the text of a
// lesson and slides back up after the time the lesson gives it. The tutorial
// overlay owns one for as long as it lives.
class TutorialMessage : public gx::GXNode {
public:
    static TutorialMessage* create();
    ~TutorialMessage() override;
    bool init() override;

    // Just above the top edge; the owner places the panel so right after
    // adding it.
    void MakeInitialPos();
    void SlideIn();
    void SlideOut();
    // Shows the "tutorial" text "ttmsgNd" (the key itself when the table has
    // none) for that many seconds; a new text restarts the time.
    void ShowText(int number, float seconds);

    const char* getText() const;
    gx::GXLabelTTF* getLabel() const { return m_pLabel; }
    gx::GXSprite* getBackground() const { return m_pBackground; }

private:
    void InitBackground();
    void InitLabel();
    void ApplyText();
    void slideTo(float y);

    gx::GXSprite* m_pBackground = nullptr;
    gx::GXSize m_obDesignSize;
    gx::GXLabelTTF* m_pLabel = nullptr;
    gx::GXString* m_pText = nullptr;
};
