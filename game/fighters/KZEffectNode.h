#pragma once

#include "audio/AudioEngine.h"
#include "engine/base_nodes/GXNode.h"
#include "engine/foundation/GXString.h"

// The three callbacks every effect node of the skills chains into its
// sequences: a sound now, a sound named by a string object, and a part
// stopped and hidden once its show is over.
template <class Base>
class KZEffectNode : public Base {
public:
    void PlaySound(const char* file) { gxaudio::AudioEngine::sharedEngine()->playEffect(file); }

    void PlayEfSound(gx::GXObject* file)
    {
        if (auto* name = dynamic_cast<gx::GXString*>(file)) {
            PlaySound(name->getCString());
        }
    }

    void UnvisibleSprite(gx::GXObject* node)
    {
        if (auto* target = dynamic_cast<gx::GXNode*>(node)) {
            target->stopAllActions();
            target->setVisible(false);
        }
    }
};
