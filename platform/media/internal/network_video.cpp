#include "platform/media/internal/network_video.h"

#include <gst/app/gstappsrc.h>
#include <gst/base/gsttypefindhelper.h>

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/dispatch/concurrent_queue.h"
#include "platform/dispatch/main_queue.h"
#include "platform/http/shared_url_session.h"
#include "platform/http/url.h"
#include "platform/http/url_error.h"
#include "platform/media/internal/stream_answer.h"
#include "platform/media/internal/stream_reasons.h"
#include "platform/media/internal/video_pipeline.h"

namespace platform::detail {
namespace {

// A read waits for the network: never on the main thread. Each video has
// its transfers and its head's read, and there are never more videos than
// pipelines, so none waits for a worker.
ConcurrentQueue& readQueue() {
  static auto* queue = new ConcurrentQueue("network video", 2 * maximumLivePipelines);
  return *queue;
}

// What the type is told from: enough for the usual containers' headers.
constexpr std::size_t kHeadBytes = 4096;

// What the app source reads through: the video, and where it reads next.
// The streaming thread's alone.
struct Feed {
  std::shared_ptr<NetworkVideo> video;
  StreamWindow* window;
  std::uint64_t offset = 0;
  bool reportedFailure = false;
};

void deleteFeed(gpointer data) {
  delete static_cast<Feed*>(data);
}

void onNeedData(GstAppSrc* source, guint length, gpointer data) {
  auto& feed = *static_cast<Feed*>(data);
  const std::size_t size = length > 0 ? length : 64 * 1024;
  GstBuffer* buffer = gst_buffer_new_allocate(nullptr, size, nullptr);
  GstMapInfo map;
  if (!gst_buffer_map(buffer, &map, GST_MAP_WRITE)) {
    gst_buffer_unref(buffer);
    return;
  }
  const auto read = feed.window->read(feed.offset, {map.data, size});
  gst_buffer_unmap(buffer, &map);
  switch (read.outcome) {
    case StreamWindow::Outcome::bytes:
      gst_buffer_set_size(buffer, static_cast<gssize>(read.count));
      GST_BUFFER_OFFSET(buffer) = feed.offset;
      feed.offset += read.count;
      gst_app_src_push_buffer(source, buffer);
      return;
    case StreamWindow::Outcome::end:
      gst_buffer_unref(buffer);
      gst_app_src_end_of_stream(source);
      return;
    case StreamWindow::Outcome::failed:
      gst_buffer_unref(buffer);
      if (!std::exchange(feed.reportedFailure, true))
        GST_ELEMENT_ERROR(source, RESOURCE, READ, ("The video's stream could not be read"),
                          (nullptr));
      return;
    case StreamWindow::Outcome::interrupted:
      // A flush or a stop: the source gives up this read itself.
      gst_buffer_unref(buffer);
      return;
  }
}

gboolean onSeekData(GstAppSrc* /*source*/, guint64 offset, gpointer data) {
  static_cast<Feed*>(data)->offset = offset;
  return TRUE;
}

// A flush from downstream (a flushing seek) must not wait for bytes on
// their way: it would hold up whoever seeks, the main thread included.
GstPadProbeReturn onFlush(GstPad* /*pad*/, GstPadProbeInfo* info, gpointer data) {
  GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
  auto* window = static_cast<StreamWindow*>(data);
  if (GST_EVENT_TYPE(event) == GST_EVENT_FLUSH_START) window->setFlushing(true);
  if (GST_EVENT_TYPE(event) == GST_EVENT_FLUSH_STOP) window->setFlushing(false);
  return GST_PAD_PROBE_OK;
}

void deleteVideo(gpointer data) {
  delete static_cast<std::shared_ptr<NetworkVideo>*>(data);
}

}  // namespace

bool isNetworkURL(const std::string& url) {
  const auto colon = url.find(':');
  if (colon == std::string::npos) return false;
  std::string scheme = url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme == "http" || scheme == "https";
}

NetworkVideo::NetworkVideo(std::string url, std::chrono::milliseconds stallLimit,
                           std::function<void()> headRead)
    : url_(std::move(url)),
      headRead_(std::move(headRead)),
      window_(windowCapacity, sharedURLSession()->configuration().maximumResponseBodySize,
              stallLimit) {}

NetworkVideo::~NetworkVideo() {
  if (certainType_) gst_caps_unref(certainType_);
}

std::shared_ptr<NetworkVideo> NetworkVideo::start(const std::string& url, GstElement* playbin,
                                                  std::chrono::milliseconds stallLimit,
                                                  std::function<void()> headRead) {
  auto video =
      std::shared_ptr<NetworkVideo>(new NetworkVideo(url, stallLimit, std::move(headRead)));
  // Set before the pipeline starts, which is after the head was read.
  const auto setUpTypeFinder = +[](GstElement* /*playbin*/, GstElement* element, gpointer data) {
    const auto& self = *static_cast<std::shared_ptr<NetworkVideo>*>(data);
    GstElementFactory* factory = gst_element_get_factory(element);
    if (!factory || !self->certainType_ ||
        g_strcmp0(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)), "typefind") != 0)
      return;
    g_object_set(element, "force-caps", self->certainType_, nullptr);
  };
  g_signal_connect_data(
      playbin, "element-setup", G_CALLBACK(setUpTypeFinder),
      new std::shared_ptr<NetworkVideo>(video), [](gpointer data, GClosure*) { deleteVideo(data); },
      GConnectFlags(0));
  // Set up once the head was read, its answer's length known or not. With
  // a length the demuxer reads at any offset, as from a file; the size
  // stays unknown to the source all the same: told it, the type finders
  // would read the resource's end first, and wait for the whole of it.
  // Without one, a demuxer that reads at will looks past its last atom
  // for another, and that look waits for the whole body: the source pushes
  // the bytes in order instead, and a seek (a loop) asks for its offset.
  const auto setUp = +[](GstElement* /*playbin*/, GstElement* element, gpointer data) {
    if (!GST_IS_APP_SRC(element)) return;
    const auto& self = *static_cast<std::shared_ptr<NetworkVideo>*>(data);
    auto* source = GST_APP_SRC(element);
    const auto type =
        self->window_.total() ? GST_APP_STREAM_TYPE_RANDOM_ACCESS : GST_APP_STREAM_TYPE_SEEKABLE;
    g_object_set(source, "stream-type", type, "format", GST_FORMAT_BYTES, nullptr);
    GstAppSrcCallbacks callbacks{};
    callbacks.need_data = onNeedData;
    callbacks.seek_data = onSeekData;
    gst_app_src_set_callbacks(source, &callbacks, new Feed{self, &self->window_}, deleteFeed);
    GstPad* pad = gst_element_get_static_pad(element, "src");
    gst_pad_add_probe(pad,
                      static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_EVENT_UPSTREAM |
                                                   GST_PAD_PROBE_TYPE_EVENT_FLUSH),
                      onFlush, &self->window_, nullptr);
    gst_object_unref(pad);
  };
  g_signal_connect_data(
      playbin, "source-setup", G_CALLBACK(setUp), new std::shared_ptr<NetworkVideo>(video),
      [](gpointer data, GClosure*) { deleteVideo(data); }, GConnectFlags(0));
  readQueue().async([video] { video->read(); });
  readQueue().async([video] { video->readHead(); });
  return video;
}

