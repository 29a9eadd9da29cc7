#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/foundation/GXSet.h"
#include "engine/touch_dispatcher/GXTouch.h"
#include "engine/touch_dispatcher/GXTouchDelegateProtocol.h"

namespace gx::test {

// A touch delegate that writes "name:call:touch-id" (one by one) or
// "name:call:count" (whole sets) into a shared journal, claims touches when
// told to, and can run a hook from inside any call.
class TouchProbe : public GXObject, public GXTouchDelegate {
public:
    TouchProbe(std::string name, std::vector<std::string>* journal, bool claims = true)
        : m_name(std::move(name)), m_journal(journal), m_claims(claims)
    {
    }

    bool gxTouchBegan(GXTouch* touch, GXEvent*) override
    {
        note("began", touch);
        return m_claims;
    }
    void gxTouchMoved(GXTouch* touch, GXEvent*) override { note("moved", touch); }
    void gxTouchEnded(GXTouch* touch, GXEvent*) override { note("ended", touch); }
    void gxTouchCancelled(GXTouch* touch, GXEvent*) override { note("cancelled", touch); }

    void gxTouchesBegan(GXSet* touches, GXEvent*) override { noteSet("began", touches); }
    void gxTouchesMoved(GXSet* touches, GXEvent*) override { noteSet("moved", touches); }
    void gxTouchesEnded(GXSet* touches, GXEvent*) override { noteSet("ended", touches); }
    void gxTouchesCancelled(GXSet* touches, GXEvent*) override { noteSet("cancelled", touches); }

    // Runs once, from the next call of the named kind ("began", "ended", ...).
    void onNext(std::string call, std::function<void()> hook)
    {
        m_hookCall = std::move(call);
        m_hook = std::move(hook);
    }

    GXSet* lastSet() const { return m_lastSet; }

private:
    void runHook(const std::string& call)
    {
        if (m_hook && call == m_hookCall) {
            auto hook = std::move(m_hook);
            m_hook = nullptr;
            hook();
        }
    }
    void note(const std::string& call, GXTouch* touch)
    {
        m_journal->push_back(m_name + ":" + call + ":" + std::to_string(touch->getID()));
        runHook(call);
    }
    void noteSet(const std::string& call, GXSet* touches)
    {
        m_lastSet = touches;
        m_journal->push_back(m_name + ":" + call + "s:" + std::to_string(touches->count()));
        runHook(call);
    }

    std::string m_name;
    std::vector<std::string>* m_journal;
    bool m_claims;
    std::string m_hookCall;
    std::function<void()> m_hook;
    GXSet* m_lastSet = nullptr;
};

}  // namespace gx::test
