/*
 * Encodes BGRA pictures and 16-bit sound into an MP4 file with an H.264 and an AAC track, using
 * the FFmpeg libraries. Constructing the encoder creates the file, opens the encoders asked for
 * and writes the header. Each append converts its input to the encoder's format and hands it to
 * encode(), through which the packets of both tracks reach the one muxer. Finishing drains what
 * the converters and encoders hold, then writes the index and closes the file. Nothing here takes
 * a lock and the tracks share one packet, so calls on an encoder must come one at a time. Failures
 * are thrown as MediaError.
 */
#include "platform/media/mp4_recorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <iterator>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/media/internal/mp4_encoding.h"
#include "platform/media/media_error.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/display.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace platform {
namespace {

// The unit of the times given to the append functions.
constexpr AVRational microseconds{1, 1000000};
// Fine enough for common frame rates: a picture at 33333 microseconds lands on tick 3000, exactly
// 1/30 s.
constexpr AVRational videoTimeBase{1, 90000};
constexpr int ioBufferSize = 1 << 16;

// One deleter for every library object held here. The functions that take a pointer's address
// clear only the local copy, which is enough because unique_ptr drops its own.
struct Free {
  void operator()(AVCodecContext* p) const { avcodec_free_context(&p); }
  void operator()(AVFrame* p) const { av_frame_free(&p); }
  void operator()(AVPacket* p) const { av_packet_free(&p); }
  void operator()(SwsContext* p) const { sws_freeContext(p); }
  void operator()(SwrContext* p) const { swr_free(&p); }
  void operator()(AVAudioFifo* p) const { av_audio_fifo_free(p); }
  void operator()(AVFormatContext* p) const { avformat_free_context(p); }
  void operator()(AVIOContext* p) const {
    // Freeing the context leaves its buffer alone, and the library may have replaced the buffer it
    // was given, so the current one is freed through the context first.
    av_freep(&p->buffer);
    avio_context_free(&p);
  }
};
template <class T>
using Owned = std::unique_ptr<T, Free>;

// The step that failed becomes the failure reason and the library's code the underlying error, so
// the description stays the same for every failure raised here.
[[noreturn]] void fail(MediaError::AssetWriterCode code, const std::string& what, int ffmpegError) {
  throw MediaError(MediaError::assetWriterDomain, code, "The recording could not be written",
                   {what, MediaError::codec(ffmpegError), std::nullopt, std::nullopt});
}

// FFmpeg reports failure as a negative number; zero and positive results, such as a count of
// samples, pass.
void check(int result, MediaError::AssetWriterCode code, const char* what) {
  if (result < 0) fail(code, what, result);
}

// Passes the pointer through, so that an allocation can be checked inside the expression that
// takes ownership of it.
template <class T>
T* allocated(T* object, const char* what) {
  if (!object) fail(MediaError::cannotSetUpEncoder, what, AVERROR(ENOMEM));
  return object;
}

// The output file, opened with O_EXCL so that nothing in its place is ever
// replaced, behind the muxer's I/O callbacks.
class OutputFile {
 public:
  explicit OutputFile(const std::filesystem::path& path) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd_ < 0) {
      // Saved at once, since building the strings below may change errno.
      const int number = errno;
      const bool exists = number == EEXIST;
      throw MediaError(MediaError::assetWriterDomain,
                       exists ? MediaError::fileAlreadyExists : MediaError::cannotCreateFile,
                       exists ? "A file already exists at the output location"
                              : "The output file could not be created",
                       {path.string(), MediaError::posix(number), std::nullopt, std::nullopt});
    }
    auto* buffer = static_cast<unsigned char*>(av_malloc(ioBufferSize));
    // The callbacks get this object's address back, so it must not move while the context lives.
    // The 1 opens the context for writing.
    io_.reset(allocated(avio_alloc_context(buffer, ioBufferSize, 1, this, nullptr, &write, &seek),
                        "output buffer"));
  }
  ~OutputFile() { close(); }

  AVIOContext* io() const { return io_.get(); }

  // Flushes what the muxer buffered and closes the file.
  void finish() {
    // The flush returns nothing; a failed write, now or earlier, shows in the context's error
    // field.
    avio_flush(io_.get());
    check(io_->error, MediaError::writingFailed, "writing the file");
    // Closing is checked too, because some file systems report a failed write only then.
    if (close() != 0) fail(MediaError::writingFailed, "closing the file", AVERROR(errno));
  }

 private:
  int close() {
    // Forgetting the descriptor first makes a second close do nothing: after finish() the
    // destructor finds -1 and cannot close a number that has since been given to another file.
    const int fd = std::exchange(fd_, -1);
    return fd >= 0 ? ::close(fd) : 0;
  }
  static int write(void* opaque, std::uint8_t* bytes, int size) {
    const int fd = static_cast<OutputFile*>(opaque)->fd_;
    // The system may take fewer bytes than offered, so the loop goes on from where it stopped. An
    // interrupted call is repeated; any other error goes back to the muxer as a negative code.
    for (int done = 0; done < size;) {
      const ssize_t written = ::write(fd, bytes + done, size - done);
      if (written < 0) {
        if (errno == EINTR) continue;
        return AVERROR(errno);
      }
      done += static_cast<int>(written);
    }
    return size;
  }
  static std::int64_t seek(void* opaque, std::int64_t offset, int whence) {
    const int fd = static_cast<OutputFile*>(opaque)->fd_;
    // With this flag the muxer asks for the file's size and the position must stay where it is.
    if (whence & AVSEEK_SIZE) {
      struct stat status {};
      return ::fstat(fd, &status) == 0 ? status.st_size : AVERROR(errno);
    }
    // AVSEEK_FORCE is FFmpeg's own flag and means nothing to lseek, so it is taken out.
    const off_t at = ::lseek(fd, offset, whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : at;
  }

  int fd_ = -1;
  Owned<AVIOContext> io_;
};

