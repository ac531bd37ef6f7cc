#include "platform/media/internal/network_video.h"

#include <gst/app/gstappsrc.h>

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/dispatch/concurrent_queue.h"
#include "platform/dispatch/main_queue.h"
#include "platform/http/shared_url_session.h"
#include "platform/http/url.h"
#include "platform/http/url_error.h"
#include "platform/media/internal/video_pipeline.h"

namespace platform::detail {
namespace {

// A read waits for the network: never on the main thread. There are never
// more reads than pipelines, so none waits for a worker.
ConcurrentQueue& readQueue() {
  static auto* queue = new ConcurrentQueue("network video", maximumLivePipelines);
  return *queue;
}

// The bytes and where the source reads next; the streaming thread's alone.
struct Feed {
  std::shared_ptr<const Data> bytes;
  std::uint64_t offset = 0;
};

void deleteFeed(gpointer data) {
  delete static_cast<Feed*>(data);
}

void deleteBytes(gpointer data) {
  delete static_cast<std::shared_ptr<const Data>*>(data);
}

void onNeedData(GstAppSrc* source, guint length, gpointer data) {
  auto& feed = *static_cast<Feed*>(data);
  const std::uint64_t size = feed.bytes->size();
  if (feed.offset >= size) {
    gst_app_src_end_of_stream(source);
    return;
  }
  const auto count = std::min<std::uint64_t>(length > 0 ? length : 64 * 1024, size - feed.offset);
  // The buffer shows the bytes without a copy and keeps them while it lives.
  GstBuffer* buffer = gst_buffer_new_wrapped_full(
      GST_MEMORY_FLAG_READONLY, const_cast<std::uint8_t*>(feed.bytes->bytes.data()), size,
      feed.offset, count, new std::shared_ptr<const Data>(feed.bytes), deleteBytes);
  GST_BUFFER_OFFSET(buffer) = feed.offset;
  feed.offset += count;
  gst_app_src_push_buffer(source, buffer);
}

gboolean onSeekData(GstAppSrc* /*source*/, guint64 offset, gpointer data) {
  static_cast<Feed*>(data)->offset = offset;
  return TRUE;
}

void onSourceSetup(GstElement* /*playbin*/, GstElement* element, gpointer data) {
  if (!GST_IS_APP_SRC(element)) return;
  const auto& bytes = *static_cast<std::shared_ptr<const Data>*>(data);
  auto* source = GST_APP_SRC(element);
  g_object_set(source, "stream-type", GST_APP_STREAM_TYPE_RANDOM_ACCESS, "format", GST_FORMAT_BYTES,
               "size", static_cast<gint64>(bytes->size()), nullptr);
  GstAppSrcCallbacks callbacks{};
  callbacks.need_data = onNeedData;
  callbacks.seek_data = onSeekData;
  gst_app_src_set_callbacks(source, &callbacks, new Feed{bytes, 0}, deleteFeed);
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

NetworkVideo::NetworkVideo(std::string url, std::function<void(std::shared_ptr<const Data>)> done)
    : url_(std::move(url)), done_(std::move(done)) {}

std::shared_ptr<NetworkVideo> NetworkVideo::start(
    const std::string& url, std::function<void(std::shared_ptr<const Data>)> done) {
  auto video = std::shared_ptr<NetworkVideo>(new NetworkVideo(url, std::move(done)));
  readQueue().async([video] { video->read(); });
  return video;
}

void NetworkVideo::read() {
  std::shared_ptr<const Data> bytes;
  if (const auto url = URL::fromString(url_)) {
    try {
      auto [data, response] = sharedURLSession()->data(*url, stop_.get_token());
      if (response.statusCode >= 200 && response.statusCode < 300)
        bytes = std::make_shared<const Data>(std::move(data));
    } catch (const URLError&) {
      // Failed or cancelled: no bytes.
    }
  }
  {
    std::lock_guard lock(mutex_);
    finished_ = true;
  }
  finishedChanged_.notify_all();
  mainQueue()->async([self = shared_from_this(), bytes = std::move(bytes)] {
    if (self->cancelled_) return;
    auto done = std::move(self->done_);
    done(bytes);
  });
}

void NetworkVideo::cancel() {
  cancelled_ = true;
  done_ = nullptr;
  stop_.request_stop();
}

void NetworkVideo::waitUntilFinished() {
  std::unique_lock lock(mutex_);
  finishedChanged_.wait(lock, [&] { return finished_; });
}

void serveFromMemory(GstElement* playbin, std::shared_ptr<const Data> bytes) {
  g_signal_connect_data(
      playbin, "source-setup", G_CALLBACK(onSourceSetup),
      new std::shared_ptr<const Data>(std::move(bytes)),
      [](gpointer data, GClosure*) { deleteBytes(data); }, GConnectFlags(0));
}

}  // namespace platform::detail
