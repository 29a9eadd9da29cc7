/*
 * Saves one full-size frame of the running screen as a PNG, and does so only when
 * GX_SCREENS_PNG_DIR names a folder.
 */
#include "tests/game/screens/ScreensFixture.h"

#include "engine/platform/linux/gxPNGWriter.h"

void ScreensTest::keepFrame(const std::string& name)
{
    const char* folder = std::getenv("GX_SCREENS_PNG_DIR");
    if (!folder || !*folder) {
        return;
    }
    drawFrame();
    // An empty frame means the view kept no pixels, so there is nothing to write.
    if (m_pView->lastFrame().empty()) {
        return;
    }
    std::filesystem::create_directories(folder);
    gx::gxWriteRGBAToPNG(std::string(folder) + "/" + name + ".png", m_pView->lastFrame(), m_pView->lastFrameWidth(),
                         m_pView->lastFrameHeight());
}
