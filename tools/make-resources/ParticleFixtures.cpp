/*
 * Writes six particle lists, each off a workable list in one field: a negative maxParticles, an
 * emitterType of 2, or a textureImageData that is empty, not base64, not a gzip stream or not an
 * image. All six share a start size of 8 and a lifespan of 1. The texture file name is
 * "missing.png", so the embedded data is the part under test.
 */
#include "ParticleFixtures.h"

#include <string>
#include <vector>

#include "Base64.h"
#include "CompressedWriter.h"
#include "ParticleLists.h"

namespace resources {

namespace {

// A list that would make a system but for its count, mode or texture.
void writeBroken(const Output& out, const std::string& name, double maxParticles, double emitterType,
                 const std::string& textureImageData)
{
    writePlist(out, "particles/broken/" + name,
               particleList({{"maxParticles", maxParticles},
                             {"emitterType", emitterType},
                             {"startParticleSize", 8},
                             {"particleLifespan", 1}},
                            {{"textureFileName", "missing.png"}, {"textureImageData", textureImageData}}));
}

std::vector<uint8_t> bytesOf(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace

void writeParticleFixtures(const Output& out)
{
    // Non-image bytes passed through embeddedImage. Only the image decode step has something to
    // refuse here. The count and emitter-type cases reuse it so that they fail for their own
    // field.
    const std::string notAnImage = embeddedImage(bytesOf("these bytes are no image of any kind"));
    writeBroken(out, "emitter-type.plist", 10, 2, notAnImage);
    writeBroken(out, "negative-count.plist", -5, 0, notAnImage);
    writeBroken(out, "no-texture.plist", 10, 0, "");
    // "%" is outside the base64 alphabet.
    writeBroken(out, "not-base64.plist", 10, 0, "%%%");
    // Valid base64 whose decoded bytes are not a gzip stream.
    writeBroken(out, "not-compressed.plist", 10, 0, base64Encode(bytesOf("plain bytes, not a gzip stream")));
    writeBroken(out, "not-an-image.plist", 10, 0, notAnImage);
}

}  // namespace resources