// Where a frame of another aspect lands in the output: as large as fits,
// centred, on even coordinates (the chroma planes have half the size).
struct Placement {
  int x = 0, y = 0, width = 0, height = 0;
  bool fills(int outWidth, int outHeight) const { return width == outWidth && height == outHeight; }
};

// Fits the picture by the smaller of the two scales. 1920x1080 into 640x480 scales by 1/3 to
// 640x360 and is placed at x 0, y 60.
Placement placement(int width, int height, int outWidth, int outHeight) {
  // Rounds to the nearest even number, odd ones upwards: 5 becomes 6. A gap of 2 thus gives an
  // offset of 2, which puts the picture at the far edge but still inside.
  const auto even = [](double value) { return 2 * static_cast<int>(value / 2 + 0.5); };
  // Compared as 64-bit products, so equal aspects are recognised exactly and get the whole output
  // with no border from rounding.
  if (std::int64_t(width) * outHeight == std::int64_t(height) * outWidth) {
    return {0, 0, outWidth, outHeight};
  }
  const double scale = std::min(double(outWidth) / width, double(outHeight) / height);
  // At least 2, so that even a very thin picture keeps one chroma sample in each direction.
  const int w = std::max(2, std::min(outWidth, even(width * scale)));
  const int h = std::max(2, std::min(outHeight, even(height * scale)));
  return {even((outWidth - w) / 2.0), even((outHeight - h) / 2.0), w, h};
}

}  // namespace

struct CodecEncoder final : Mp4Recorder::Encoder {
  using Configuration = Mp4Recorder::Configuration;
  using Video = Mp4Recorder::Video;

  // Declared before the muxer and therefore destroyed after it: the muxer's pb points into this
  // object.
  OutputFile file;
  Owned<AVFormatContext> format;
  Owned<AVPacket> packet{av_packet_alloc()};

  struct VideoTrack {
    Owned<AVCodecContext> encoder;
    // Belongs to the muxer, which frees it.
    AVStream* stream = nullptr;
    Owned<AVFrame> frame;
    Owned<SwsContext> scaler;
    // The picture size the scaler was made for; another size makes appendVideo build a new one.
    int sourceWidth = 0, sourceHeight = 0;
    Placement place;
  };
  struct AudioTrack {
    Owned<AVCodecContext> encoder;
    AVStream* stream = nullptr;
    Owned<AVFrame> frame;
    Owned<SwrContext> resampler;
    int sourceRate = 0, sourceChannels = 0;
    Owned<AVAudioFifo> fifo;
    std::int64_t fifoStart = 0;  // in output samples, of the fifo's first sample
    bool started = false;
  };
  std::optional<VideoTrack> video;
  std::optional<AudioTrack> audio;
  bool headerWritten = false;

