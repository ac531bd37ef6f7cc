#pragma once
// Small helpers shared by the coding layer's tests.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/coding/coding.h"

namespace platform::testing {

// Runs `body` and returns the decoding error it throws; fails the test when
// it throws none.
inline DecodingError decodingErrorOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const DecodingError& error) {
    return error;
  }
  ADD_FAILURE() << "expected a decoding error";
  return DecodingError::dataCorrupted({});
}

inline EncodingError encodingErrorOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const EncodingError& error) {
    return error;
  }
  ADD_FAILURE() << "expected an encoding error";
  return EncodingError::invalidValue({}, {});
}

}  // namespace platform::testing
