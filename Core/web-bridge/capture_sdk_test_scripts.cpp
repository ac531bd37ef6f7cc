/*
 * Two scripts for test pages, held as raw string constants, and the functions that hand them out.
 * The camera script is a function expression that does nothing until cameraMockScript appends its
 * argument list; the label script calls itself and is returned as it stands. The raw strings use
 * the plain delimiter, so neither script may contain a closing parenthesis directly followed by a
 * double quote.
 */
#include "Core/web-bridge/capture_sdk_test_scripts.h"

#include <string_view>

#include "Core/web-bridge/javascript_literal.h"

namespace core {

namespace {

// The replacements go onto both the prototype and the existing devices object, so a call through
// either finds the fake. The video is fetched into a blob URL, which keeps the canvas
// origin-clean; a canvas tainted by a foreign video could not be captured. A 33 ms timer, about 30
// redraws a second to match captureStream(30), copies frames once readyState reaches 2, and the
// first copy resolves the shared promise.
constexpr std::string_view kCameraMock = R"((function (videoURL) {
  const devices = navigator.mediaDevices;
  if (!devices) return;
  const engineGetUserMedia = MediaDevices.prototype.getUserMedia;
  let resolveStream;
  let rejectStream;
  const sharedStream = new Promise(function (resolve, reject) {
    resolveStream = resolve;
    rejectStream = reject;
  });
  // Nobody may have asked for the camera yet.
  sharedStream.catch(function () {});

  // Each caller gets a clone: one stopping its track leaves the source running.
  const getUserMedia = function (constraints) {
    if (!constraints || !constraints.video) return engineGetUserMedia.call(devices, constraints);
    return sharedStream.then(function (stream) {
      return stream.clone();
    });
  };
  const fakeDevices = [
    { deviceId: "fake-video", kind: "videoinput", label: "Fake Camera", groupId: "fake" },
    { deviceId: "fake-audio", kind: "audioinput", label: "Fake Mic", groupId: "fake" },
  ];
  const enumerateDevices = function () {
    return Promise.resolve(fakeDevices.map(function (device) {
      return Object.assign({}, device);
    }));
  };
  MediaDevices.prototype.getUserMedia = getUserMedia;
  MediaDevices.prototype.enumerateDevices = enumerateDevices;
  devices.getUserMedia = getUserMedia;
  devices.enumerateDevices = enumerateDevices;

  const offScreen = function (element) {
    element.style.position = "fixed";
    element.style.left = "-10000px";
    element.style.top = "0";
    (document.body || document.documentElement).appendChild(element);
  };
  const start = function () {
    try {
      const canvas = document.createElement("canvas");
      canvas.width = 640;
      canvas.height = 480;
      offScreen(canvas);
      const stream = canvas.captureStream(30);
      const drawing = canvas.getContext("2d");
      const video = document.createElement("video");
      video.muted = true;
      video.loop = true;
      video.playsInline = true;
      video.setAttribute("playsinline", "");
      offScreen(video);
      fetch(videoURL)
        .then(function (response) {
          if (!response.ok) throw new Error("The test video answered " + response.status);
          return response.blob();
        })
        .then(function (blob) {
          video.src = URL.createObjectURL(blob);
          return video.play();
        })
        .then(function () {
          let drawn = false;
          setInterval(function () {
            if (video.readyState < 2) return;
            drawing.drawImage(video, 0, 0, canvas.width, canvas.height);
            if (!drawn) {
              drawn = true;
              resolveStream(stream);
            }
          }, 33);
        })
        .catch(rejectStream);
    } catch (error) {
      rejectStream(error);
    }
  };
  if (document.readyState === "loading") {
    document.addEventListener("DOMContentLoaded", start);
  } else {
    start();
  }
}))";

// The observer filters on "data-qa", so the script's own writes to "aria-label" do not wake it
// again. Each wake-up walks the whole document. The body must exist when this runs, because
// observe() throws on null.
constexpr std::string_view kAriaLabels = R"((function () {
  const copy = function () {
    document.querySelectorAll("[data-qa]").forEach(function (element) {
      element.setAttribute("aria-label", element.getAttribute("data-qa"));
    });
  };
  copy();
  new MutationObserver(copy).observe(document.body, {
    childList: true, subtree: true, attributes: true, attributeFilter: ["data-qa"],
  });
})();)";

}  // namespace

std::string cameraMockScript(const platform::URL& videoURL) {
  // The parentheses turn the function expression into a call with the address as its videoURL.
  return std::string(kCameraMock) + "(" + javaScriptStringLiteral(videoURL.absoluteString()) + ");";
}

std::string ariaLabelScript() {
  return std::string(kAriaLabels);
}

}  // namespace core