  explicit CodecEncoder(const Configuration& configuration) : file(configuration.path) {
    AVFormatContext* context = nullptr;
    check(avformat_alloc_output_context2(&context, nullptr, "mp4", nullptr),
          MediaError::cannotSetUpEncoder, "MP4 muxer");
    format.reset(context);
    format->pb = file.io();
    // Tells the library that the I/O context is the caller's, so it does not close it.
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    allocated(packet.get(), "packet");
    // Tracks must be added before the header is written, since the header fixes the set of
    // streams.
    if (configuration.video) openVideo(*configuration.video);
    if (configuration.audio) openAudio(*configuration.audio);
    check(avformat_write_header(format.get(), nullptr), MediaError::writingFailed, "file header");
    headerWritten = true;
  }

  Owned<AVCodecContext> encoderContext(const AVCodec* codec, const char* what) {
    if (!codec) fail(MediaError::cannotSetUpEncoder, what, AVERROR_ENCODER_NOT_FOUND);
    Owned<AVCodecContext> context(allocated(avcodec_alloc_context3(codec), what));
    // MP4 keeps the codec's parameter sets once per track instead of in the stream. The flag must
    // be set before the encoder is opened, which then puts them where addStream copies them from.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) {
      context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    return context;
  }

  // Call it with an opened encoder, because opening fills in the parameters copied here.
  AVStream* addStream(AVCodecContext* encoder, const char* what) {
    AVStream* stream = allocated(avformat_new_stream(format.get(), nullptr), what);
    check(avcodec_parameters_from_context(stream->codecpar, encoder),
          MediaError::cannotSetUpEncoder, what);
    // Only a wish: the muxer may choose another time base when it writes the header, which is why
    // encode() rescales every packet.
    stream->time_base = encoder->time_base;
    return stream;
  }

  void openVideo(const Video& settings) {
    const VideoOutputSettings& out = settings.settings;
    // Chosen by name because the profile, preset and tune options below belong to this encoder.
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    VideoTrack track;
    track.encoder = encoderContext(codec, "H.264 encoder");
    AVCodecContext* encoder = track.encoder.get();
    encoder->width = out.width;
    encoder->height = out.height;
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    encoder->time_base = videoTimeBase;
    // A fraction with small terms, 30 becoming 30/1. It does not pace the pictures, which carry
    // their own times, but encode() derives a missing packet duration from it.
    encoder->framerate = av_d2q(out.compression.expectedSourceFrameRate, 1000);
    encoder->bit_rate = out.compression.averageBitRate;
    // These tags must agree with what the scaler produces by default, limited-range BT.601;
    // otherwise players show shifted colours.
    encoder->color_range = AVCOL_RANGE_MPEG;
    encoder->colorspace = AVCOL_SPC_SMPTE170M;
    // One thread and no look-ahead: a frame is encoded as it comes, at a
    // small, steady cost, as a live recording needs.
    encoder->thread_count = 1;
    av_opt_set(encoder->priv_data, "profile", "baseline", 0);
    av_opt_set(encoder->priv_data, "preset", "veryfast", 0);
    av_opt_set(encoder->priv_data, "tune", "zerolatency", 0);
    check(avcodec_open2(encoder, codec, nullptr), MediaError::cannotSetUpEncoder, "H.264 encoder");
    track.stream = addStream(encoder, "video track");
    // The memory belongs to the stream. It has to be filled before the header is written, as the
    // muxer stores the matrix there.
    auto* matrix = reinterpret_cast<std::int32_t*>(
        av_stream_new_side_data(track.stream, AV_PKT_DATA_DISPLAYMATRIX, 9 * sizeof(std::int32_t)));
    allocated(matrix, "display matrix");
    const AffineTransform& t = settings.transform;
    // The matrix holds 16.16 fixed-point numbers, except its last column, which is 2.30, so 1 <<
    // 30 stands for 1. A quarter turn with b = 1 and c = -1 gives 65536 and -65536.
    const auto fixed16 = [](double value) { return std::int32_t(std::lround(value * 65536)); };
    const std::int32_t values[9] = {fixed16(t.a),  fixed16(t.b),  0,
                                    fixed16(t.c),  fixed16(t.d),  0,
                                    fixed16(t.tx), fixed16(t.ty), 1 << 30};
    std::copy(std::begin(values), std::end(values), matrix);
    track.frame.reset(allocated(av_frame_alloc(), "video frame"));
    track.frame->format = encoder->pix_fmt;
    track.frame->width = encoder->width;
    track.frame->height = encoder->height;
    check(av_frame_get_buffer(track.frame.get(), 0), MediaError::cannotSetUpEncoder, "video frame");
    // Set last, so the track becomes visible to the other methods only when it is complete.
    video = std::move(track);
  }

