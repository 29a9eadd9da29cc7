#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/foundation/GXSet.h"
#include "engine/layers_scenes_transitions_nodes/GXLayer.h"
#include "engine/touch_dispatcher/GXTouch.h"
#include "engine/touch_dispatcher/GXTouchDispatcher.h"

namespace gx::test {

// A layer that writes "name.call" into a journal for the touches it is given,
// claims them when told to, and runs a hook from inside its began call.
class TouchLayer : public GXLayer {
public:
    static TouchLayer* create(const std::string& name, std::vector<std::string>* journal, int mode, bool claims)
    {
        auto* layer = new TouchLayer(name, journal, claims);
        layer->init();
        layer->setTouchMode(mode);
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }

    bool gxTouchBegan(GXTouch*, GXEvent*) override
    {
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
        : m_name(std::move(name)), m_journal(journal), m_claims(claims)
    {
    }
    void note(const char* call) { m_journal->push_back(m_name + "." + call); }

    std::string m_name;
    std::vector<std::string>* m_journal;
    bool m_claims;
};

// Hands single-finger touch sets to a dispatcher as the GL view would: the
// same touch record for a finger from its begin to its end.
class TouchFeeder {
public:
    TouchFeeder() = default;
    TouchFeeder(const TouchFeeder&) = delete;
    TouchFeeder& operator=(const TouchFeeder&) = delete;
    ~TouchFeeder()
    {
        for (GXTouch* touch : m_touches) {
            touch->release();
        }
    }

    using Phase = void (GXTouchDispatcher::*)(GXSet*, GXEvent*);

    void send(GXTouchDispatcher* dispatcher, Phase phase, unsigned int finger)
    {
        while (m_touches.size() <= finger) {
            auto* touch = new GXTouch();
            touch->setTouchInfo(static_cast<int>(m_touches.size()), 100.0f, 100.0f);
            m_touches.push_back(touch);
        }
        GXSet* set = new GXSet();
        set->addObject(m_touches[finger]);
        (dispatcher->*phase)(set, nullptr);
        set->release();
    }

private:
    std::vector<GXTouch*> m_touches;
};

}  // namespace gx::test
