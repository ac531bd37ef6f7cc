#pragma once
// The printer that sends records of level error and fatal to the
// verification service as error reports; other records are dropped.
//
// Each kept record becomes a report in the batcher, in a task on the upload
// queue. A fatal record sends everything pending; an error record that
// leaves a full batch pending sends the oldest batch; the application going
// to the background or terminating sends everything pending. Bodies hold at
// most 20 reports, sent one after another in queue order. A failed send
// (or a context that cannot be formed) puts its reports back at the head;
// nothing retries them before the next trigger. The printer never logs.
//
// When the printer is released, the reports still pending are sent once
// more, in a last flush that no longer needs it.

#include <memory>
#include <stop_token>
#include <vector>

#include "Core/analytics/error_batching.h"
#include "Core/analytics/error_payload_mapper.h"
#include "Core/analytics/error_reporting_api_service.h"
#include "Core/analytics/log_printing.h"
#include "Core/analytics/sdk_context_providing.h"
#include "Core/analytics/upload_queue.h"
#include "platform/notifications/notification_center.h"

namespace core {

// Sends lists of reports with the context of the moment; what fails goes
// back to the batcher.
struct ErrorReportSender {
  std::shared_ptr<const ErrorReportingApiServicing> apiService;
  std::shared_ptr<const SdkContextProviding> sdkContextProvider;
  std::shared_ptr<ErrorBatching> batcher;

  // Never throws; an empty list sends nothing.
  void send(std::vector<ErrorPayload> payloads, std::stop_token stopToken) const;
  // Drains the batcher and sends it in chunks of at most 20, one after
  // another, whether or not the previous one got through.
  void flushPendingErrors(std::stop_token stopToken) const;
};

class RemoteErrorLogPrinter : public LogPrinting,
                              public std::enable_shared_from_this<RemoteErrorLogPrinter> {
 public:
  // Registers for the background and terminate notifications of the centre.
  static std::shared_ptr<RemoteErrorLogPrinter> make(
      std::shared_ptr<const ErrorReportingApiServicing> apiService,
      std::shared_ptr<const SdkContextProviding> sdkContextProvider,
      std::shared_ptr<const ErrorPayloadMapping> payloadMapper,
      std::shared_ptr<ErrorBatching> batcher,
      std::shared_ptr<platform::NotificationCenter> notificationCenter,
      std::shared_ptr<UploadQueue> uploadQueue = UploadQueue::shared());

  // Removes the observers and hands what is pending to a last flush.
  ~RemoteErrorLogPrinter() override;
  RemoteErrorLogPrinter(const RemoteErrorLogPrinter&) = delete;
  RemoteErrorLogPrinter& operator=(const RemoteErrorLogPrinter&) = delete;

  // Returns at once: the record is mapped and queued in a task of its own.
  void print(const PrintableLog& log) override;

  void flushPendingErrors(std::stop_token stopToken) const;
  void send(std::vector<ErrorPayload> payloads, std::stop_token stopToken) const;

 private:
  struct Token {};

 public:
  RemoteErrorLogPrinter(Token, ErrorReportSender sender,
                        std::shared_ptr<const ErrorPayloadMapping> payloadMapper,
                        std::shared_ptr<platform::NotificationCenter> notificationCenter,
                        std::shared_ptr<UploadQueue> uploadQueue);

 private:
  void observeAppLifecycle();

  ErrorReportSender sender_;
  std::shared_ptr<const ErrorPayloadMapping> payloadMapper_;
  std::shared_ptr<platform::NotificationCenter> notificationCenter_;
  std::shared_ptr<UploadQueue> uploadQueue_;
  std::vector<platform::NotificationCenter::ObserverToken> lifecycleObservers_;
};

}  // namespace core
