#pragma once

#include "extensions/studio/Armature/GXDecorativeDisplay.h"

namespace gx::extension {

class GXBone;
class GXSkin;
class GXArmature;

// Makes a bone's displays from their records, and moves the shown display
// with its bone each frame.
class GXDisplayFactory {
public:
    static void createDisplay(GXBone* bone, GXDecorativeDisplay* decoDisplay);
    static void updateDisplay(GXBone* bone, float dt, bool dirty);

    static void createSpriteDisplay(GXBone* bone, GXDecorativeDisplay* decoDisplay);
    // Gives the skin the pivot of the texture named like the display.
    static void initSpriteDisplay(GXBone* bone, GXDecorativeDisplay* decoDisplay, const char* displayName,
                                  GXSkin* skin);
    static void createArmatureDisplay(GXBone* bone, GXDecorativeDisplay* decoDisplay);
    static void updateArmatureDisplay(GXBone* bone, GXArmature* armature, float dt);
};

}  // namespace gx::extension
