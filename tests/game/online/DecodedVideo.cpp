/*
 * Decodes a whole video file with libavformat and libavcodec so tests can check what was recorded.
 * read opens the file, picks the best video stream, and collects the container's metadata. It then
 * feeds each of that stream's packets to the decoder and drains every frame it yields.
 * receiveFrames converts each frame to tightly packed RGBA of the same size and stores its show
 * time in seconds. Decoder owns all the library objects, so every early return frees them.
 */
#include "tests/game/online/DecodedVideo.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace {

// Holds every library object of one decode; the destructor frees them whether or not read got past
// each allocation.
struct Decoder {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    ~Decoder()
    {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

// Drains all frames ready after a send. EAGAIN (more input needed) or EOF (after the flush) both
// mean success, and any other negative result is a decode failure.
bool receiveFrames(Decoder& d, DecodedVideo& video, AVRational timeBase)
{
    int result;
    while ((result = avcodec_receive_frame(d.codec, d.frame)) >= 0) {
        // The cached context is reused unless a frame's size or pixel format changes; input and
        // output sizes match, so only the pixel format is converted.
        d.scaler = sws_getCachedContext(d.scaler, d.frame->width, d.frame->height,
                                        static_cast<AVPixelFormat>(d.frame->format), d.frame->width, d.frame->height,
                                        AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr);
        std::vector<uint8_t> rgba(static_cast<size_t>(d.frame->width) * d.frame->height * 4);
        uint8_t* planes[1] = {rgba.data()};
        // Rows are packed at width × 4 bytes with no padding, which is the layout
        // DecodedVideo::pixel indexes.
        const int stride[1] = {d.frame->width * 4};
        sws_scale(d.scaler, d.frame->data, d.frame->linesize, 0, d.frame->height, planes, stride);
        video.frames.push_back(std::move(rgba));
        // Example: a timestamp of 512 in a 1/12800 time base gives 0.04 s.
        video.times.push_back(static_cast<double>(d.frame->best_effort_timestamp) * av_q2d(timeBase));
    }
    return result == AVERROR(EAGAIN) || result == AVERROR_EOF;
}

}  // namespace

DecodedVideo DecodedVideo::read(const std::string& path)
{
    DecodedVideo video;
    Decoder d;
    if (avformat_open_input(&d.format, path.c_str(), nullptr, nullptr) < 0 ||
        avformat_find_stream_info(d.format, nullptr) < 0) {
        video.error = "cannot open " + path;
        return video;
    }
    const AVCodec* codec = nullptr;
    const int stream = av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream < 0 || !codec) {
        video.error = "no video stream in " + path;
        return video;
    }
    d.codec = avcodec_alloc_context3(codec);
    d.frame = av_frame_alloc();
    d.packet = av_packet_alloc();
    avcodec_parameters_to_context(d.codec, d.format->streams[stream]->codecpar);
    if (avcodec_open2(d.codec, codec, nullptr) < 0) {
        video.error = "cannot open the decoder";
        return video;
    }
    video.width = d.codec->width;
    video.height = d.codec->height;
    const AVDictionaryEntry* entry = nullptr;
    // An empty key with AV_DICT_IGNORE_SUFFIX matches every entry, so this walks the whole
    // container dictionary.
    while ((entry = av_dict_get(d.format->metadata, "", entry, AV_DICT_IGNORE_SUFFIX))) {
        video.metadata[entry->key] = entry->value;
    }
    while (av_read_frame(d.format, d.packet) >= 0) {
        // Packets of other streams are skipped but still unreferenced, so the loop never holds a
        // stale packet.
        const bool ours = d.packet->stream_index == stream;
        const bool sent = !ours || avcodec_send_packet(d.codec, d.packet) >= 0;
        av_packet_unref(d.packet);
        if (!sent || (ours && !receiveFrames(d, video, d.format->streams[stream]->time_base))) {
            video.error = "a packet does not decode";
            return video;
        }
    }
    // A null packet tells the decoder the input has ended, so the frames it still buffers come out
    // before EOF.
    avcodec_send_packet(d.codec, nullptr);
    if (!receiveFrames(d, video, d.format->streams[stream]->time_base)) {
        video.error = "the end does not decode";
        return video;
    }
    const AVStream* videoStream = d.format->streams[stream];
    // The stream's own duration is used when known; otherwise the container's, in AV_TIME_BASE
    // units: 2500000 gives 2.5 s.
    video.duration = videoStream->duration > 0
                         ? static_cast<double>(videoStream->duration) * av_q2d(videoStream->time_base)
                         : static_cast<double>(d.format->duration) / AV_TIME_BASE;
    video.ok = true;
    return video;
}
