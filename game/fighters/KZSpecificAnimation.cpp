#include "game/fighters/KZSpecificAnimation.h"

KZSpecificAnimation* KZSpecificAnimation::create(char, bool) { return nullptr; }
KZSpecificAnimation::~KZSpecificAnimation() = default;
bool KZSpecificAnimation::init(char, bool) { return true; }
gx::GXSprite* KZSpecificAnimation::CreateSprite(const std::string&) { return nullptr; }
float KZSpecificAnimation::GetDelay(const std::string&) { return 0.0f; }
gx::GXAnimate* KZSpecificAnimation::GetAnimate(const std::string&, float) { return nullptr; }
gx::GXFiniteTimeAction* KZSpecificAnimation::GetEffectAction(const std::string&, float, float, float, float, float) { return nullptr; }
gx::GXArray* KZSpecificAnimation::SplitFrameList(const std::string&) { return nullptr; }
void KZSpecificAnimation::LoadAnimations() {}
gx::GXArray* KZSpecificAnimation::MakeFrameArray(const std::string&, gx::GXArray*) { return nullptr; }
