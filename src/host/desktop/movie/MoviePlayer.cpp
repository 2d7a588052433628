/*
 * Demuxes, decodes and converts one movie inside the caller's own calls. open builds the FFmpeg
 * objects in a State, installs it once complete and decodes the first picture; advance adds to the
 * clock and lets decodeUntil catch up with it. decodeUntil reads packets only when the video
 * decoder wants input, and sound met on the way goes straight to the mixer's stream. The end of
 * the movie does not close it: the last picture stays until close or the next open.
 */
#include "host/desktop/movie/MoviePlayer.hpp"

#include "engine/base/Log.hpp"
#include "host/desktop/audio/Mixer.hpp"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <cmath>

namespace host {

// Owns the FFmpeg objects of one movie. Pointers start null and the free functions accept null, so
// open can return at any step and a half-built State still releases what it holds.
struct MoviePlayer::State {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    int videoStream = -1;
    int audioStream = -1;
    AVFrame* frame = nullptr;       // scratch for decoding
    AVFrame* pending = nullptr;     // the next video frame, not yet due
    bool hasPending = false;
    double pendingTime = 0;
    // Negative until a frame has been shown; the end test and the first-frame rule rely on that.
    double lastTime = -1;           // time of the frame on screen
    // Used when the container gives no frame rate.
    double frameDuration = 1.0 / 30;
    AVPacket* packet = nullptr;
    bool demuxEnded = false;
    bool videoEnded = false;
    std::vector<std::int16_t> audioScratch;

