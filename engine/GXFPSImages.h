#pragma once

namespace gx {

// The statistics font, built into the engine so that the statistics show
// without any file: raw RGBA pixels, kGXFPSImageWidth by kGXFPSImageHeight,
// rows from the top, in cells 12 pixels wide and 32 high for the characters
// from "." onwards: ".", "/" and the digits "0" to "9" are cells 0 to 11.
constexpr int kGXFPSImageWidth = 256;
constexpr int kGXFPSImageHeight = 32;

const unsigned char* gxFPSImageData();
// In bytes.
unsigned long gxFPSImageLength();

}  // namespace gx
