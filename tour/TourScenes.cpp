/*
 * Holds the tour's fixed list of scenes and the lookups the command line uses on it, and builds a
 * runnable scene from an entry. tourFindScene tries a 1-based number first, then compares the
 * lowercased argument with each title in list order; tourSceneList prints the same numbering.
 * tourScene calls the entry's factory, then adds a caption above the scene's own nodes and a
 * TourNextLayer that knows the index, so each scene can hand the tour on to the next. The scene
 * and file lists are function-local statics, built on first call.
 */
#include "tour/TourScenes.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/platform/GXCommon.h"
#include "tour/TourCaption.h"
#include "tour/TourNextLayer.h"
#include "tour/scenes/TourArmatureScene.h"
#include "tour/scenes/TourBitmapFontScene.h"
#include "tour/scenes/TourCrowdScene.h"
#include "tour/scenes/TourEffectsScene.h"
#include "tour/scenes/TourGameArtScene.h"
#include "tour/scenes/TourLayoutFileScene.h"
#include "tour/scenes/TourMenuScene.h"
#include "tour/scenes/TourNodeScene.h"
#include "tour/scenes/TourParticleScene.h"
#include "tour/scenes/TourProgressScene.h"
#include "tour/scenes/TourSoundScene.h"
#include "tour/scenes/TourSpriteScene.h"
#include "tour/scenes/TourTextEntryScene.h"
#include "tour/scenes/TourTextScene.h"
#include "tour/scenes/TourTileMapScene.h"
#include "tour/scenes/TourWidgetScene.h"

namespace tour {

using namespace gx;

namespace {

// Over whatever a scene draws.
constexpr int kCaptionZOrder = 1000;

// Each byte goes through unsigned char so that bytes above 127 never reach std::tolower as
// negative values, which it does not accept. Letters outside ASCII are lowered only as far as the
// current C locale allows.
std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Whether the name is the whole title or one of its words, in any case.
bool nameFitsTitle(const std::string& name, const std::string& title)
{
    const std::string key = lowerCase(name);
    const std::string lowerTitle = lowerCase(title);
    if (key == lowerTitle) {
        return true;
    }
    // Splits the title at whitespace, so "maps" matches "Tile maps" but "tile m" matches nothing:
    // a name containing a space must equal the whole title.
    std::istringstream words(lowerTitle);
    std::string word;
    while (words >> word) {
        if (word == key) {
            return true;
        }
    }
    return false;
}

// The scene's number as the list shows it, when the name is all digits.
bool sceneNumber(const std::string& name, std::size_t* pIndex)
{
    // Four digits at most keeps std::stoul within range, and the all-digit test rejects the signs
    // and leading spaces stoul would accept. The empty test stops stoul throwing on an empty
    // string.
    if (name.empty() || name.size() > 4 ||
        !std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); })) {
        return false;
    }
    const std::size_t number = std::stoul(name);
    // Numbers are 1-based. With sixteen scenes, "1" gives index 0 and "16" gives index 15, while
    // "0" and "17" go on to the title search and match nothing there.
    if (number < 1 || number > tourScenes().size()) {
        return false;
    }
    *pIndex = number - 1;
    return true;
}

}  // namespace

