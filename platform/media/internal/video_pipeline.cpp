#include "platform/media/internal/video_pipeline.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/dispatch/concurrent_queue.h"
#include "platform/dispatch/main_queue.h"
#include "platform/media/internal/network_video.h"

namespace platform::detail {
namespace {

// playbin's "flags": which streams it decodes.
constexpr guint kPlayAudio = 1u << 1;
constexpr guint kPlayText = 1u << 2;

MediaTime nanoseconds(GstClockTime time) {
  if (!GST_CLOCK_TIME_IS_VALID(time)) return MediaTime::invalid();
  return MediaTime::make(static_cast<std::int64_t>(time), GST_SECOND);
}

// What the decoding threads share with the pipeline: where frames go, and
// whether they still may.
struct SinkState {
  std::mutex mutex;
  bool active = true;
  std::shared_ptr<ui::FrameSource> frames;
  std::shared_ptr<FrameTap> tap;
  GstClockTime lastPosition = GST_CLOCK_TIME_NONE;
};

// A decoded frame kept mapped, with its sample, for as long as a bitmap
// shows its pixels: frames reach the screen without a copy.
struct MappedFrame {
  GstSample* sample = nullptr;
  GstVideoFrame frame{};
  bool mapped = false;

  ~MappedFrame() {
    if (mapped) gst_video_frame_unmap(&frame);
    if (sample) gst_sample_unref(sample);
  }
};

GstFlowReturn onNewSample(GstAppSink* appSink, gpointer data) {
  auto& state = **static_cast<std::shared_ptr<SinkState>*>(data);
  GstSample* sample = gst_app_sink_pull_sample(appSink);
  if (!sample) return GST_FLOW_OK;
  GstBuffer* buffer = gst_sample_get_buffer(sample);
  GstVideoInfo info;
  auto mapped = std::make_shared<MappedFrame>();
  mapped->sample = sample;
  if (!buffer || !gst_video_info_from_caps(&info, gst_sample_get_caps(sample))) return GST_FLOW_OK;
  mapped->mapped = gst_video_frame_map(&mapped->frame, &info, buffer, GST_MAP_READ);
  if (!mapped->mapped) return GST_FLOW_OK;
  const GstVideoFrame& frame = mapped->frame;
  const int height = GST_VIDEO_FRAME_HEIGHT(&frame);
  const auto stride = static_cast<std::size_t>(GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0));
  const std::span bytes(static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0)),
                        stride * static_cast<std::size_t>(height));
  auto bitmap =
      ui::Bitmap::sharingOpaquePixels(GST_VIDEO_FRAME_WIDTH(&frame), height, stride, bytes, mapped);
  const GstSegment* segment = gst_sample_get_segment(sample);
  const GstClockTime pts = GST_BUFFER_PTS(buffer);
  const GstClockTime streamTime = gst_segment_to_stream_time(segment, GST_FORMAT_TIME, pts);
  QueuePlayer::PresentedFrame presented{
      nanoseconds(streamTime),
      nanoseconds(gst_segment_to_running_time(segment, GST_FORMAT_TIME, pts)),
      nanoseconds(GST_BUFFER_DURATION(buffer))};
  {
    std::lock_guard lock(state.mutex);
    if (!state.active || !bitmap) return GST_FLOW_OK;
    state.frames->present(std::move(*bitmap));
    state.lastPosition = streamTime;
  }
  // Outside the sink's lock, so that an observer never holds up a stop; its
  // own lock means an observer once replaced is not called again.
  std::lock_guard tapLock(state.tap->mutex);
  if (state.tap->observer) state.tap->observer(presented);
  return GST_FLOW_OK;
}

// The demuxer starts each pass of a loop where the last frame of the
// previous one begins, so that frame would show for no time at all. Moves
// each pass that follows without a flush to where that frame ends. Runs on
// the streaming thread alone.
struct LoopJoin {
  GstSegment segment;
  GstClockTime lastEnd = GST_CLOCK_TIME_NONE;
};

