// Writes the resource bundle: every file the game and the engine's demo load,
// generated so that the same build always writes the same bytes. The files only
// tests load come from make-test-fixtures (fixtures.cpp).
#include <cstdio>
#include <exception>

#include "bundle/AnimationList.h"
#include "bundle/BannerArmature.h"
#include "bundle/CharacterArmatures.h"
#include "bundle/CharacterBadges.h"
#include "bundle/CharacterEffects.h"
#include "bundle/Fonts.h"
#include "bundle/LayoutSources.h"
#include "bundle/MusicRenderer.h"
#include "bundle/PodiumParticles.h"
#include "bundle/SaveTemplate.h"
#include "bundle/ShellImages.h"
#include "bundle/SoundSynth.h"
#include "bundle/StageEffects.h"
#include "bundle/TextTables.h"
#include "demo/RoundedFont.h"
#include "demo/TourArt.h"
#include "demo/TourTiles.h"
#include "formats/ArtImages.h"
#include "formats/Output.h"
#include "samples/ArmatureFiles.h"
#include "samples/BitmapFonts.h"
#include "samples/ButtonImages.h"
#include "samples/CharacterMaps.h"
#include "samples/ComponentFiles.h"
#include "samples/PanelImages.h"
#include "samples/ParticleLists.h"
#include "samples/SoundFiles.h"
#include "samples/SpriteSheets.h"
#include "samples/StudioLayouts.h"
#include "samples/TextureFiles.h"
#include "samples/TileMaps.h"
#include "samples/WidgetImages.h"

// The font libraries, which the SVG renderer asks to lay out the pictures'
// words, keep their caches for the life of the process: not a leak of ours,
// so the sanitized build's leak check is told to pass over them.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libpango\nleak:libharfbuzz\n";
}

extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-resources OUTPUT_DIR\n");
        return 2;
    }
    try {
        resources::Output out(argv[1]);
        resources::writeTextureFiles(out);
        resources::writeSpriteSheets(out);
        resources::writeAnimationList(out);
        resources::writePanelImages(out);
        resources::writeBitmapFonts(out);
        resources::writeFonts(out);
        resources::writeTextTables(out);
        resources::writeSaveTemplate(out);
        resources::writeShellImages(out);
        resources::writeParticleLists(out);
        resources::writePodiumParticles(out);
        resources::writeSoundFiles(out);
        resources::writeArmatureFiles(out);
        resources::writeTileMaps(out);
        resources::writeArtImages(out, MAKE_RESOURCES_SOURCE_DIR "/bundle/art");
        resources::writeCharacterArmatures(out, MAKE_RESOURCES_SOURCE_DIR "/bundle/art");
        resources::writeBannerArmature(out, MAKE_RESOURCES_SOURCE_DIR "/bundle/art");
        resources::writeCharacterBadges(out, MAKE_RESOURCES_SOURCE_DIR "/bundle/art");
        resources::writeSynthSounds(out, MAKE_RESOURCES_SOURCE_DIR "/bundle/sounds");
        resources::writeMusic(out, MAKE_RESOURCES_SOURCE_DIR "/bundle/music");
        resources::writeLayouts(out, MAKE_RESOURCES_SOURCE_DIR "/bundle/layouts");
        resources::writeButtonImages(out);
        resources::writeTourArt(out);
        resources::writeArtImages(out, MAKE_RESOURCES_SOURCE_DIR "/demo/art");
        resources::writeRoundedFont(out);
        resources::writeTourTiles(out);
        resources::writeStudioLayouts(out);
        resources::writeWidgetImages(out);
        resources::writeCharacterMaps(out);
        resources::writeComponentFiles(out);
        resources::writeCharacterEffects(out);
        resources::writeStageEffects(out);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make-resources: %s\n", error.what());
        return 1;
    }
    return 0;
}
