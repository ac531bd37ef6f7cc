#pragma once
// Everything of the dispatch layer: queues, tasks, sleeping, channels and
// one-shot continuations.

#include "platform/dispatch/async_after.h"
#include "platform/dispatch/cancellation_error.h"
#include "platform/dispatch/channel.h"
#include "platform/dispatch/concurrent_queue.h"
#include "platform/dispatch/continuation.h"
#include "platform/dispatch/dispatch_queue.h"
#include "platform/dispatch/main_queue.h"
#include "platform/dispatch/serial_queue.h"
#include "platform/dispatch/sleep.h"
#include "platform/dispatch/task.h"