    ~State()
    {
        av_frame_free(&frame);
        av_frame_free(&pending);
        av_packet_free(&packet);
        sws_freeContext(scaler);
        swr_free(&resampler);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        avformat_close_input(&format);
    }
};

namespace {
// Containers keep times in milliseconds; a frame due within this much of now is due now.
constexpr double kTimeSlack = 0.002;

std::string errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Returns null if no decoder exists or it cannot be opened, after freeing the context. On success
// the caller owns the context.
AVCodecContext* openDecoder(AVFormatContext* format, int stream)
{
    const AVCodecParameters* params = format->streams[stream]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(params->codec_id);
    if (!codec) return nullptr;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (!context) return nullptr;
    if (avcodec_parameters_to_context(context, params) < 0 || avcodec_open2(context, codec, nullptr) < 0) {
        avcodec_free_context(&context);
        return nullptr;
    }
    return context;
}
} // namespace

MoviePlayer::MoviePlayer(Mixer& mixer) : m_mixer(mixer) {}

MoviePlayer::~MoviePlayer() { close(); }

// m_frameSerial is deliberately left out of the reset: it keeps counting across movies, so the
// first frame of the next one still gets a new number.
void MoviePlayer::close()
{
    if (m_state) m_mixer.clearStream();
    m_state.reset();
    m_pixels.clear();
    m_width = m_height = 0;
    m_elapsed = 0;
    m_framesShown = 0;
}

bool MoviePlayer::open(const std::string& fullPath, const std::string& name)
{
    // The movie already playing ends here, even if the new one then fails to open.
    close();
    m_name = name;
    // This level is global to FFmpeg in the process; failures are reported through engine::log
    // instead.
    av_log_set_level(AV_LOG_QUIET);
    auto state = std::make_unique<State>();
    int rc = avformat_open_input(&state->format, fullPath.c_str(), nullptr, nullptr);
    if (rc < 0) {
        engine::log("[Error] -- movie does not open: %s (%s), nothing played", name.c_str(), errorText(rc).c_str());
        return false;
    }
    if ((rc = avformat_find_stream_info(state->format, nullptr)) < 0) {
        engine::log("[Error] -- movie does not decode: %s (%s), nothing played", name.c_str(), errorText(rc).c_str());
        return false;
    }
    state->videoStream = av_find_best_stream(state->format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (state->videoStream < 0 || !(state->video = openDecoder(state->format, state->videoStream)) ||
        state->video->width <= 0 || state->video->height <= 0) {
        engine::log("[Error] -- movie has no video it can decode: %s, nothing played", name.c_str());
        return false;
    }
    AVStream* vs = state->format->streams[state->videoStream];
    AVRational rate = av_guess_frame_rate(state->format, vs, nullptr);
    // A rate of 25/1 is inverted to 1/25, giving 0.04 seconds a frame.
    if (rate.num > 0 && rate.den > 0) state->frameDuration = av_q2d(av_inv_q(rate));

    state->audioStream = av_find_best_stream(state->format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (state->audioStream >= 0) {
        state->audio = openDecoder(state->format, state->audioStream);
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        // The resampler turns the decoder's layout, format and rate into 16-bit stereo at the
        // mixer's rate. A failure here costs only the sound.
        if (!state->audio ||
            swr_alloc_set_opts2(&state->resampler, &stereo, AV_SAMPLE_FMT_S16, Mixer::kSampleRate,
                                &state->audio->ch_layout, state->audio->sample_fmt, state->audio->sample_rate, 0,
                                nullptr) < 0 ||
            swr_init(state->resampler) < 0) {
            engine::log("[Error] -- movie sound does not decode: %s, the movie plays without it", name.c_str());
            // With audio null and audioStream at -1, decodeUntil drops the sound packets and skips
            // the audio drain.
            avcodec_free_context(&state->audio);
            swr_free(&state->resampler);
            state->audioStream = -1;
        }
    }

    m_width = state->video->width;
    m_height = state->video->height;
    // Source and target sizes are equal, so only the pixel format changes.
    state->scaler = sws_getContext(m_width, m_height, state->video->pix_fmt, m_width, m_height, AV_PIX_FMT_RGBA,
                                   SWS_BILINEAR, nullptr, nullptr, nullptr);
    state->frame = av_frame_alloc();
    state->pending = av_frame_alloc();
    state->packet = av_packet_alloc();
    if (!state->scaler || !state->frame || !state->pending || !state->packet) {
        engine::log("[Error] -- movie cannot be converted for drawing: %s, nothing played", name.c_str());
        // close is not called on this path and m_state is still empty, so the size is reset by
        // hand.
        m_width = m_height = 0;
        return false;
    }
    // decodeUntil works on m_state, so the state must be installed before the first frame is
    // decoded.
    m_state = std::move(state);
    m_mixer.clearStream();
    // Show the first frame at once rather than a frame later.
    if (!decodeUntil(0)) {
        engine::log("[Error] -- movie has no frame: %s, nothing played", name.c_str());
        close();
        return false;
    }
    return true;
}

// decodeUntil takes the total time since the start, not the step. After the end the state stays
// open and further calls return false.
bool MoviePlayer::advance(double seconds)
{
    if (!m_state) return false;
    m_elapsed += seconds;
    return decodeUntil(m_elapsed);
}

// Each pass takes one step: show a due frame, test for the end, receive a frame, or feed one
// packet. It returns true when the next frame lies in the future or the last one still has screen
// time left. If several frames are due, each is converted in turn and the newest stays.
bool MoviePlayer::decodeUntil(double seconds)
{
    State& s = *m_state;
    for (;;) {
        if (s.hasPending) {
            // At 0.040 seconds a frame stamped 0.0415 is shown now, while one stamped 0.043 waits.
            if (s.pendingTime > seconds + kTimeSlack) return true;
            std::uint8_t* planes[4] = {m_pixels.data(), nullptr, nullptr, nullptr};
            m_pixels.resize(static_cast<std::size_t>(m_width) * m_height * 4);
            // The resize may have moved the buffer, so the pointer is taken again.
            planes[0] = m_pixels.data();
            int strides[4] = {m_width * 4, 0, 0, 0};
            sws_scale(s.scaler, s.pending->data, s.pending->linesize, 0, m_height, planes, strides);
            ++m_frameSerial;
            ++m_framesShown;
            s.lastTime = s.pendingTime;
            s.hasPending = false;
            av_frame_unref(s.pending);
            continue;
        }
        if (s.videoEnded) {
            // The last frame stays for its whole frame time; container timestamps are rounded,
            // so the end is taken on the frame grid of the movie's rate.
            if (s.lastTime < 0) return false;
            // With 1/30 second frames and a last time of 0.967, the division rounds to 29 and the
            // end is 1.0, so the result turns false from 0.998 on.
            const double end = (std::round(s.lastTime / s.frameDuration) + 1) * s.frameDuration;
            return seconds < end - kTimeSlack;
        }

        // Receiving comes before feeding because one packet can yield no frame or several; new
        // input is read only once the decoder asks for it.
        int rc = avcodec_receive_frame(s.video, s.frame);
        if (rc == 0) {
            std::int64_t pts = s.frame->best_effort_timestamp;
            double t = pts == AV_NOPTS_VALUE ? s.lastTime + s.frameDuration
                                             : pts * av_q2d(s.format->streams[s.videoStream]->time_base);
            // A movie whose stamps start at 0.08 would otherwise have nothing due at time 0, and
            // open would succeed with no pixels. Later frames keep their own times.
            if (s.lastTime < 0 && t > 0 && m_framesShown == 0) t = 0;   // the first frame opens the movie
            // The move leaves s.frame blank for the next decode, and s.pending was unreferenced
            // when its last picture was shown.
            av_frame_move_ref(s.pending, s.frame);
            s.pendingTime = t;
            s.hasPending = true;
            continue;
        }
        if (rc == AVERROR_EOF) {
            s.videoEnded = true;
            continue;
        }
        if (rc != AVERROR(EAGAIN)) {
            engine::log("[Error] -- movie stopped decoding: %s (%s), it ends here", m_name.c_str(),
                        errorText(rc).c_str());
            s.videoEnded = true;
            continue;
        }
        if (s.demuxEnded) {
            // Both decoders were flushed; a decoder that still asks for input has nothing left.
            s.videoEnded = true;
            continue;
        }

        rc = av_read_frame(s.format, s.packet);
        // End of file and read errors are handled alike. The null packets start draining, so
        // frames the decoders still hold come out before the end.
        if (rc < 0) {
            s.demuxEnded = true;
            avcodec_send_packet(s.video, nullptr);
            if (s.audio) avcodec_send_packet(s.audio, nullptr);
        } else if (s.packet->stream_index == s.videoStream) {
            if (avcodec_send_packet(s.video, s.packet) < 0)
                engine::log("[Error] -- movie has a damaged video packet: %s, skipped", m_name.c_str());
        } else if (s.packet->stream_index == s.audioStream) {
            avcodec_send_packet(s.audio, s.packet);
        }
        // Each successful read hands over a new packet reference, so it is dropped here for
        // packets of unused streams too.
        av_packet_unref(s.packet);

        if (s.audio) {
            // s.frame is free to borrow, since the video decoder has just returned without filling
            // it.
            while (avcodec_receive_frame(s.audio, s.frame) == 0) {
                // This is an upper bound that counts samples still held in the resampler; got is
                // the real number of frames, and only those are queued.
                int outFrames = swr_get_out_samples(s.resampler, s.frame->nb_samples);
                if (outFrames > 0) {
                    s.audioScratch.resize(static_cast<std::size_t>(outFrames) * 2);
                    auto* out = reinterpret_cast<std::uint8_t*>(s.audioScratch.data());
                    int got = swr_convert(s.resampler, &out, outFrames,
                                          const_cast<const std::uint8_t**>(s.frame->extended_data), s.frame->nb_samples);
                    if (got > 0) m_mixer.queueStream(s.audioScratch.data(), static_cast<std::size_t>(got));
                }
                av_frame_unref(s.frame);
            }
        }
    }
}

} // namespace host
