// Writes the resource bundle: every file the game and the engine's demo load,
// generated so that the same build always writes the same bytes. The files only
// tests load come from make-test-fixtures (fixtures.cpp).
#include <cstdio>
#include <exception>

#include "AnimationList.h"
#include "ArmatureFiles.h"
#include "ArtImages.h"
#include "BannerArmature.h"
#include "BitmapFonts.h"
#include "ButtonImages.h"
#include "CharacterArmatures.h"
#include "CharacterBadges.h"
#include "CharacterEffects.h"
#include "CharacterMaps.h"
#include "ComponentFiles.h"
#include "Fonts.h"
#include "LayoutSources.h"
#include "MusicRenderer.h"
#include "Output.h"
#include "PanelImages.h"
#include "ParticleLists.h"
#include "PodiumParticles.h"
#include "RoundedFont.h"
#include "SaveTemplate.h"
#include "ShellImages.h"
#include "SoundFiles.h"
#include "SoundSynth.h"
#include "SpriteSheets.h"
#include "StageEffects.h"
#include "StudioLayouts.h"
#include "TextTables.h"
#include "TextureFiles.h"
#include "TileMaps.h"
#include "TourArt.h"
#include "TourTiles.h"
#include "WidgetImages.h"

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
        resources::writeArtImages(out, MAKE_RESOURCES_SOURCE_DIR "/art");
        resources::writeCharacterArmatures(out, MAKE_RESOURCES_SOURCE_DIR "/art");
        resources::writeBannerArmature(out, MAKE_RESOURCES_SOURCE_DIR "/art");
        resources::writeCharacterBadges(out, MAKE_RESOURCES_SOURCE_DIR "/art");
        resources::writeSynthSounds(out, MAKE_RESOURCES_SOURCE_DIR "/sounds");
        resources::writeMusic(out, MAKE_RESOURCES_SOURCE_DIR "/music");
        resources::writeLayouts(out, MAKE_RESOURCES_SOURCE_DIR "/layouts");
        resources::writeButtonImages(out);
        resources::writeTourArt(out);
        resources::writeArtImages(out, MAKE_RESOURCES_SOURCE_DIR "/tour-art");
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
