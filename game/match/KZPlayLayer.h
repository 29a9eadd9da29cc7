#pragma once

#include "engine/layers_scenes_transitions_nodes/GXLayer.h"

// The court's ground line in design coordinates: the main menu sets it, and
// the match and its effects stand things on it.
extern float g_groundHeight;

// The match layer, so far only as much of it as the rest of the game reaches:
// it registers itself as the session's current match, and the connection
// state pauses, resumes and closes it. The match itself comes with its own work.
class KZPlayLayer : public gx::GXLayer {
public:
    static KZPlayLayer* create();
    ~KZPlayLayer() override;
    bool init() override;

    // Pauses are counted: the match runs again only after as many resumes.
    void ConnectionPaused(bool byMe);
    void ConnectionResumed(bool byMe);
    // Freezes the match for good; the caller then leaves it.
    void ConnectionClosed(bool byMe);
    // Pauses or resumes the node's subtree, children first, then the node.
    void PauseResumeChildren(gx::GXNode* node, bool resume);

    bool isConnectionPaused() const { return m_bConnectionPaused; }
    int getConnectionPauseCount() const { return m_nConnectionPauseCount; }

private:
    int m_nConnectionPauseCount = 0;
    bool m_bConnectionPaused = false;
};