GstPadProbeReturn joinPasses(GstPad* /*pad*/, GstPadProbeInfo* info, gpointer data) {
  auto& join = *static_cast<LoopJoin*>(data);
  if (auto* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
      (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER) && buffer) {
    const GstClockTime start =
        gst_segment_to_running_time(&join.segment, GST_FORMAT_TIME, GST_BUFFER_PTS(buffer));
    if (GST_CLOCK_TIME_IS_VALID(start) && GST_BUFFER_DURATION_IS_VALID(buffer))
      join.lastEnd = start + GST_BUFFER_DURATION(buffer);
    return GST_PAD_PROBE_OK;
  }
  GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
  if (!event) return GST_PAD_PROBE_OK;
  if (GST_EVENT_TYPE(event) == GST_EVENT_FLUSH_STOP) {
    join.lastEnd = GST_CLOCK_TIME_NONE;
  } else if (GST_EVENT_TYPE(event) == GST_EVENT_SEGMENT) {
    const GstSegment* incoming = nullptr;
    gst_event_parse_segment(event, &incoming);
    gst_segment_copy_into(incoming, &join.segment);
    if (join.segment.format != GST_FORMAT_TIME || !GST_CLOCK_TIME_IS_VALID(join.lastEnd))
      return GST_PAD_PROBE_OK;
    const GstClockTime begins =
        gst_segment_to_running_time(&join.segment, GST_FORMAT_TIME, join.segment.start);
    if (!GST_CLOCK_TIME_IS_VALID(begins) || begins >= join.lastEnd) return GST_PAD_PROBE_OK;
    join.segment.base += join.lastEnd - begins;
    GstEvent* moved = gst_event_new_segment(&join.segment);
    gst_event_set_seqnum(moved, gst_event_get_seqnum(event));
    gst_event_unref(event);
    GST_PAD_PROBE_INFO_DATA(info) = moved;
  }
  return GST_PAD_PROBE_OK;
}

void deleteLoopJoin(gpointer data) {
  delete static_cast<LoopJoin*>(data);
}

// Video frames the demuxer has handed on, counted on its streaming thread:
// a loop pass that brings none ends the item rather than starting another
// (a stream that ends at once would otherwise loop as fast as seeks go).
// Counted where the demuxer hands them on, not where they show: it posts
// a pass's end after that pass's last frame, while the queues after it may
// still hold frames of earlier passes (a short clip, or a paused player).
struct DemuxedFrames {
  std::atomic<std::uint64_t> count = 0;
};

// One of the demuxer's pads: whether it carries video, once its first
// buffer tells.
struct DemuxerPad {
  std::shared_ptr<DemuxedFrames> frames;
  std::optional<bool> video;
};

GstPadProbeReturn countDemuxedFrame(GstPad* pad, GstPadProbeInfo* /*info*/, gpointer data) {
  auto& demuxerPad = *static_cast<DemuxerPad*>(data);
  if (!demuxerPad.video) {
    GstCaps* caps = gst_pad_get_current_caps(pad);
    const GstStructure* structure =
        caps && gst_caps_get_size(caps) > 0 ? gst_caps_get_structure(caps, 0) : nullptr;
    demuxerPad.video = structure && g_str_has_prefix(gst_structure_get_name(structure), "video/");
    if (caps) gst_caps_unref(caps);
  }
  if (*demuxerPad.video) ++demuxerPad.frames->count;
  return GST_PAD_PROBE_OK;
}

void deleteDemuxerPad(gpointer data) {
  delete static_cast<DemuxerPad*>(data);
}

void deleteDemuxedFrames(gpointer data, GClosure* /*closure*/) {
  delete static_cast<std::shared_ptr<DemuxedFrames>*>(data);
}

void onDemuxerPad(GstElement* /*demuxer*/, GstPad* pad, gpointer data) {
  if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC) return;
  const auto& frames = *static_cast<std::shared_ptr<DemuxedFrames>*>(data);
  gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, countDemuxedFrame,
                    new DemuxerPad{frames, std::nullopt}, deleteDemuxerPad);
}

