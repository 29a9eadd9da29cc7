#pragma once

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/GXDirector.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "tests/harness/GXTestGL.h"

// Draws the running match once and reads back a box of pixels around a
// point; with a file name the whole picture is kept for the closing note.
inline std::vector<gx::test::GXTestPixel> drawBox(gx::GXDirector* director, gx::GXPoint at, const char* file = nullptr)
{
    gx::test::GXTestFramebuffer framebuffer(960, 640);
    framebuffer.drawFrames(1, [&] {
        gx::test::gxTestLoadPixelProjection(960, 640);
        director->getRunningScene()->drawSubtree();
    });
    if (file) {
        const char* output = std::getenv("GX_TEST_OUTPUT");
        const std::filesystem::path folder(output && *output ? output : "/tmp");
        std::filesystem::create_directories(folder);
        framebuffer.writePNG((folder / file).string());
    }
    std::vector<gx::test::GXTestPixel> box;
    for (int dy = -20; dy <= 20; dy += 2) {
        for (int dx = -20; dx <= 20; dx += 2) {
            box.push_back(framebuffer.readPixel(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy));
        }
    }
    return box;
}

// How many pixels of the box a piece changes: drawn with it and without it.
inline int pixelsOf(gx::GXDirector* director, gx::GXNode* piece, gx::GXPoint at, const char* file)
{
    const auto with = drawBox(director, at, file);
    piece->setVisible(false);
    const auto without = drawBox(director, at);
    piece->setVisible(true);
    int changed = 0;
    for (size_t i = 0; i < with.size(); ++i) {
        const auto& p = with[i];
        const auto& q = without[i];
        changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30 ? 1 : 0;
    }
    return changed;
}
