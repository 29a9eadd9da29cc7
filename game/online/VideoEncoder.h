#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwsContext;

// Turns RGBA frames (top row first) into a video at 60 frames a second:
// H.264 when the library has that encoder, else MPEG-4 Part 2. With a path
// it writes an MP4 file; without one it only encodes, in memory, which is
// how the machine's speed is measured. An odd width or height loses its
// last column or row, since the encoders want even sizes.
class VideoEncoder {
public:
    VideoEncoder() = default;
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    // Whether the library has an encoder this recorder can use.
    static bool hasEncoder();
    // The size a view of that size records at.
    static int evenSize(int n) { return n & ~1; }

    // False, with a log line, when the encoder or the file cannot be opened.
    bool open(const std::string& path, int width, int height, const std::map<std::string, std::string>& metadata);
    // The stamp of a frame shown that many seconds into the video.
    static int64_t stampOf(double seconds);
    // One frame, RGBA, top row first (rows of width * 4 bytes), shown at its
    // stamp; a frame whose stamp is not later than the last one's is left
    // out (two frames within a sixtieth of a second). A frame of another size
    // than the video's (a window resized while recording) is scaled to it.
    // False, with a log line, when it fails.
    bool encode(const uint8_t* rgba, int width, int height, int64_t stamp);
    // One frame after the last, as a steady 60 frames a second would show it.
    bool encode(const uint8_t* rgba, int width, int height) { return encode(rgba, width, height, m_nNextStamp); }
    // Flushes the encoder and ends the file. False when anything was lost.
    bool finish();
    int encodedFrames() const { return m_nFrames; }

private:
    bool openCodec(int width, int height);
    bool sendFrame(AVFrame* frame);
    void close();

    AVCodecContext* m_pCodec = nullptr;
    AVFormatContext* m_pFormat = nullptr;
    AVStream* m_pStream = nullptr;
    AVFrame* m_pFrame = nullptr;
    AVPacket* m_pPacket = nullptr;
    SwsContext* m_pScaler = nullptr;
    int m_nFrames = 0;
    int64_t m_nNextStamp = 0;
    bool m_bFileOpen = false;
};
