#pragma once
// What the kit reads of the device for requests, uploads and analytics.

#include <string>

namespace core {

class DeviceInfoProviding {
 public:
  virtual ~DeviceInfoProviding() = default;
  virtual std::string modelName() const = 0;
  virtual std::string systemName() const = 0;
  virtual std::string systemVersion() const = 0;
  virtual std::string modelIdentifier() const = 0;
};

}  // namespace core
