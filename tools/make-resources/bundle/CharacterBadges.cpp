/*
 * Draws the character pictures of the menus (portraits, element stones, part icons and set-name
 * banners) and the worn equipment parts of the armatures, all from art/badges.svg. Each picture is
 * an SVG fragment built from the element and trim tables, appended to the badges.svg text as a
 * group "picture" just before its closing tag, and rasterised as its own document. readBadgeArt
 * reads and checks that text once, and every later call takes it as a string. writeCharacterBadges
 * first lists every picture and then draws them on three threads, rethrowing a thread's error only
 * after all have joined.
 */
#include "bundle/CharacterBadges.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "formats/ImageWriter.h"
#include "formats/SvgDocument.h"

namespace resources {

namespace {

// The shared folder of the menus' pieces.
const std::string kShared = "UI/brimvaleUI/brimvale_UI.psd_Psd.Dir/";

struct Element {
    char letter;
    const char* light;  // the top of the gradient and the tile's tint
    // The bottom of the gradient, and the fill of the stone, the headgear and the worn and
    // pictured parts.
    const char* main;
    const char* hat;  // the headgear's motif in badges.svg
};

// One per character, by index: 0 metal, 1 wind, 2 wood, 3 water, 4 fire,
// 5 earth, 6 stone, 7 light, 8 dark, 9 machine, 10 magic fire, 11 dark wind,
// 12 light stone, 13 ice, 14 shadow, 15 the dark boss.
const Element kElements[16] = {
    {'0', "#eef2f8", "#9aa8bc", "hat-helm"},  {'1', "#d8fff0", "#4ccfa8", "hat-swirl"},
    {'2', "#dcffc8", "#4caf32", "hat-leaf"},  {'3', "#d4ecff", "#2f8ff0", "hat-drop"},
    {'4', "#ffe0c8", "#ff5a2a", "hat-flame"}, {'5', "#f6e2c4", "#b87a3a", "hat-rock"},
    {'6', "#ecebe8", "#8a847c", "hat-rock"},  {'7', "#fff8c8", "#f0c020", "hat-crown"},
    {'8', "#e6dcff", "#6a44b0", "hat-horns"}, {'v', "#dcf0f4", "#4a8aa0", "hat-gear"},
    {'A', "#ffd8f0", "#e8309a", "hat-flame"}, {'B', "#d4e8e0", "#3a7868", "hat-swirl"},
    {'C', "#fffaf0", "#d8c08a", "hat-crown"}, {'D', "#f0fcff", "#7cd4f4", "hat-drop"},
    {'E', "#dedae8", "#4a4460", "hat-hood"},  {'F', "#f4d0dc", "#9a1a44", "hat-horns"},
};

// Trim colours of the six items of a part: bronze, silver, gold, then
// emerald, sapphire and ruby for the rare ones.
constexpr int kItems = 6;
// Indexed by item: the icon's border stroke and the `color` attribute of the part symbol.
const char* const kTrims[kItems] = {"#c8864a", "#d8e0ec", "#ffd040", "#40d860", "#40a0ff", "#ff4070"};

// The part shapes are drawn 56 units across.
constexpr double kPartWidth = 56;

// The set-name groups and their titles; a group's colour is that of the
// character whose sets it names first.
struct SetGroup {
    // The number in the file name "sets_<group>_<level>.png"; element indexes kElements for the
    // banner's colours.
    int group;
    const char* title;
    int element;
};
const SetGroup kSetGroups[] = {
    {0, "Brave", 0},  {1, "Swift", 1},     {2, "Wise", 2},    {10, "Blaze", 10},
    {11, "Gale", 11}, {12, "Crystal", 12}, {13, "Frost", 13}, {14, "Shade", 14},
};

// A vertical gradient, light at the top to main at the bottom. The id "el" repeats across pictures
// without clashing because each picture is drawn as a separate document.
std::string gradient(const std::string& id, const Element& element)
{
    return "<linearGradient id=\"" + id + "\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"" +
           element.light + "\"/><stop offset=\"1\" stop-color=\"" + element.main + "\"/></linearGradient>";
}

// A 120-unit disc centred on (60, 60), with the face and the element's headgear symbols both
// placed at (60, 70).
std::string portrait(const Element& element)
{
    return "<defs>" + gradient("el", element) +
           "</defs><circle cx=\"60\" cy=\"60\" r=\"54\" fill=\"url(#el)\" stroke=\"#2d2346\" stroke-width=\"6\"/>"
           "<circle cx=\"60\" cy=\"60\" r=\"44\" fill=\"#ffffff\" opacity=\"0.35\"/>"
           "<use xlink:href=\"#face\" x=\"60\" y=\"70\"/><use xlink:href=\"#" +
           std::string(element.hat) + "\" x=\"60\" y=\"70\" fill=\"" + element.main + "\"/>";
}

// The grey, colourless portrait with a question mark, written as CharSd122.png.
std::string randomPortrait()
{
    return "<circle cx=\"60\" cy=\"60\" r=\"54\" fill=\"#9a97a8\" stroke=\"#2d2346\" stroke-width=\"6\"/>"
           "<circle cx=\"60\" cy=\"60\" r=\"44\" fill=\"#ffffff\" opacity=\"0.35\"/>"
           "<text x=\"60\" y=\"84\" class=\"t\" font-size=\"68\">?</text>";
}

std::string elementStone(const Element& element)
{
    return "<use xlink:href=\"#stone\" x=\"32\" y=\"32\" fill=\"" + std::string(element.main) + "\"/>";
}

// A row of stars centred on centreX: count 3 at centre 48 and spacing 12 places them at x 36, 48
// and 60. A count of 0 gives an empty row.
std::string stars(int count, double centreX, double y, double spacing)
{
    std::string row;
    for (int i = 0; i < count; ++i) {
        const double x = centreX + (i - (count - 1) / 2.0) * spacing;
        row += "<use xlink:href=\"#star\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/>";
    }
    return row;
}

// A 96-unit tile showing the symbol "part-<type>" in the element's colour, trimmed for the item,
// with item + 1 stars, so item 0 shows one star and item 5 shows six.
std::string partIcon(const Element& element, int type, int item)
{
    const std::string trim = kTrims[item];
    return "<rect x=\"4\" y=\"4\" width=\"88\" height=\"88\" rx=\"20\" fill=\"" + std::string(element.light) +
           "\" stroke=\"" + trim + "\" stroke-width=\"6\"/>" +
           "<rect x=\"1\" y=\"1\" width=\"94\" height=\"94\" rx=\"22\" fill=\"none\" stroke=\"#2d2346\" "
           "stroke-width=\"2\"/>"
           "<ellipse cx=\"48\" cy=\"72\" rx=\"28\" ry=\"5\" fill=\"#2d2346\" opacity=\"0.2\"/>"
           "<use xlink:href=\"#part-" +
           std::to_string(type) + "\" transform=\"translate(48,40) scale(1.15)\" fill=\"" + element.main +
           "\" color=\"" + trim + "\"/>" + stars(item + 1, 48, 80, 12);
}

// A 280-by-68 banner: the dark bar, 8 units lower, shows as a shadow under the gradient bar. It
// has level stars centred at x 236, right of the title.
std::string setName(const SetGroup& set, int level)
{
    return "<defs>" + gradient("el", kElements[set.element]) +
           "</defs><rect x=\"0\" y=\"8\" width=\"280\" height=\"60\" rx=\"30\" fill=\"#2d2346\"/>"
           "<rect x=\"0\" y=\"0\" width=\"280\" height=\"60\" rx=\"30\" fill=\"url(#el)\" stroke=\"#2d2346\" "
           "stroke-width=\"6\"/><text x=\"112\" y=\"41\" class=\"t\" font-size=\"30\">" +
           set.title + " Set</text>" + stars(level, 236, 30, 14);
}

// A picture to draw: its bundle name, its size and its group.
struct Picture {
    std::string name;
    unsigned int width, height;
    std::string group;
};

// Read as binary so the SVG text reaches the parser byte for byte.
std::string readText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error(path + ": cannot read");
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// badges.svg with one more group, "picture", that uses its symbols.
std::unique_ptr<SvgDocument> withPicture(const std::string& art, const std::string& name, const std::string& group)
{
    // Depends on the closing tag that readBadgeArt checks; anything after that tag is dropped.
    const size_t end = art.rfind("</svg>");
    return SvgDocument::fromText(name, art.substr(0, end) + "<g id=\"picture\">" + group + "</g></svg>");
}

void draw(const Output& out, const std::string& art, const Picture& picture)
{
    writePNG(out, picture.name,
             withPicture(art, picture.name, picture.group)->rasteriseToFit("picture", picture.width, picture.height),
             true);
}

// A linear search by letter; a character with no row in kElements stops the build here.
const Element& elementOf(char letter)
{
    for (const Element& element : kElements) {
        if (element.letter == letter) {
            return element;
        }
    }
    throw std::runtime_error(std::string("no element colours for the character '") + letter + "'");
}

}  // namespace

std::string readBadgeArt(const std::string& artDir)
{
    const std::string art = readText(artDir + "/badges.svg");
    if (art.rfind("</svg>") == std::string::npos) {
        throw std::runtime_error(artDir + "/badges.svg: no closing </svg>");
    }
    return art;
}

// item picks the trim and must be 0 to 5; it throws otherwise.
Raster drawWornPart(const std::string& art, char letter, const std::string& symbol, double width, int item,
                    double scale)
{
    if (item < 0 || item >= kItems) {
        throw std::runtime_error("no trim for the item " + std::to_string(item));
    }
    // Drawn round the middle of badges.svg's page, where nothing is clipped,
    // and moved back round (0, 0) after.
    constexpr double kMiddle = 100;
    const std::string name = std::string("the worn ") + symbol + " of " + letter;
    // The symbol is scaled from its 56-unit drawing to the requested width: a width of 28 gives
    // scale 0.5.
    const std::string group = "<use xlink:href=\"#" + symbol + "\" transform=\"translate(" + std::to_string(kMiddle) +
                              "," + std::to_string(kMiddle) + ") scale(" + std::to_string(width / kPartWidth) +
                              ")\" fill=\"" + elementOf(letter).main + "\" color=\"" + kTrims[item] + "\"/>";
    Raster raster = withPicture(art, name, group)->rasterise("picture", scale);
    // Shifting the origin back by 100 puts the raster's origin relative to the symbol's centre.
    // The armature writer then adds the joint and the part's offset to it.
    raster.originX -= kMiddle;
    raster.originY -= kMiddle;
    return raster;
}

void writeCharacterBadges(const Output& out, const std::string& artDir)
{
    const std::string art = readBadgeArt(artDir);
    std::vector<Picture> pictures;
    // Index 0 gets no CharSd portrait, but every element gets a stone and 5 types times 6 items,
    // so 30 part icons.
    for (int index = 0; index < 16; ++index) {
        const Element& element = kElements[index];
        if (index > 0) {
            pictures.push_back({"CharSd" + std::to_string(index) + ".png", 120, 120, portrait(element)});
        }
        pictures.push_back({kShared + "ma_el_" + std::to_string(index) + ".png", 64, 64, elementStone(element)});
        for (int type = 0; type < 5; ++type) {
            for (int item = 0; item < 6; ++item) {
                pictures.push_back({std::string("UI/brimvale_parts/pt_") + element.letter + "_" + std::to_string(type) +
                                        "_" + std::to_string(item) + ".png",
                                    96, 96, partIcon(element, type, item)});
            }
        }
    }
    // With the eight set groups at four levels each, the list totals 15 portraits, 16 stones, 480
    // icons, this one and 32 banners.
    pictures.push_back({"CharSd122.png", 120, 120, randomPortrait()});
    for (const SetGroup& set : kSetGroups) {
        for (int level = 1; level <= 4; ++level) {
            pictures.push_back({"sets_" + std::to_string(set.group) + "_" + std::to_string(level) + ".png", 280, 68,
                                setName(set, level)});
        }
    }
    // Each picture is its own document, so they draw side by side; the build
    // runs with a few jobs, so three threads are plenty.
    constexpr size_t kThreads = 3;
    std::vector<std::thread> threads;
    std::vector<std::string> errors(kThreads);
    for (size_t t = 0; t < kThreads; ++t) {
        // Thread t draws pictures t, t + 3, t + 6 and so on. An exception ends only that thread's
        // stride, and the other threads keep drawing.
        threads.emplace_back([&, t] {
            try {
                for (size_t i = t; i < pictures.size(); i += kThreads) {
                    draw(out, art, pictures[i]);
                }
            } catch (const std::exception& error) {
                // Each thread writes only its own slot, so the threads share no error string.
                errors[t] = error.what();
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Rethrown only after every thread has joined. When several threads fail, the lowest-numbered
    // thread's message is the one reported.
    for (const std::string& error : errors) {
        if (!error.empty()) {
            throw std::runtime_error(error);
        }
    }
}

}  // namespace resources
