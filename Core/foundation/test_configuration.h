#pragma once

namespace core {

// True when the process environment has "XCTestConfigurationFilePath",
// whatever its value; worked out once per process. While it holds, media
// containers neither load nor play their media.
bool isRunningWithTestConfiguration();

}  // namespace core
