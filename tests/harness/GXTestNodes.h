#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/GXTypes.h"
#include "engine/base_nodes/GXNode.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"

namespace gx::test {

using GXEventLog = std::vector<std::string>;

// A node that writes "name.event" into a log for its draw, its per-frame
// update and each running-state call, then does what its base does.
template <class Base>
class GXRecording : public Base {
public:
    static GXRecording* create(const std::string& name, GXEventLog* pLog)
    {
        auto* node = new GXRecording(name, pLog);
        node->init();
        node->autorelease();
        return node;
    }

    void draw() override
    {
        record("draw");
        Base::draw();
    }
    void update(float dt) override
    {
        record("update");
        if (m_onUpdate) {
            m_onUpdate(dt);
        }
        Base::update(dt);
    }
    void onStartRunning() override
    {
        record("start");
        Base::onStartRunning();
    }
    void onTransitionInFinished() override
    {
        record("in");
        Base::onTransitionInFinished();
    }
    void onTransitionOutStarted() override
    {
        record("out");
        Base::onTransitionOutStarted();
    }
    void onStopRunning() override
    {
        record("stop");
        Base::onStopRunning();
    }
    void cleanup() override
    {
        record("cleanup");
        Base::cleanup();
    }
    ~GXRecording() override { record("destroyed"); }

    // Runs inside every update, after it is logged.
    std::function<void(float)> m_onUpdate;
    const std::string m_strName;

private:
    GXRecording(const std::string& name, GXEventLog* pLog) : m_strName(name), m_pLog(pLog) {}
    void record(const char* event) { m_pLog->push_back(m_strName + "." + event); }

    GXEventLog* m_pLog;
};

using GXRecordingNode = GXRecording<GXNode>;
using GXRecordingScene = GXRecording<GXScene>;

// Fills its content rectangle with one opaque colour through the engine's
// uniform-colour program, under the current matrices.
class GXSolidNode : public GXNode {
public:
    static GXSolidNode* create(const _gxColor3B& color, const GXSize& size);
    void draw() override;

private:
    explicit GXSolidNode(const _gxColor3B& color) : m_tColor(color) {}
    _gxColor3B m_tColor;
};

}  // namespace gx::test
