#pragma once

#include <string>
#include <vector>

#include "engine/platform/GXImage.h"
#include "tests/harness/GXResources.h"
#include "tests/harness/GXTestImageFile.h"

namespace gx::test {

// A decoded picture of the bundle, released on scope exit.
class BundlePicture {
public:
    explicit BundlePicture(const std::string& name) : m_pImage(gxTestLoadImageFile(resourcePath(name))) {}
    ~BundlePicture()
    {
        if (m_pImage) {
            m_pImage->release();
        }
    }
    BundlePicture(const BundlePicture&) = delete;
    BundlePicture& operator=(const BundlePicture&) = delete;

    bool loaded() const { return m_pImage && m_pImage->getWidth() > 0 && m_pImage->getHeight() > 0; }
    unsigned int width() const { return m_pImage->getWidth(); }
    unsigned int height() const { return m_pImage->getHeight(); }
    // Red, green, blue and alpha at a point; opaque pictures read alpha 255.
    std::vector<int> at(unsigned int x, unsigned int y) const
    {
        const int channels = m_pImage->hasAlpha() ? 4 : 3;
        const unsigned char* p = m_pImage->getData() + (static_cast<size_t>(y) * width() + x) * channels;
        return {p[0], p[1], p[2], channels == 4 ? p[3] : 255};
    }

private:
    GXImage* m_pImage;
};

}  // namespace gx::test
