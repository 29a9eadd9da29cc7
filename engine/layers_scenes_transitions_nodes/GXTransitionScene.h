#pragma once

#include "engine/layers_scenes_transitions_nodes/GXScene.h"

namespace gx {

// A scene that holds the outgoing scene (the one running when it was made)
// and the incoming one, draws both while an effect plays, then asks the
// director to make the incoming scene current. It starts and stops those two
// scenes itself, and touch dispatch is off while it runs. The director
// recognises it by its class and leaves their running state alone.
class GXTransitionScene : public GXScene {
public:
    GXTransitionScene();
    ~GXTransitionScene() override;

    virtual bool initWithDuration(float t, GXScene* scene);
    // Whether the incoming scene is drawn over the outgoing one.
    virtual void sceneOrder();

    void draw() override;
    void onStartRunning() override;
    void onStopRunning() override;
    void cleanup() override;

    // Called by the effect at its end: resets both scenes and hands over to
    // the incoming one at the next scheduler tick.
    void finish();
    // For effects: shows the incoming scene and hides the outgoing one.
    void hideOutShowIn();

    GXScene* getInScene() { return m_pInScene; }
    GXScene* getOutScene() { return m_pOutScene; }
    float getDuration() const { return m_fDuration; }

protected:
    void setNewScene(float dt);

    GXScene* m_pInScene;
    GXScene* m_pOutScene;
    float m_fDuration;
    bool m_bIsInSceneOnTop;
    bool m_bIsSendCleanupToScene;
    bool m_bHandedOver;
};

}  // namespace gx