void NetworkVideo::readHead() {
  // A read as the pipeline's are: its bytes waited for, a stall taken up.
  std::vector<std::uint8_t> head(kHeadBytes);
  const auto read = window_.read(0, head);
  head.resize(read.outcome == StreamWindow::Outcome::bytes ? read.count : 0);
  GstTypeFindProbability probability = GST_TYPE_FIND_NONE;
  GstCaps* caps =
      head.empty() ? nullptr
                   : gst_type_find_helper_for_data(nullptr, head.data(), head.size(), &probability);
  if (caps && probability >= GST_TYPE_FIND_MAXIMUM) {
    certainType_ = caps;
  } else if (caps) {
    gst_caps_unref(caps);
  }
  mainQueue()->async([self = shared_from_this()] {
    if (self->cancelled_) return;
    auto headRead = std::move(self->headRead_);
    headRead();
  });
  finishTask();
}

void NetworkVideo::read() {
  while (const auto next = window_.nextTransfer()) transfer(*next);
  finishTask();
}

void NetworkVideo::finishTask() {
  {
    std::lock_guard lock(mutex_);
    ++finishedTasks_;
  }
  finishedChanged_.notify_all();
}

void NetworkVideo::transfer(const StreamWindow::Transfer& next) {
  const auto url = URL::fromString(url_);
  if (!url) {
    window_.fail(reasons::kBadAddress);
    return;
  }
  const auto& session = *sharedURLSession();
  URLRequest request(*url);
  // "bytes=0-" too, as browsers ask for media: a 206 tells the length of a
  // body sent without one, a 200 that the server ignores ranges.
  if (next.asksRange) request.setValue("bytes=" + std::to_string(next.from) + "-", "Range");
  // The version first read, or the whole of the one there now.
  if (next.ifRange) request.setValue(*next.ifRange, "If-Range");
  request.newConnection = next.newConnection;
  bool answered = false;
  URLSession::BodyReceiver receiver;
  receiver.response = [&](const HTTPURLResponse& response) {
    answered = true;
    return window_.answer(answerOf(response));
  };
  receiver.bytes = [&](std::span<const std::uint8_t> bytes) { return window_.append(bytes); };
  const auto limit = session.configuration().maximumResponseBodySize;
  try {
    const auto response = session.stream(request, receiver, next.stop);
    // An empty body reaches no receiver.
    if (!answered && !window_.answer(answerOf(response))) return;
    window_.transferEnded();
  } catch (const URLError& error) {
    // Stopped: the video went, or the window wants no more of it.
    if (error.code() == URLError::Code::cancelled || next.stop.stop_requested()) return;
    // What asking again would only repeat: the item fails at once.
    using Code = URLError::Code;
    if (error.code() == Code::dataLengthExceedsMaximum || error.code() == Code::tooManyRedirects ||
        error.code() == Code::redirectRefused || error.code() == Code::unsupportedURL) {
      window_.fail(reasons::forError(error, limit));
    } else {
      window_.transferBroken(reasons::forError(error, limit));
    }
  }
}

std::optional<std::string> NetworkVideo::failureReason() const {
  return window_.failure();
}

void NetworkVideo::cancel() {
  cancelled_ = true;
  headRead_ = nullptr;
  window_.cancel();
}

void NetworkVideo::waitUntilFinished() {
  std::unique_lock lock(mutex_);
  finishedChanged_.wait(lock, [&] { return finishedTasks_ == 2; });
}

}  // namespace platform::detail