  void openAudio(const AudioOutputSettings& out) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    AudioTrack track;
    track.encoder = encoderContext(codec, "AAC encoder");
    AVCodecContext* encoder = track.encoder.get();
    encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
    encoder->sample_rate = out.sampleRate;
    av_channel_layout_default(&encoder->ch_layout, out.numberOfChannels);
    // One tick per sample, so audio timestamps are plain sample counts.
    encoder->time_base = AVRational{1, out.sampleRate};
    check(avcodec_open2(encoder, codec, nullptr), MediaError::cannotSetUpEncoder, "AAC encoder");
    track.stream = addStream(encoder, "audio track");
    // The encoder's frame size is known only once it is open. The fifo starts with room for one
    // frame and grows when more is written.
    track.fifo.reset(allocated(
        av_audio_fifo_alloc(encoder->sample_fmt, out.numberOfChannels, encoder->frame_size),
        "audio buffer"));
    track.frame.reset(allocated(av_frame_alloc(), "audio frame"));
    audio = std::move(track);
  }

  // Sends a frame (null to drain) and writes every packet that comes out.
  void encode(AVCodecContext* encoder, AVStream* stream, const AVFrame* frame) {
    // The encoder always has room for this frame, because the loop below empties it after each
    // one.
    check(avcodec_send_frame(encoder, frame), MediaError::encodingFailed, "encoding");
    for (;;) {
      // The same packet serves every round: receiving clears it first, and the muxer takes over
      // its contents when it is written.
      const int received = avcodec_receive_packet(encoder, packet.get());
      // The first code means the encoder wants more input, the second that it has been drained.
      if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return;
      check(received, MediaError::encodingFailed, "encoding");
      // The last sample of a track lasts as long as its packet says: a
      // video packet without a duration gets a frame's at the expected rate.
      if (packet->duration == 0 && encoder->framerate.num > 0) {
        // At 30 frames per second this is 90000 / 30 = 3000 ticks.
        packet->duration = av_rescale_q(1, av_inv_q(encoder->framerate), encoder->time_base);
      }
      av_packet_rescale_ts(packet.get(), encoder->time_base, stream->time_base);
      packet->stream_index = stream->index;
      // The muxer holds packets back as needed to put both tracks into the file in time order.
      check(av_interleaved_write_frame(format.get(), packet.get()), MediaError::writingFailed,
            "writing the file");
    }
  }

  void appendVideo(const PixelBuffer& image, std::int64_t at) override {
    if (!video) return;
    VideoTrack& track = *video;
    AVCodecContext* encoder = track.encoder.get();
    const int width = image.width(), height = image.height();
    // Scaler and placement are kept between pictures and rebuilt only when the source size
    // changes.
    if (!track.scaler || width != track.sourceWidth || height != track.sourceHeight) {
      track.place = placement(width, height, encoder->width, encoder->height);
      track.scaler.reset(allocated(
          sws_getContext(width, height, AV_PIX_FMT_BGRA, track.place.width, track.place.height,
                         AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr),
          "scaler"));
      track.sourceWidth = width;
      track.sourceHeight = height;
    }
    AVFrame* frame = track.frame.get();
    // The encoder may still refer to the previous picture's buffers; in that case the frame gets
    // buffers of its own before it is overwritten.
    check(av_frame_make_writable(frame), MediaError::encodingFailed, "video frame");
    const Placement& place = track.place;
    std::uint8_t* planes[3];
    for (int plane = 0; plane < 3; ++plane) {
      const int shift = plane == 0 ? 0 : 1;
      // The whole plane is painted and the picture then drawn over it, so nothing of an earlier
      // picture with another placement remains in the border.
      if (!place.fills(encoder->width, encoder->height)) {
        // Black around the picture: limited-range luma 16, neutral chroma.
        for (int row = 0; row < encoder->height >> shift; ++row) {
          std::fill_n(frame->data[plane] + row * frame->linesize[plane], encoder->width >> shift,
                      plane == 0 ? 16 : 128);
        }
      }
      // Moves to the picture's corner. With y = 60 luma starts at row 60 and chroma at row 30;
      // even coordinates make the halving exact.
      planes[plane] =
          frame->data[plane] + (place.y >> shift) * frame->linesize[plane] + (place.x >> shift);
    }
    const std::uint8_t* source[1] = {image.baseAddress()};
    const int sourceStride[1] = {static_cast<int>(image.bytesPerRow())};
    // The strides are the whole frame's although the planes start at the corner, so each row lands
    // below the last and the border stays untouched.
    sws_scale(track.scaler.get(), source, sourceStride, 0, height, planes, frame->linesize);
    // 500000 microseconds become tick 45000. Times must rise from picture to picture, as the muxer
    // refuses a packet whose decode time does not.
    frame->pts = av_rescale_q(at, microseconds, encoder->time_base);
    encode(encoder, track.stream, frame);
  }

  void appendAudio(const AudioFormat& format, std::span<const std::int16_t> samples,
                   std::int64_t at) override {
    // Samples per channel: 960 values in two channels are 480. The channel count must not be zero.
    const int inCount = static_cast<int>(samples.size() / format.channelCount);
    if (!audio || inCount == 0) return;
    AudioTrack& track = *audio;
    AVCodecContext* encoder = track.encoder.get();
    if (!track.resampler || format.sampleRate != track.sourceRate ||
        format.channelCount != track.sourceChannels) {
      AVChannelLayout layout;
      av_channel_layout_default(&layout, format.channelCount);
      SwrContext* resampler = nullptr;
      check(swr_alloc_set_opts2(&resampler, &encoder->ch_layout, encoder->sample_fmt,
                                encoder->sample_rate, &layout, AV_SAMPLE_FMT_S16, format.sampleRate,
                                0, nullptr),
            MediaError::cannotSetUpEncoder, "resampler");
      // Owned before it is initialised, so a failure in the next step frees it.
      track.resampler.reset(resampler);
      check(swr_init(resampler), MediaError::cannotSetUpEncoder, "resampler");
      track.sourceRate = format.sampleRate;
      track.sourceChannels = format.channelCount;
    }
    // Output samples are counted from the first buffer's time; a buffer
    // that starts later than the count has reached is preceded by silence,
    // so that sound stays with the pictures after a gap.
    const std::int64_t start = av_rescale_q(at, microseconds, encoder->time_base);
    // The track begins at its first buffer's time; no silence is put before it.
    if (!track.started) {
      track.fifoStart = start;
      track.started = true;
    }
    // The time just after the last sample in the fifo. Encoding leaves it unchanged, since
    // fifoStart advances by as many samples as are taken out.
    const std::int64_t reached = track.fifoStart + av_audio_fifo_size(track.fifo.get());
    // Gaps of up to one frame pass as jitter; they add up in this difference until it exceeds a
    // frame. With 1024 samples per frame and 44100 reached, a start at 45000 is appended directly,
    // while one at 46000 gets 1900 samples of silence first. A buffer that starts early simply
    // follows on.
    if (start - reached > encoder->frame_size) {
      std::vector<float> silence(start - reached, 0.0f);
      void* planes[1] = {silence.data()};
      check(av_audio_fifo_write(track.fifo.get(), planes, static_cast<int>(silence.size())),
            MediaError::encodingFailed, "audio buffer");
    }
    // An upper bound that includes what the resampler holds from before, so only the number really
    // made goes into the fifo.
    const int outCount = swr_get_out_samples(track.resampler.get(), inCount);
    std::vector<float> converted(std::max(outCount, 0));
    std::uint8_t* out[1] = {reinterpret_cast<std::uint8_t*>(converted.data())};
    const std::uint8_t* in[1] = {reinterpret_cast<const std::uint8_t*>(samples.data())};
    const int made = swr_convert(track.resampler.get(), out, outCount, in, inCount);
    check(made, MediaError::encodingFailed, "resampling");
    void* planes[1] = {converted.data()};
    check(av_audio_fifo_write(track.fifo.get(), planes, made), MediaError::encodingFailed,
          "audio buffer");
    // Whatever does not fill a frame waits in the fifo for the next buffer.
    encodeAudioFrames(false);
  }

  // Encodes every whole frame of the fifo, and at the end what is left.
  void encodeAudioFrames(bool last) {
    AudioTrack& track = *audio;
    AVCodecContext* encoder = track.encoder.get();
    AVFrame* frame = track.frame.get();
    for (;;) {
      const int available = av_audio_fifo_size(track.fifo.get());
      const int count = std::min(available, encoder->frame_size);
      // With 2500 samples and frames of 1024, two frames go out and 452 samples stay. Only the
      // last frame of a track may be short, so these are encoded only at the end.
      if (count == 0 || (count < encoder->frame_size && !last)) return;
      // Drops the old buffers, which the encoder may still be using, and resets the fields, so
      // format, rate and layout are set again for each frame.
      av_frame_unref(frame);
      frame->nb_samples = count;
      frame->format = encoder->sample_fmt;
      frame->sample_rate = encoder->sample_rate;
      check(av_channel_layout_copy(&frame->ch_layout, &encoder->ch_layout),
            MediaError::encodingFailed, "audio frame");
      check(av_frame_get_buffer(frame, 0), MediaError::encodingFailed, "audio frame");
      check(av_audio_fifo_read(track.fifo.get(), reinterpret_cast<void**>(frame->data), count),
            MediaError::encodingFailed, "audio buffer");
      // Taken before the count moves on: a frame's time is that of its first sample.
      frame->pts = track.fifoStart;
      track.fifoStart += count;
      encode(encoder, track.stream, frame);
    }
  }

  void finish() override {
    // A drained encoder accepts no more frames, so nothing may be appended after this and
    // finishing happens once.
    if (video) encode(video->encoder.get(), video->stream, nullptr);
    if (audio) {
      if (audio->resampler) {
        // What the resampler still holds.
        std::vector<float> rest(heldByResampler());
        std::uint8_t* out[1] = {reinterpret_cast<std::uint8_t*>(rest.data())};
        // No input tells the resampler to give out its remaining samples; they must reach the fifo
        // before its last, short frame is encoded.
        const int made =
            swr_convert(audio->resampler.get(), out, static_cast<int>(rest.size()), nullptr, 0);
        check(made, MediaError::encodingFailed, "resampling");
        void* planes[1] = {rest.data()};
        check(av_audio_fifo_write(audio->fifo.get(), planes, made), MediaError::encodingFailed,
              "audio buffer");
      }
      encodeAudioFrames(true);
      encode(audio->encoder.get(), audio->stream, nullptr);
    }
    // Comes after both tracks are drained, because the index describes every packet written, and
    // before the file is closed, because it is written through the same I/O context.
    check(av_write_trailer(format.get()), MediaError::writingFailed, "file index");
    file.finish();
  }

  int heldByResampler() const {
    // The delay is counted in output samples; the extra one leaves room for a fraction lost in
    // rounding.
    return static_cast<int>(swr_get_delay(audio->resampler.get(), audio->encoder->sample_rate)) + 1;
  }
};

}  // namespace platform

// The entry point Mp4Recorder looks up (MakeMp4Encoder).
extern "C" __attribute__((visibility("default"))) platform::Mp4Recorder::Encoder*
platform_media_make_mp4_encoder(const platform::Mp4Recorder::Configuration& configuration) {
  using platform::MediaError;
  // The codec libraries report every recording's statistics on standard
  // error; the kit prints nothing of its own, so only their errors show.
  static std::once_flag quiet;
  // The level applies to the whole process, so setting it once is enough.
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_ERROR); });
  try {
    // The caller owns the encoder. Failure arrives as an exception, not as a null pointer.
    return new platform::CodecEncoder(configuration);
  } catch (const MediaError& error) {
    // A file this recorder created and could not start is not left behind.
    if (error.code() != MediaError::fileAlreadyExists &&
        error.code() != MediaError::cannotCreateFile) {
      // Taking an error code keeps a failed removal from throwing in place of the error that is
      // passed on below.
      std::error_code ignored;
      std::filesystem::remove(configuration.path, ignored);
    }
    throw;
  }
}