const std::vector<TourSceneEntry>& tourScenes()
{
    // One scene a line, in the order a tap walks through them, so that
    // scenes added side by side merge cleanly.
    // clang-format off
    static const std::vector<TourSceneEntry> scenes = {
        {"Nodes", "A parent moves, scales and turns its children: the pinwheel spins on its own", TourNodeScene::createScene},
        {"Sprites", "Pictures from files and sheets: turned, mirrored, tinted, faded and travelling", TourSpriteScene::createScene},
        {"Crowd", "Ninety-six walkers from one sheet, drawn in one batch, each animated", TourCrowdScene::createScene},
        {"Progress", "Progress timers: a cool-down sweeping round, gauges filling and emptying", TourProgressScene::createScene},
        {"Text", "TrueType labels: aligned left, centred and right, and one with a shadow", TourTextScene::createScene},
        {"Text entry", "A text field in the game's font: Backspace deletes, Return closes the keyboard", TourTextEntryScene::createScene},
        {"Bitmap font", "A bitmap font cut from the game's font wraps between words, centres and kerns", TourBitmapFontScene::createScene},
        {"Particles", "Particle systems: a fire, a swirl circling in and bursts of sparks", TourParticleScene::createScene},
        {"Armature", "Fighters of bones and sensors play their movements; tap one to move them on", TourArmatureScene::createScene},
        {"Tile maps", "Tile maps: one meadow in squares, diamonds and hexagons, each layer one draw", TourTileMapScene::createScene},
        {"Sound", "Tap the field for a sound panned where you tap; the buttons pause and mute", TourSoundScene::createScene},
        {"Game art", "The game's own art: the knight runs through its movements; tap a button to hear it", TourGameArtScene::createScene},
        {"Effects", "Effect animations: the shared ones on top, then one for each of the sixteen characters", TourEffectsScene::createScene},
        {"Menus", "A column of buttons: press one to see it light up, release on it to tint the candy", TourMenuScene::createScene},
        {"UI", "Panels, clipping, a widget of each kind, a scrolling list and pages", TourWidgetScene::createScene},
        {"Layout file", "A screen of the game read from its layout file: tap a badge to count it", TourLayoutFileScene::createScene},
    };
    // clang-format on
    return scenes;
}

bool tourFindScene(const std::string& name, std::size_t* pIndex)
{
    // pIndex is written only on a match, and is left untouched when nothing fits.
    if (sceneNumber(name, pIndex)) {
        return true;
    }
    const std::vector<TourSceneEntry>& scenes = tourScenes();
    // The first fit in list order wins: "text" equals the title "Text" at index 4 before it could
    // match a word of "Text entry" at index 5, while "entry" reaches index 5.
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        if (nameFitsTitle(name, scenes[i].name)) {
            *pIndex = i;
            return true;
        }
    }
    return false;
}

std::string tourSceneList()
{
    std::string list;
    const std::vector<TourSceneEntry>& scenes = tourScenes();
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        // Pads the numbers so the titles line up in one column: three spaces after one digit and
        // two after two, giving "  9   Armature" and "  10  Tile maps".
        list += "  " + std::to_string(i + 1) + (i + 1 < 10 ? "   " : "  ") + scenes[i].name + "\n";
    }
    return list;
}

const std::vector<std::string>& tourBundleFiles()
{
    // One file a line, so that scenes added side by side merge cleanly.
    // clang-format off
    static const std::vector<std::string> files = {
        "tour/TourSheet.plist",
        "tour/pinwheel.png",
        "tour/sun.png",
        "tour/gauge.png",
        "tour/flower.png",
        "tour/candy.png",
        "tour/card.png",
        "tour/frame.png",
        "tour/panel.png",
        "tour/pill_blue.png",
        "tour/sound_field.png",
        "tour/rounded.fnt",
        "tour/digits.png",
        "tour/meadow_square.tmx",
        "tour/meadow_diamond.tmx",
        "tour/meadow_hexagon.tmx",
        "CrowdSheet.plist",
        "CommonEffects.plist",
        "brimvale.ttf",
        "bg_1_0.png",
        "Char0_0.ExportJson",
        "Char6_0.ExportJson",
        "CharD_0.ExportJson",
        "CM_PlayFull.mp3",
        "option_bgm_bn.png",
        "option_efs_bn.png",
        "UI/brimvaleUI/UserStatus.json",
    };
    // clang-format on
    return files;
}

GXScene* tourScene(std::size_t index)
{
    // at() throws std::out_of_range for an index past the list, so callers pass an index from
    // tourFindScene or one wrapped modulo the scene count, as TourNextLayer does.
    const TourSceneEntry& entry = tourScenes().at(index);
    GXScene* scene = entry.create();
    // The next layer is made only for a scene that exists. A failed factory and a failed layer
    // both give null, with the scene's name logged.
    TourNextLayer* next = scene ? TourNextLayer::create(index) : nullptr;
    if (!next) {
        gxLog("the tour's scene \"%s\" could not be made", entry.name);
        return nullptr;
    }
    // The caption goes in at z order 1000 so that it draws over every node the scene added. The
    // next layer is added last, at the default order.
    scene->addChild(tourCaption(entry), kCaptionZOrder);
    scene->addChild(next);
    return scene;
}

}  // namespace tour