// Every demuxer the pipeline plugs counts the video frames it hands on.
void onElementSetUp(GstElement* /*playbin*/, GstElement* element, gpointer data) {
  joinPipelineStart();
  const char* klass = gst_element_get_metadata(element, GST_ELEMENT_METADATA_KLASS);
  if (!klass || !std::strstr(klass, "Demux")) return;
  const auto& frames = *static_cast<std::shared_ptr<DemuxedFrames>*>(data);
  g_signal_connect_data(element, "pad-added", G_CALLBACK(onDemuxerPad),
                        new std::shared_ptr<DemuxedFrames>(frames), deleteDemuxedFrames,
                        GConnectFlags(0));
}

void deleteSinkState(gpointer data) {
  delete static_cast<std::shared_ptr<SinkState>*>(data);
}

// Stopping a pipeline waits for its streaming threads, which may sit in a
// network read: never on the main thread. Stopped pipelines go side by side,
// so that their teardown keeps up with players made and dropped quickly.
ConcurrentQueue& teardownQueue() {
  static auto* queue = new ConcurrentQueue("video pipeline teardown", maximumLivePipelines);
  return *queue;
}

// Whether downstream pulls from `source` (file and app sources read at any
// offset): it then has no thread of its own that could be blocked downstream.
bool isPulled(GstElement* source) {
  GstPad* pad = gst_element_get_static_pad(source, "src");
  if (!pad) return false;
  GST_OBJECT_LOCK(pad);
  const bool pulled = GST_PAD_MODE(pad) == GST_PAD_MODE_PULL;
  GST_OBJECT_UNLOCK(pad);
  gst_object_unref(pad);
  return pulled;
}

// Takes a pipeline to NULL, a source that is pulled from first. A bin stops
// its children from the sinks up, so the source would stop last; but the
// type finder may at that moment be plugging the demuxer on its own thread,
// and activating the demuxer activates the source again (as at a start)
// after the type finder has let go of it, while the source itself is still
// paused: the app source then refuses its format (a GStreamer critical).
// Stopped first, the source is in READY, where it is activated from
// downstream at every start. (A source that pushes stops with the rest, so
// that its thread is never left blocked downstream; a type finder it pushes
// into does not reach back to it.) The pipeline's state lock keeps its own
// state changes (an asynchronous one going on to PLAYING) from raising the
// source again meanwhile.
void stopPipeline(GstElement* playbin) {
  GST_STATE_LOCK(playbin);
  GstElement* source = nullptr;
  g_object_get(playbin, "source", &source, nullptr);
  if (source) {
    if (isPulled(source)) gst_element_set_state(source, GST_STATE_READY);
    gst_object_unref(source);
  }
  gst_element_set_state(playbin, GST_STATE_NULL);
  GST_STATE_UNLOCK(playbin);
}

// The pipelines that exist, and the players waiting for one of them to go.
struct Census {
  std::mutex mutex;
  std::condition_variable tornDown;
  std::size_t live = 0;
  std::size_t peak = 0;
  // Stopped and not yet torn down.
  std::size_t stopping = 0;
  std::vector<std::function<void()>> waiting;
};

Census& census() {
  static auto* census = new Census();
  return *census;
}

// A pipeline has gone: the players waiting try again on the main queue.
void releasePipeline(bool wasStopping) {
  auto& counts = census();
  std::vector<std::function<void()>> woken;
  {
    std::lock_guard lock(counts.mutex);
    --counts.live;
    if (wasStopping) --counts.stopping;
    woken.swap(counts.waiting);
  }
  counts.tornDown.notify_all();
  if (woken.empty()) return;
  mainQueue()->async([woken = std::move(woken)] {
    for (const auto& retry : woken) retry();
  });
}

}  // namespace

void initializeGStreamer() {
  static std::once_flag once;
  std::call_once(once, [] { gst_init(nullptr, nullptr); });
}

namespace {
// Pipelines started so far: release and acquire order a start before its
// callbacks.
std::atomic<std::uint64_t> pipelineStarts = 0;
}  // namespace

void announcePipelineStart() {
  pipelineStarts.fetch_add(1, std::memory_order_release);
}

void joinPipelineStart() {
  pipelineStarts.load(std::memory_order_acquire);
}

