// Writes the test fixtures beside a copy of the bundle in the test build: files
// in every format variant, and broken and edge-case files, that only tests
// load, so that the game's bundle ships none of them.
#include <cstdio>
#include <exception>

#include "AnimationFixtures.h"
#include "BinaryTreeFixtures.h"
#include "CharacterMaps.h"
#include "Output.h"
#include "ParticleFixtures.h"
#include "SoundFiles.h"
#include "SpriteSheets.h"
#include "TextureFiles.h"
#include "TileMapFixtures.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-test-fixtures OUTPUT_DIR\n");
        return 2;
    }
    try {
        resources::Output out(argv[1]);
        resources::writeTextureFixtures(out);
        resources::writeSpriteSheetFixtures(out);
        resources::writeCharacterMaps(out);
        resources::writeParticleFixtures(out);
        resources::writeSoundFixtures(out);
        resources::writeTileMapFixtures(out);
        resources::writeBinaryTreeFixtures(out);
        resources::writeAnimationFixtures(out);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make-test-fixtures: %s\n", error.what());
        return 1;
    }
    return 0;
}
