#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/layers_scenes_transitions_nodes/GXLayer.h"
#include "engine/touch_dispatcher/GXTouch.h"

namespace gx::test {

// A layer that writes "name.call" into a journal for the touches it is given,
// claims them when told to, and runs a hook from inside its began call.
class TouchLayer : public GXLayer {
public:
    static TouchLayer* create(const std::string& name, std::vector<std::string>* journal, int mode, bool claims) {
        auto* layer = new TouchLayer(name, journal, claims);
        layer->init();
        layer->setTouchMode(mode);
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }

    bool gxTouchBegan(GXTouch*, GXEvent*) override {
        note("began");
        if (m_onBegan) {
            auto hook = std::move(m_onBegan);
            m_onBegan = nullptr;
            hook();
        }
        return m_claims;
    }
    void gxTouchMoved(GXTouch*, GXEvent*) override { note("moved"); }
    void gxTouchEnded(GXTouch*, GXEvent*) override { note("ended"); }
    void gxTouchCancelled(GXTouch*, GXEvent*) override { note("cancelled"); }
    void gxTouchesBegan(GXSet*, GXEvent*) override { note("touchesBegan"); }
    void gxTouchesEnded(GXSet*, GXEvent*) override { note("touchesEnded"); }

    std::function<void()> m_onBegan;

private:
    TouchLayer(std::string name, std::vector<std::string>* journal, bool claims)
        : m_name(std::move(name)), m_journal(journal), m_claims(claims) {}
    void note(const char* call) { m_journal->push_back(m_name + "." + call); }

    std::string m_name;
    std::vector<std::string>* m_journal;
    bool m_claims;
};

}  // namespace gx::test
