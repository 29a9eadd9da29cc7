#pragma once

#include "extensions/studio/Armature/GXDecorativeDisplay.h"

namespace gx {
class GXParticleSystem;
}

namespace gx::extension {

class GXBone;
class GXSkin;
class GXArmature;

// Makes a bone's displays from their records, and moves the shown display
// with its bone each frame.
class GXDisplayFactory {
public:
    // The most armatures shown one inside the other, the outermost counted:
    // real rigs nest one or two. Each level is made, moved and drawn by
    // calls within the level above, so the stack bounds it, well below the
    // readers' limit on bone chains.
    static constexpr int kMaxArmatureNesting = 100;
    // The most bones and displays made for one armature and every armature
    // shown in it, however deep. The game's fighters make about a hundred
    // and show no armature; armatures that each show two others, level after
    // level, would make millions from a few kilobytes of file, though no
    // chain is deep.
    static constexpr int kMaxArmatureParts = 5000;

    static void createDisplay(GXBone* bone, GXDecorativeDisplay* decoDisplay);
    static void updateDisplay(GXBone* bone, float dt, bool dirty);

    static void createSpriteDisplay(GXBone* bone, GXDecorativeDisplay* decoDisplay);
    // Gives the skin the pivot of the texture named like the display.
    static void initSpriteDisplay(GXBone* bone, GXDecorativeDisplay* decoDisplay, const char* displayName,
                                  GXSkin* skin);
    // The armature the display names, made for the bone; none, with a log
    // line, when the bone's armature is inside one of that name already, it
    // would be nested deeper than kMaxArmatureNesting, or the outermost
    // armature would be made of more than kMaxArmatureParts.
    static void createArmatureDisplay(GXBone* bone, GXDecorativeDisplay* decoDisplay);
    static void updateArmatureDisplay(GXBone* bone, GXArmature* armature, float dt);
    // A particle system from the list the display names; null when the list
    // cannot be read, which leaves the display empty.
    static void createParticleDisplay(GXBone* bone, GXDecorativeDisplay* decoDisplay);
    // Places the system where the bone is and steps it: a bone's particle
    // system is not in the scene graph and moves only here.
    static void updateParticleDisplay(GXBone* bone, GXParticleSystem* particleSystem, float dt);
    // Takes a particle system out of the scene graph and the scheduler and
    // gives it the bone's armature as its parent, to draw in its space.
    static void adoptParticleSystem(GXBone* bone, GXParticleSystem* particleSystem);
};

}  // namespace gx::extension
