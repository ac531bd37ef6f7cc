#pragma once
// The media card of the screens: a full-width card in the theme's secondary
// surface colour with rounded corners, showing a picture, an animation or a
// video. It owns the playback state of what it shows (animation paused,
// video paused, the delayed play/pause control out) per identity, and lays
// the round play/pause control over animations and, on request, videos.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>

#include "Core/ui/components/animation.h"
#include "platform/graphics/color.h"
#include "platform/http/url.h"
#include "platform/ui/clock.h"
#include "platform/ui/image.h"
#include "platform/ui/view.h"
#include "translation-keys/common_translations.h"

namespace core {

struct MediaContainer {
  // A video and how it plays. Equal only when all four fields are.
  struct VideoConfiguration {
    VideoConfiguration(platform::URL url, bool showPlayPause, std::string accessibilityLabel,
                       bool loop)
        : url(std::move(url)),
          showPlayPause(showPlayPause),
          accessibilityLabel(std::move(accessibilityLabel)),
          loop(loop) {}

    platform::URL url;
    // Lay the card's play/pause control over the video.
    bool showPlayPause;
    // What a screen reader hears for the video (verbatim).
    std::string accessibilityLabel;
    // Repeat without a gap; otherwise play once.
    bool loop;

    bool operator==(const VideoConfiguration&) const = default;
  };

  class MediaType {
   public:
    // A decorative picture at the top of a screen, at its own size.
    struct HeaderImage {
      platform::ui::Image image;
    };
    // An informative picture, read aloud with its label.
    struct BodyImage {
      platform::ui::Image image;
      std::string accessibilityLabel;
    };
    struct AnimationMedia {
      Animation animation;
    };
    struct Video {
      VideoConfiguration configuration;
    };
    using Value = std::variant<HeaderImage, BodyImage, AnimationMedia, Video>;

    static MediaType headerImage(platform::ui::Image image) {
      return MediaType(HeaderImage{std::move(image)});
    }
    static MediaType bodyImage(platform::ui::Image image, std::string accessibilityLabel) {
      return MediaType(BodyImage{std::move(image), std::move(accessibilityLabel)});
    }
    static MediaType animation(Animation animation) {
      return MediaType(AnimationMedia{std::move(animation)});
    }
    static MediaType video(VideoConfiguration configuration) {
      return MediaType(Video{std::move(configuration)});
    }

    const Value& value() const { return value_; }

   private:
    explicit MediaType(Value value) : value_(std::move(value)) {}

    Value value_;
  };

  MediaContainer(
      MediaType media,
      std::shared_ptr<const lingoset::CommonTranslations::VideoPlayer> videoPlayerTranslations)
      : media(std::move(media)), videoPlayerTranslations(std::move(videoPlayerTranslations)) {}

  MediaType media;
  // The spoken labels of the play/pause control; none gives the control's
  // own "Play" and "Pause".
  std::shared_ptr<const lingoset::CommonTranslations::VideoPlayer> videoPlayerTranslations;

  platform::ui::View body() const;
};

// The wait before a delayed play/pause control comes out: `seconds` on the
// clock, the clock's largest duration when that many do not fit.
platform::ui::Clock::Duration playPauseButtonDelay(std::uint64_t seconds);

// The card's colour: the secondary surface of the mode, whatever the
// integrator's colour overrides.
const platform::Color& mediaContainerSurfaceColor(portica::ThemeMode mode);

}  // namespace core
