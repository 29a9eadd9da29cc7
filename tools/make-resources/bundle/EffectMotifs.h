#pragma once

#include "formats/Bitmap.h"
#include "formats/Painting.h"

namespace resources {

// The three colours of an element: the bright middle, the body and the shade.
struct Palette {
    Colour core, main, deep;
};

// The kinds of effect frame, each drawn at a point of its movement.
enum class Motif {
    Burst,      // a flash that spreads into a ring and rays
    Gather,     // sparks drawn into a growing light
    Pulse,      // a light that swells and settles
    Glow,       // a still soft light
    Ring,       // a ring that spreads and thins
    Sparkle,    // a four-pointed twinkle
    Stun,       // stars going round
    Spin,       // a turning four-bladed star
    Trail,      // a streak that stretches and fades
    Dust,       // puffs rolling out along the ground
    Shard,      // one splinter, its shape from the frame number
    Broken,     // splinters flying apart
    Flame,      // a flickering flame
    Butterfly,  // wings that beat
    Tree,       // a sapling that grows
    Drop,       // a drop that swells
    Fall,       // a drop that falls
    Splash,     // a drop that lands and splashes
    Bolt,       // a zigzag of lightning
    Beam,       // a horizontal beam that throbs
    BeamUp,     // an upright beam that throbs
    BeamFade,   // the beam thinning away
    Wing,       // a fan of feathers that opens
    Orb,        // a shining ball with a spark going round
    Eye,        // the big creature with its blinking eye
    Creature,   // a piece of the night creature, by frame: back spike,
                // body, hanging rag, arm, claw, head
    Lamp,       // a small lamp, drawn white for a tint to colour
    Arrow,      // a marker pointing right
    Wave,       // a liquid surface that rolls
    Tornado,    // a spinning funnel
    Spike,      // a spike rising from the ground
    Flag,       // a flag that waves
    Bird,       // a bird beating its wings
    Gem,        // a gem with a glint going over it
    Score,      // a star that pops
    Face,       // a friendly face that blinks
    FaceCheer,  // the face beaming, eyes shut with joy
    FaceSad,    // the face frowning, a tear rolling down
    DummyTurn,  // a tall practice dummy turning round
};

// A frame of the motif at progress t (0 at the first frame, 1 at the last),
// width by height pixels; seed varies shapes between frames and motifs.
Bitmap paintMotif(Motif motif, const Palette& palette, unsigned int width, unsigned int height, double t, int seed);

}  // namespace resources
