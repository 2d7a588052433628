/*
 * Encodes painted RGBA pictures and optional sound into a Matroska file through the FFmpeg
 * libraries. encodeMovie opens the encoders, writes the header, then alternates one picture with
 * the sound that fits before its end, and finally flushes the encoders and writes the trailer.
 * Both kinds of frame go through encode, which passes packets to the muxer. One Output holds the
 * contexts and the single frame and packet they share, and frees them on every return; a failure
 * returns false with the reason in error.
 */
#include "tools/moviegen/MovieEncoder.hpp"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>

namespace moviegen {
namespace {

std::string errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Owns everything but the streams, which belong to format and go with it. Members start null and
// the free calls accept null, so a return halfway through the setup is cleaned up too.
struct Output {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    bool headerWritten = false;

    ~Output()
    {
        av_packet_free(&packet);
        av_frame_free(&frame);
        sws_freeContext(scaler);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        if (format) {
            // Freeing the format context does not close its file, so that comes first.
            if (format->pb) avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }
};

// Sends one frame (null: flush) and writes every packet the encoder gives back.
int encode(Output& out, AVCodecContext* codec, AVStream* stream, AVFrame* frame)
{
    int rc = avcodec_send_frame(codec, frame);
    if (rc < 0) return rc;
    for (;;) {
        rc = avcodec_receive_packet(codec, out.packet);
        // EAGAIN means the encoder wants another frame before it gives a packet, and EOF that a
        // flush is complete; both are a normal end here.
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return 0;
        if (rc < 0) return rc;
        // The encoder counts in its own time base, while the muxer may have changed the stream's
        // when the header was written. At 25 fps, picture 3 becomes 120 in Matroska's
        // milliseconds.
        av_packet_rescale_ts(out.packet, codec->time_base, stream->time_base);
        out.packet->stream_index = stream->index;
        // Takes over the packet's data and leaves the packet blank, ready for the next receive.
        rc = av_interleaved_write_frame(out.format, out.packet);
        if (rc < 0) return rc;
    }
}

} // namespace

bool encodeMovie(const std::string& path, const MovieSpec& spec, std::string& error)
{
    // YUV420P stores colour at half the width and half the height, hence the even sizes.
    if (spec.width <= 0 || spec.height <= 0 || spec.width % 2 || spec.height % 2 || spec.fps <= 0 || spec.frames <= 0 ||
        !spec.drawFrame) {
        error = "movie size must be even and positive, with frames and a frame painter";
        return false;
    }
    av_log_set_level(AV_LOG_ERROR);
    Output out;
    int rc = avformat_alloc_output_context2(&out.format, nullptr, "matroska", path.c_str());
    if (rc < 0 || !out.format) {
        error = "no Matroska writer: " + errorText(rc);
        return false;
    }

    const AVCodec* videoCodec = avcodec_find_encoder_by_name("libvpx");
    if (!videoCodec) videoCodec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!videoCodec) {
        error = "no video encoder (libvpx or mpeg4)";
        return false;
    }
    out.videoStream = avformat_new_stream(out.format, nullptr);
    out.video = avcodec_alloc_context3(videoCodec);
    out.video->width = spec.width;
    out.video->height = spec.height;
    out.video->time_base = AVRational{1, spec.fps};
    out.video->framerate = AVRational{spec.fps, 1};
    out.video->pix_fmt = AV_PIX_FMT_YUV420P;
    out.video->gop_size = spec.fps;
    // Four bits per pixel each second: 640 x 480 gives 1,228,800 bit/s. The cast comes first so
    // that the product is not computed in int.
    out.video->bit_rate = static_cast<std::int64_t>(spec.width) * spec.height * 4;
    // Must be set before the encoder opens; it moves the codec headers into the context's
    // extradata, which the copy of the parameters after opening hands to the stream.
    if (out.format->oformat->flags & AVFMT_GLOBALHEADER) out.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((rc = avcodec_open2(out.video, videoCodec, nullptr)) < 0) {
        error = "video encoder did not open: " + errorText(rc);
        return false;
    }
    avcodec_parameters_from_context(out.videoStream->codecpar, out.video);
    out.videoStream->time_base = out.video->time_base;

    // Without sound no audio stream is made and out.audio stays null, which the later steps test.
    if (!spec.sound.empty()) {
        const AVCodec* audioCodec = avcodec_find_encoder_by_name("libvorbis");
        if (!audioCodec) {
            error = "no Vorbis encoder (libvorbis)";
            return false;
        }
        out.audioStream = avformat_new_stream(out.format, nullptr);
        out.audio = avcodec_alloc_context3(audioCodec);
        out.audio->sample_rate = spec.soundRate;
        out.audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        av_channel_layout_copy(&out.audio->ch_layout, &stereo);
        out.audio->bit_rate = 96000;
        out.audio->time_base = AVRational{1, spec.soundRate};
        if (out.format->oformat->flags & AVFMT_GLOBALHEADER) out.audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if ((rc = avcodec_open2(out.audio, audioCodec, nullptr)) < 0) {
            error = "sound encoder did not open: " + errorText(rc);
            return false;
        }
        avcodec_parameters_from_context(out.audioStream->codecpar, out.audio);
        out.audioStream->time_base = out.audio->time_base;
    }