void waitForStoppedPipelines() {
  auto& counts = census();
  std::unique_lock lock(counts.mutex);
  counts.tornDown.wait(lock, [&] { return counts.stopping == 0; });
}

std::size_t livePipelineCount() {
  std::lock_guard lock(census().mutex);
  return census().live;
}

std::size_t peakLivePipelineCount() {
  std::lock_guard lock(census().mutex);
  return census().peak;
}

void resetPeakLivePipelineCount() {
  std::lock_guard lock(census().mutex);
  census().peak = census().live;
}

struct VideoPipeline::Impl {
  GstElement* playbin = nullptr;
  GSource* busWatch = nullptr;
  // An http(s) video, streamed into the pipeline's source.
  std::shared_ptr<NetworkVideo> network;
  std::shared_ptr<SinkState> sink = std::make_shared<SinkState>();
  std::shared_ptr<DemuxedFrames> demuxed = std::make_shared<DemuxedFrames>();
  // The demuxed frames counted when the pass under way began.
  std::uint64_t passBegan = 0;
  Events events;
  Options options;
  bool failed = false;
  bool finished = false;
  // The first preroll came: state changes may be made.
  bool prerolled = false;
  // A flushing seek waits for its preroll.
  bool seeking = false;
  // The stream runs as a segment, which ends in a segment-done message
  // rather than an end of stream, so that it can be restarted seamlessly.
  bool inSegmentMode = false;
  bool buffering = false;
  bool readySent = false;
  GstState current = GST_STATE_NULL;

  GstState target() const {
    return options.playing && !buffering ? GST_STATE_PLAYING : GST_STATE_PAUSED;
  }

  void stopFrames() {
    std::lock_guard lock(sink->mutex);
    sink->active = false;
  }

  void fail() {
    failed = true;
    stopFrames();
    const auto reason = network ? network->failureReason() : std::nullopt;
    auto failedEvent = events.failed;
    if (failedEvent) failedEvent(reason.value_or(kUnreadable));
  }

  void applyState() {
    if (failed || finished || !prerolled || seeking) return;
    if (gst_element_set_state(playbin, target()) == GST_STATE_CHANGE_FAILURE) fail();
  }

  // The whole stream as one segment, which ends in a segment-done message.
  bool seekSegment(GstSeekFlags flags, GstClockTime from) {
    return gst_element_seek(playbin, 1.0, GST_FORMAT_TIME,
                            static_cast<GstSeekFlags>(flags | GST_SEEK_FLAG_SEGMENT),
                            GST_SEEK_TYPE_SET, static_cast<gint64>(from), GST_SEEK_TYPE_NONE, -1);
  }

  void enterSegmentMode(GstClockTime from) {
    inSegmentMode = true;
    seeking = true;
    passBegan = demuxed->count;
    if (!seekSegment(GST_SEEK_FLAG_FLUSH, from)) {
      // Not seekable (a live stream): it plays once.
      seeking = false;
      inSegmentMode = false;
    }
  }

  // The events may end this pipeline: each one is the last thing done.
  void onMessage(GstMessage* message) {
    switch (GST_MESSAGE_TYPE(message)) {
      case GST_MESSAGE_ERROR:
        if (!failed) fail();
        return;
      case GST_MESSAGE_EOS:
        if (failed || finished) return;
        finished = true;
        if (events.ended) events.ended();
        return;
      case GST_MESSAGE_SEGMENT_DONE:
        if (failed || finished) return;
        if (options.looping) {
          // A pass that brought no frame (its bytes gone, or not the same
          // video) ends the item: another would bring none either. (A
          // stream no demuxer hands on counts nothing, and is not judged.)
          if (demuxed->count > 0 && demuxed->count == passBegan) {
            fail();
            return;
          }
          passBegan = demuxed->count;
          // Non-flushing: the next pass follows the last frame in the
          // same stream, with no gap in its running time. A refused seek
          // leaves the stream stopped: it ended.
          if (seekSegment(GST_SEEK_FLAG_NONE, 0)) {
            if (events.looped) events.looped();
            return;
          }
        }
        finished = true;
        if (events.ended) events.ended();
        return;
      case GST_MESSAGE_ASYNC_DONE: {
        if (failed) return;
        prerolled = true;
        seeking = false;
        if (options.looping && !inSegmentMode && !finished) {
          enterSegmentMode(0);
          if (seeking) return;
        }
        applyState();
        if (!readySent && !failed) {
          readySent = true;
          if (events.ready) events.ready();
        }
        return;
      }
      case GST_MESSAGE_BUFFERING: {
        gint percent = 100;
        gst_message_parse_buffering(message, &percent);
        const bool wasBuffering = buffering;
        buffering = options.waitsToMinimizeStalling && percent < 100;
        if (buffering != wasBuffering) applyState();
        return;
      }
      case GST_MESSAGE_STATE_CHANGED:
        if (GST_MESSAGE_SRC(message) == GST_OBJECT(playbin)) {
          GstState oldState, newState, pending;
          gst_message_parse_state_changed(message, &oldState, &newState, &pending);
          current = newState;
        }
        return;
      default:
        return;
    }
  }

