/*
 * Derives short thread names from queue labels and gives them to the calling thread.
 */
#include "platform/dispatch/thread_name.h"

#include <pthread.h>

namespace platform {

std::string threadNameOfLabel(std::string_view label) {
  if (const auto dot = label.rfind('.'); dot != std::string_view::npos) {
    label.remove_prefix(dot + 1);
  }
  std::string name(label.substr(0, maximumThreadNameLength));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

void nameThisThread(std::string_view name) {
  // The copy supplies the terminating null that a string_view lacks, and the cut matters because
  // pthread_setname_np rejects longer names.
  const std::string kept(name.substr(0, maximumThreadNameLength));
  pthread_setname_np(pthread_self(), kept.c_str());
}

}  // namespace platform