    // Opened only once the encoders are, so a missing encoder leaves an existing file at this path
    // untouched.
    if ((rc = avio_open(&out.format->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0) {
        error = "cannot write " + path + ": " + errorText(rc);
        return false;
    }
    // All streams must be set up by now, and no packet may be written before this.
    if ((rc = avformat_write_header(out.format, nullptr)) < 0) {
        error = "cannot start the movie: " + errorText(rc);
        return false;
    }
    out.headerWritten = true;
    out.frame = av_frame_alloc();
    out.packet = av_packet_alloc();
    // Both sizes are the same, so this only converts the colours.
    out.scaler = sws_getContext(spec.width, spec.height, AV_PIX_FMT_RGBA, spec.width, spec.height, AV_PIX_FMT_YUV420P,
                                SWS_BILINEAR, nullptr, nullptr, nullptr);

    // Sound first in time order with the pictures: every frame's share of samples follows it.
    const int audioFrameSize = out.audio && out.audio->frame_size > 0 ? out.audio->frame_size : 1024;
    std::size_t soundPos = 0;
    std::int64_t audioPts = 0;
    // Sends sound in whole encoder frames up to the given time, or all that is left when `all` is
    // set. At 48000 Hz, 25 fps and frames of 1024, picture 0 allows 1920 samples: one frame goes
    // out, and the next, ending at 2048, waits for picture 1.
    auto writeSoundUpTo = [&](double seconds, bool all) -> int {
        if (!out.audio) return 0;
        const auto target = all ? spec.sound.size()
                                : std::min(spec.sound.size(), static_cast<std::size_t>(seconds * spec.soundRate));
        while (soundPos < target) {
            // Shorter than a full frame only at the end of the sound.
            const int n = static_cast<int>(std::min<std::size_t>(audioFrameSize, spec.sound.size() - soundPos));
            if (!all && soundPos + static_cast<std::size_t>(n) > target) break;
            // The encoder may still hold the previous buffer, so each frame drops its reference
            // and gets a new one. This also resets the fields, so format and size must be set
            // again before the buffer is requested.
            av_frame_unref(out.frame);
            out.frame->format = AV_SAMPLE_FMT_FLTP;
            out.frame->sample_rate = spec.soundRate;
            out.frame->nb_samples = n;
            av_channel_layout_copy(&out.frame->ch_layout, &out.audio->ch_layout);
            if (av_frame_get_buffer(out.frame, 0) < 0) return AVERROR(ENOMEM);
            // Planar samples have one plane per channel; both get the same sound.
            for (int ch = 0; ch < 2; ++ch) {
                auto* dst = reinterpret_cast<float*>(out.frame->data[ch]);
                std::copy_n(spec.sound.begin() + static_cast<std::ptrdiff_t>(soundPos), n, dst);
            }
            out.frame->pts = audioPts;
            audioPts += n;
            soundPos += static_cast<std::size_t>(n);
            int r = encode(out, out.audio, out.audioStream, out.frame);
            if (r < 0) return r;
        }
        return 0;
    };

    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(spec.width) * spec.height * 4);
    for (int i = 0; i < spec.frames; ++i) {
        // The buffer is reused, so clearing it lets the painter start each picture from
        // transparent black.
        std::fill(rgba.begin(), rgba.end(), 0);
        spec.drawFrame(i, rgba);
        av_frame_unref(out.frame);
        out.frame->format = AV_PIX_FMT_YUV420P;
        out.frame->width = spec.width;
        out.frame->height = spec.height;
        if (av_frame_get_buffer(out.frame, 0) < 0) {
            error = "out of memory";
            return false;
        }
        const std::uint8_t* src[1] = {rgba.data()};
        const int srcStride[1] = {spec.width * 4};
        sws_scale(out.scaler, src, srcStride, 0, spec.height, out.frame->data, out.frame->linesize);
        // Counted in the video time base of 1/fps, so the picture index is its time.
        out.frame->pts = i;
        if ((rc = encode(out, out.video, out.videoStream, out.frame)) < 0 ||
            (rc = writeSoundUpTo(static_cast<double>(i + 1) / spec.fps, false)) < 0) {
            error = "encoding failed: " + errorText(rc);
            return false;
        }
    }
    // The rest of the sound goes before the flushes, since an encoder takes no more frames after a
    // null one. Sound longer than the pictures is written in full.
    if ((rc = writeSoundUpTo(0, true)) < 0 || (rc = encode(out, out.video, out.videoStream, nullptr)) < 0 ||
        (out.audio && (rc = encode(out, out.audio, out.audioStream, nullptr)) < 0)) {
        error = "encoding failed: " + errorText(rc);
        return false;
    }
    // Comes after the flushes, as it writes out packets still queued for interleaving and
    // completes the file.
    if ((rc = av_write_trailer(out.format)) < 0) {
        error = "cannot finish the movie: " + errorText(rc);
        return false;
    }
    return true;
}

} // namespace moviegen