  static gboolean onBusMessage(GstBus* /*bus*/, GstMessage* message, gpointer data) {
    static_cast<Impl*>(data)->onMessage(message);
    return G_SOURCE_CONTINUE;
  }
};

std::unique_ptr<VideoPipeline> VideoPipeline::make(const std::string& url, const Options& options,
                                                   std::shared_ptr<ui::FrameSource> frames,
                                                   std::shared_ptr<FrameTap> tap, Events events,
                                                   std::function<void()> retry) {
  auto& counts = census();
  {
    std::lock_guard lock(counts.mutex);
    if (counts.live >= maximumLivePipelines) {
      counts.waiting.push_back(std::move(retry));
      return nullptr;
    }
    ++counts.live;
    counts.peak = std::max(counts.peak, counts.live);
  }
  return std::unique_ptr<VideoPipeline>(
      new VideoPipeline(url, options, std::move(frames), std::move(tap), std::move(events)));
}

VideoPipeline::VideoPipeline(const std::string& url, const Options& options,
                             std::shared_ptr<ui::FrameSource> frames, std::shared_ptr<FrameTap> tap,
                             Events events)
    : impl_(std::make_unique<Impl>()) {
  initializeGStreamer();
  impl_->events = std::move(events);
  impl_->options = options;
  impl_->sink->frames = std::move(frames);
  impl_->sink->tap = std::move(tap);

  GstElement* playbin = gst_element_factory_make("playbin", nullptr);
  GstElement* appSink = gst_element_factory_make("appsink", nullptr);
  if (!playbin || !appSink) {
    if (playbin) gst_object_unref(playbin);
    if (appSink) gst_object_unref(appSink);
    impl_->failed = true;
    impl_->stopFrames();
    return;
  }
  impl_->playbin = GST_ELEMENT(gst_object_ref_sink(playbin));

  // Video is opaque: frames without alpha are painted as they come.
  GstCaps* caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRx", nullptr);
  g_object_set(appSink, "caps", caps, "sync", TRUE, "enable-last-sample", FALSE, nullptr);
  gst_caps_unref(caps);
  GstAppSinkCallbacks callbacks{};
  callbacks.new_sample = onNewSample;
  gst_app_sink_set_callbacks(GST_APP_SINK(appSink), &callbacks,
                             new std::shared_ptr<SinkState>(impl_->sink), deleteSinkState);
  GstPad* sinkPad = gst_element_get_static_pad(appSink, "sink");
  auto* join = new LoopJoin();
  gst_segment_init(&join->segment, GST_FORMAT_TIME);
  gst_pad_add_probe(
      sinkPad,
      static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM |
                                   GST_PAD_PROBE_TYPE_EVENT_FLUSH),
      joinPasses, join, deleteLoopJoin);
  gst_object_unref(sinkPad);
  g_signal_connect_data(playbin, "element-setup", G_CALLBACK(onElementSetUp),
                        new std::shared_ptr<DemuxedFrames>(impl_->demuxed), deleteDemuxedFrames,
                        GConnectFlags(0));

  // A player muted when its video loads never decodes the sound; subtitles
  // are never drawn.
  guint flags = 0;
  g_object_get(playbin, "flags", &flags, nullptr);
  flags &= ~kPlayText;
  if (options.muted) flags &= ~kPlayAudio;
  const bool network = isNetworkURL(url);
  g_object_set(playbin, "uri", network ? "appsrc://" : url.c_str(), "video-sink", appSink, "mute",
               options.muted, "flags", flags, nullptr);

  GstBus* bus = gst_element_get_bus(playbin);
  impl_->busWatch = gst_bus_create_watch(bus);
  g_source_set_callback(impl_->busWatch, G_SOURCE_FUNC(Impl::onBusMessage), impl_.get(), nullptr);
  g_source_attach(impl_->busWatch, g_main_context_default());
  gst_object_unref(bus);

  if (network) {
    // Loads once the stream's first bytes have come.
    impl_->network = NetworkVideo::start(url, playbin, options.stallLimit, [impl = impl_.get()] {
      if (impl->failed) return;
      announcePipelineStart();
      if (gst_element_set_state(impl->playbin, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE)
        impl->fail();
    });
    return;
  }
  // Loads in the background; the first preroll then sets the state asked for.
  announcePipelineStart();
  if (gst_element_set_state(playbin, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) {
    impl_->failed = true;
    impl_->stopFrames();
  }
}

VideoPipeline::~VideoPipeline() {
  impl_->stopFrames();
  if (impl_->busWatch) {
    g_source_destroy(impl_->busWatch);
    g_source_unref(impl_->busWatch);
  }
  GstElement* playbin = impl_->playbin;
  if (!playbin) {
    releasePipeline(false);
    return;
  }
  {
    std::lock_guard lock(census().mutex);
    ++census().stopping;
  }
  // A read still running holds its worker: the pipeline counts until it ends.
  auto network = std::move(impl_->network);
  if (network) network->cancel();
  teardownQueue().async([playbin, network]() mutable {
    stopPipeline(playbin);
    gst_object_unref(playbin);
    if (network) network->waitUntilFinished();
    network.reset();
    // What the pipeline and its stream held goes back to the system, not
    // only to the allocator's free lists, before the pipeline stops
    // counting.
    malloc_trim(0);
    releasePipeline(true);
  });
}

void VideoPipeline::setPlaying(bool playing) {
  if (impl_->options.playing == playing) return;
  impl_->options.playing = playing;
  impl_->applyState();
}

void VideoPipeline::setMuted(bool muted) {
  impl_->options.muted = muted;
  if (impl_->playbin) g_object_set(impl_->playbin, "mute", muted, nullptr);
}

void VideoPipeline::setWaitsToMinimizeStalling(bool waits) {
  impl_->options.waitsToMinimizeStalling = waits;
  if (!waits && impl_->buffering) {
    impl_->buffering = false;
    impl_->applyState();
  }
}

void VideoPipeline::setLooping(bool looping) {
  impl_->options.looping = looping;
  if (looping && impl_->prerolled && !impl_->inSegmentMode && !impl_->finished && !impl_->failed &&
      !impl_->seeking) {
    gint64 position = 0;
    if (!gst_element_query_position(impl_->playbin, GST_FORMAT_TIME, &position)) position = 0;
    impl_->enterSegmentMode(static_cast<GstClockTime>(position));
  }
}

MediaTime VideoPipeline::position() const {
  if (impl_->failed || !impl_->playbin) return MediaTime::zero();
  gint64 position = 0;
  if (impl_->prerolled && gst_element_query_position(impl_->playbin, GST_FORMAT_TIME, &position) &&
      position >= 0)
    return nanoseconds(static_cast<GstClockTime>(position));
  std::lock_guard lock(impl_->sink->mutex);
  const auto last = nanoseconds(impl_->sink->lastPosition);
  return last.isValid() ? last : MediaTime::zero();
}

bool VideoPipeline::hasFailed() const {
  return impl_->failed;
}

bool VideoPipeline::isSettled() const {
  return !impl_->failed && impl_->prerolled && !impl_->seeking && impl_->current == impl_->target();
}

}  // namespace platform::detail
