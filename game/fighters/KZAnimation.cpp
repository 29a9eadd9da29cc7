#include "game/fighters/KZAnimation.h"

KZAnimation* KZAnimation::sharedInstance() { return nullptr; }
KZAnimation::~KZAnimation() = default;
bool KZAnimation::init() { return true; }
gx::GXSprite* KZAnimation::CreateSprite(const std::string&) { return nullptr; }
gx::GXString* KZAnimation::GetFirstFrameName(const std::string&) { return nullptr; }
gx::GXSprite* KZAnimation::CreateFirstFrameSprite(const std::string&) { return nullptr; }
float KZAnimation::GetDelay(const std::string&) { return 0.0f; }
gx::GXAnimate* KZAnimation::GetAnimate(const std::string&, float) { return nullptr; }
gx::GXFiniteTimeAction* KZAnimation::GetEffectAction(const std::string&, std::uint8_t, float, float, float, float, float) { return nullptr; }
gx::GXSpriteBatchNode* KZAnimation::DetachEffectNode() { return nullptr; }
gx::GXArray* KZAnimation::SplitFrameList(const std::string&) { return nullptr; }
void KZAnimation::LoadAnimations() {}
gx::GXArray* KZAnimation::MakeFrameArray(const std::string&, gx::GXArray*) { return nullptr; }
