#include "samples/WalkerXml.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "samples/WalkerRig.h"

namespace resources {

namespace {

constexpr double kRadiansToDegrees = 57.29577951308232;

// An element written in the order given, so the file is the same each build.
struct Element {
    explicit Element(std::string elementName) : name(std::move(elementName)) {}

    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<Element> children;

    Element& set(const char* key, const std::string& value)
    {
        attributes.emplace_back(key, value);
        return *this;
    }
    Element& set(const char* key, double value)
    {
        char buffer[32];
        std::snprintf(buffer, sizeof(buffer), "%.6g", value);
        return set(key, std::string(buffer));
    }
    Element& add(Element child)
    {
        children.push_back(std::move(child));
        return *this;
    }
    std::string text() const
    {
        std::string out = "<" + name;
        for (const auto& [key, value] : attributes) {
            out += " " + key + "=\"" + value + "\"";
        }
        if (children.empty()) {
            return out + "/>\n";
        }
        out += ">\n";
        for (const Element& child : children) {
            out += child.text();
        }
        return out + "</" + name + ">\n";
    }
};

const RigBone& rigBone(const std::string& name)
{
    for (const RigBone& bone : kWalkerBones) {
        if (name == bone.name) {
            return bone;
        }
    }
    return kWalkerBones[0];
}

// A key frame of the JSON file's pose moved into armature space: the bone's
// rest plus the body's offset dx, which every bone follows, and a rotation
// about the bone's own origin, in radians as the JSON skews kX = r, kY = -r.
// A reader can relate a frame to its parent's only when the parent has frames
// in the same movement; without them the frame stays in the parent's space.
struct Key {
    int length;
    double dx = 0;
    double rotation = 0;
    bool parentWithoutFrames = false;
};

Element frame(const RigBone& bone, const Key& key)
{
    const auto [x, y] = key.parentWithoutFrames ? std::make_pair(bone.x, bone.y) : restInArmature(bone);
    Element element{"f"};
    element.set("gx_x", x + key.dx).set("gx_y", y == 0 ? 0.0 : -y).set("z", bone.z).set("dI", 0).set("dr", key.length);
    if (key.rotation != 0) {
        element.set("kX", key.rotation * kRadiansToDegrees).set("kY", key.rotation * kRadiansToDegrees);
    }
    return element;
}

// The head is tinted half green: full channels as full offsets, green as a
// percentage.
Element halfGreen()
{
    return std::move(
        Element{"colorTransform"}.set("a", 0).set("aM", 100).set("r", 0).set("rM", 100).set("g", 128).set("b", 0).set(
            "bM", 100));
}

Element boneMovement(const char* name, const std::vector<Key>& keys)
{
    const RigBone& bone = rigBone(name);
    Element element{"b"};
    element.set("name", name).set("sc", 1).set("dl", 0);
    for (const Key& key : keys) {
        Element keyFrame = frame(bone, key);
        // The arm is drawn additively.
        if (bone.name == std::string("arm")) {
            keyFrame.set("bd", 8);
        }
        if (bone.name == std::string("head")) {
            keyFrame.add(halfGreen());
        }
        element.add(std::move(keyFrame));
    }
    return element;
}

Element movement(const char* name, int duration, bool loop)
{
    return std::move(Element{"mov"}
                         .set("name", name)
                         .set("dr", duration)
                         .set("to", 0)
                         .set("drTW", duration)
                         .set("lp", loop ? 1 : 0)
                         .set("twE", "NaN"));
}

Element bone(const RigBone& rest, std::vector<Element> displays)
{
    Element element{"b"};
    element.set("name", rest.name);
    if (*rest.parent) {
        element.set("parent", rest.parent);
    }
    element.set("z", rest.z);
    element.children = std::move(displays);
    return element;
}

Element skin(const char* name)
{
    return std::move(Element{"d"}.set("name", name));
}

Element armatures()
{
    return std::move(
        Element{"armatures"}
            .add(std::move(
                Element{"armature"}
                    .set("name", "walker_xml")
                    .add(bone(kWalkerBones[0], {skin("arm.png")}))
                    .add(bone(kWalkerBones[1], {skin("body.png")}))
                    .add(bone(kWalkerBones[2], {skin("head.png"), skin("star.png")}))
                    .add(bone(kWalkerBones[3],
                              {std::move(Element{"d"}.set("name", "walker_xml_star").set("isArmature", 1))}))))
            .add(std::move(Element{"armature"}
                               .set("name", "walker_xml_star")
                               .add(bone({"spark", "", 0, 0, 0}, {skin("star.png")})))));
}

Element animations()
{
    Element walk = movement("walk", 20, true);
    walk.add(boneMovement("arm", {{20}, {0}}));
    Element body = boneMovement("body", {{10}, {10, 10}, {0}});
    body.children[1].set("evt", "step");
    walk.add(std::move(body));
    walk.add(boneMovement("head", {{20}, {0}}));
    walk.add(boneMovement("badge", {{20}, {0}}));

    // As in the JSON file only the arm moves: the other bones are hidden.
    Element wave = movement("wave", 10, false);
    wave.add(boneMovement("arm", {{10, 0, 0, true}, {0, 0, 1, true}}));

    Element spark{"b"};
    spark.set("name", "spark").set("sc", 1).set("dl", 0);
    const RigBone sparkRest{"spark", "", 0, 0, 0};
    spark.add(frame(sparkRest, {30})).add(frame(sparkRest, {0, 0, 3}));

    return std::move(Element{"animations"}
                         .add(std::move(Element{"animation"}.set("name", "walker_xml").add(walk).add(wave)))
                         .add(std::move(Element{"animation"}
                                            .set("name", "walker_xml_star")
                                            .add(std::move(movement("spin", 30, true).add(spark))))));
}

// Pivots in pixels from the top left, contour points with y down and in the
// order a reader keeps them.
Element textureAtlas()
{
    Element atlas{"TextureAtlas"};
    atlas.set("name", "walker0").set("imagePath", "walker0.png").set("width", 64).set("height", 32);
    for (const Skin& skin : kWalkerSkins) {
        Element texture{"SubTexture"};
        texture.set("name", skin.name)
            .set("x", skin.x)
            .set("y", skin.y)
            .set("width", skin.width)
            .set("height", skin.height)
            .set("gx_pX", skin.width / 2.0)
            .set("gx_pY", skin.height / 2.0);
        for (const SkinContour& contour : kWalkerContours) {
            if (std::string(contour.skin) != skin.name) {
                continue;
            }
            Element con{"con"};
            for (auto point = contour.points.rbegin(); point != contour.points.rend(); ++point) {
                con.add(std::move(Element{"con_vt"}.set("x", point->first).set("y", -point->second)));
            }
            texture.add(std::move(con));
        }
        atlas.add(std::move(texture));
    }
    return atlas;
}

}  // namespace

std::string walkerXml()
{
    Element skeleton{"skeleton"};
    skeleton.set("name", "walker_xml").set("version", "2.0").set("frameRate", 60);
    skeleton.add(armatures()).add(animations()).add(textureAtlas());
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + skeleton.text();
}

}  // namespace resources
