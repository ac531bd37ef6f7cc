/*
 * Carries error records from the log call to the reporting service. A record is mapped and added
 * to the batcher on the upload queue, and its handled flag decides between a full flush and
 * sending one batch if one is ready. Notifications and the destructor also queue flushes. The
 * sender holds only shared pointers, so a copy of it works on the same batcher after the printer
 * is gone.
 */
#include "Core/analytics/remote_error_log_printer.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>

#include "platform/notifications/application_notifications.h"

namespace core {

void ErrorReportSender::send(std::vector<ErrorPayload> payloads, std::stop_token stopToken) const {
  if (payloads.empty()) return;
  // Failures are not logged: the printer's own failures must not feed back
  // into it. The context is the one of the moment of sending.
  std::optional<eventline::SdkContext> context;
  try {
    context.emplace(sdkContextProvider->sdkContext());
  } catch (...) {
    // The reports have not been moved yet at this point, so the whole list can go back.
    batcher->requeue(std::move(payloads));
    return;
  }
  ErrorsPayload body{std::move(*context), std::move(payloads)};
  try {
    apiService->send(body, std::move(stopToken));
  } catch (...) {
    // The body was passed as an lvalue and still owns its reports, which is what lets them be put
    // back after a failure.
    batcher->requeue(std::move(body.errors));
  }
}

void ErrorReportSender::flushPendingErrors(std::stop_token stopToken) const {
  // Draining first keeps the loop finite: a chunk that fails goes back to the batcher, not into
  // this list, so one flush tries each report once.
  auto pending = batcher->drain();
  const auto chunk = static_cast<std::ptrdiff_t>(ErrorsPayload::maximumErrorsPerPayload);
  for (auto start = pending.begin(); start != pending.end();) {
    // The last chunk may be short: 45 pending reports go out as 20, 20 and 5.
    const auto end = start + std::min(chunk, std::distance(start, pending.end()));
    send(std::vector<ErrorPayload>(std::make_move_iterator(start), std::make_move_iterator(end)),
         stopToken);
    start = end;
  }
}

std::shared_ptr<RemoteErrorLogPrinter> RemoteErrorLogPrinter::make(
    std::shared_ptr<const ErrorReportingApiServicing> apiService,
    std::shared_ptr<const SdkContextProviding> sdkContextProvider,
    std::shared_ptr<const ErrorPayloadMapping> payloadMapper,
    std::shared_ptr<ErrorBatching> batcher,
    std::shared_ptr<platform::NotificationCenter> notificationCenter,
    std::shared_ptr<UploadQueue> uploadQueue) {
  auto printer = std::make_shared<RemoteErrorLogPrinter>(
      Token{},
      ErrorReportSender{std::move(apiService), std::move(sdkContextProvider), std::move(batcher)},
      std::move(payloadMapper), std::move(notificationCenter), std::move(uploadQueue));
  // Must follow make_shared: weak_from_this gives an empty pointer until a shared pointer owns the
  // printer, so registering in the constructor would leave observers that do nothing.
  printer->observeAppLifecycle();
  return printer;
}

RemoteErrorLogPrinter::RemoteErrorLogPrinter(
    Token, ErrorReportSender sender, std::shared_ptr<const ErrorPayloadMapping> payloadMapper,
    std::shared_ptr<platform::NotificationCenter> notificationCenter,
    std::shared_ptr<UploadQueue> uploadQueue)
    : sender_(std::move(sender)),
      payloadMapper_(std::move(payloadMapper)),
      notificationCenter_(std::move(notificationCenter)),
      uploadQueue_(std::move(uploadQueue)) {}

RemoteErrorLogPrinter::~RemoteErrorLogPrinter() {
  for (const auto& token : lifecycleObservers_) notificationCenter_->removeObserver(token);
  // Captures a copy of the sender, since the printer's members are destroyed before the task may
  // run.
  uploadQueue_->async(
      [sender = sender_](std::stop_token stopToken) { sender.flushPendingErrors(stopToken); });
}

void RemoteErrorLogPrinter::observeAppLifecycle() {
  for (const char* name : {platform::ApplicationNotifications::willTerminate,
                           platform::ApplicationNotifications::didEnterBackground}) {
    // A strong capture here would tie the printer to the centre it holds itself, and its
    // destructor would not run while the observer stayed registered. The queued task does hold it
    // strongly, until its flush ends.
    lifecycleObservers_.push_back(notificationCenter_->addObserver(
        name, nullptr, [weakPrinter = weak_from_this()](const platform::Notification&) {
          const auto printer = weakPrinter.lock();
          if (!printer) return;
          printer->uploadQueue_->async(
              [printer](std::stop_token stopToken) { printer->flushPendingErrors(stopToken); });
        }));
  }
}

void RemoteErrorLogPrinter::print(const PrintableLog& log) {
  static constexpr std::array kReported{PrintableLog::Level::error, PrintableLog::Level::fatal};
  if (std::find(kReported.begin(), kReported.end(), log.level) == kReported.end()) return;
  // The record is copied because the caller's reference may be gone when the task runs.
  uploadQueue_->async([log, printer = shared_from_this()](std::stop_token stopToken) {
    auto payload = printer->payloadMapper_->map(log);
    // Read before the move, which leaves the payload's content unspecified.
    const bool handled = payload.handled;
    printer->sender_.batcher->add(std::move(payload));
    if (!handled) {
      printer->flushPendingErrors(stopToken);
    } else if (auto batch = printer->sender_.batcher->nextBatch()) {
      printer->send(std::move(*batch), stopToken);
    }
  });
}

void RemoteErrorLogPrinter::flushPendingErrors(std::stop_token stopToken) const {
  sender_.flushPendingErrors(std::move(stopToken));
}

void RemoteErrorLogPrinter::send(std::vector<ErrorPayload> payloads,
                                 std::stop_token stopToken) const {
  sender_.send(std::move(payloads), std::move(stopToken));
}

}  // namespace core
