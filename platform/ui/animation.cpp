/*
 * Computes how far an animation has come at a given time and tracks the change being made inside
 * withAnimation. Progress first settles the end, the delay and the current repeat, then maps the
 * phase within that repeat through a Bézier curve or a spring. The current transaction is a
 * thread-local pointer to an object on withAnimation's stack, so calls nest and the pointer is
 * null outside them.
 */
#include "platform/ui/animation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/dispatch/deadline.h"

namespace platform::ui {
namespace {

thread_local detail::Transaction* current = nullptr;

// Where a cubic Bézier from (0, 0) to (1, 1) with control points (x1, y1)
// and (x2, y2) stands at x; x is found by bisection, which never diverges.
double cubicBezier(double x1, double y1, double x2, double y2, double x) {
  auto at = [](double a, double b, double t) {
    const double u = 1 - t;
    // The end points 0 and 1 are built in: the first adds nothing and the last leaves t cubed.
    return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
  };
  double low = 0;
  double high = 1;
  double t = x;
  for (int step = 0; step < 60; ++step) {
    t = (low + high) / 2;
    // Bisection needs x to rise with t, which holds while x1 and x2 lie between 0 and 1.
    if (at(x1, x2, t) < x) {
      low = t;
    } else {
      high = t;
    }
  }
  return at(y1, y2, t);
}

// A damped spring from 0 to 1 with the given initial speed (per second),
// tuned so that its motion has died down to a thousandth at `seconds`.
double springAt(double damping, double velocity, double seconds, double t) {
  // Undamped springs would never settle.
  const double zeta = std::max(damping, 0.05);
  // ln 1000 is about 6.9, so a spring of 0.5 seconds decays at about 13.8 per second.
  const double decay = std::log(1000.0) / seconds;
  double omega;
  if (zeta < 1) {
    omega = decay / zeta;
  } else {
    // Above critical damping the slower of two decays sets the settling time. The tiny term keeps
    // the divisor above zero when a large zeta cancels out.
    omega = decay / (zeta - std::sqrt(zeta * zeta - 1) + 1e-12);
  }
  // The offset from the target, starting at -1 and moving at `velocity`.
  double offset;
  // Close to 1 the other two forms would divide by a root near zero.
  if (std::abs(zeta - 1) < 1e-6) {
    offset = std::exp(-omega * t) * (-1 + (velocity - omega) * t);
  } else if (zeta < 1) {
    const double damped = omega * std::sqrt(1 - zeta * zeta);
    offset = std::exp(-zeta * omega * t) *
             (-std::cos(damped * t) + (velocity - zeta * omega) / damped * std::sin(damped * t));
  } else {
    const double root = std::sqrt(zeta * zeta - 1);
    const double slow = -omega * (zeta - root);
    const double fast = -omega * (zeta + root);
    // The two parts add up to -1 at t = 0 and their slopes to the initial velocity.
    const double slowPart = (velocity + fast) / (slow - fast);
    const double fastPart = -1 - slowPart;
    offset = slowPart * std::exp(slow * t) + fastPart * std::exp(fast * t);
  }
  return 1 + offset;
}

double seconds(std::chrono::nanoseconds duration) {
  return std::chrono::duration<double>(duration).count();
}

}  // namespace

std::chrono::nanoseconds Animation::toDuration(double seconds) {
  // Infinity ends up here too and gives zero, not the longest duration.
  if (!std::isfinite(seconds) || seconds < 0) return std::chrono::nanoseconds(0);
  // Longer than the clock can count: as long as it can.
  if (seconds * 1e9 >= 9.2e18) return std::chrono::nanoseconds::max();
  return std::chrono::nanoseconds(static_cast<std::int64_t>(std::llround(seconds * 1e9)));
}

std::optional<std::chrono::nanoseconds> Animation::totalDuration() const {
  if (!repeatCount) return std::nullopt;
  const auto count = std::max(*repeatCount, 1);
  const auto each = std::max(duration, std::chrono::nanoseconds::zero());
  // Divides instead of multiplying, so the test itself cannot overflow.
  const auto all = each.count() > std::numeric_limits<std::int64_t>::max() / count
                       ? std::chrono::nanoseconds::max()
                       : each * count;
  return saturatingAdd(std::max(delay, std::chrono::nanoseconds::zero()), all);
}

bool Animation::isOver(std::chrono::nanoseconds elapsed) const {
  const auto total = totalDuration();
  return total && elapsed >= *total;
}

double Animation::progress(std::chrono::nanoseconds elapsed) const {
  if (isOver(elapsed)) return 1;
  const auto running = elapsed - std::max(delay, std::chrono::nanoseconds::zero());
  if (running <= std::chrono::nanoseconds::zero()) return 0;
  // Reached with no duration only when repeating forever, as a finite animation is already over;
  // it keeps the divisions below from dividing by zero.
  if (duration <= std::chrono::nanoseconds::zero()) return 1;
  const auto round = running / duration;
  // With a 200 ms duration, 250 ms of running is round 1 at phase 0.25; reversing turns that into
  // 0.75. The flip comes before the curve, so the way back retraces the way out.
  double phase = seconds(running % duration) / seconds(duration);
  if (autoreverses && round % 2 == 1) phase = 1 - phase;
  switch (curve) {
    case Curve::linear:
      return phase;
    case Curve::easeIn:
      return cubicBezier(0.42, 0, 1, 1, phase);
    case Curve::easeOut:
      return cubicBezier(0, 0, 0.58, 1, phase);
    case Curve::easeInOut:
      return cubicBezier(0.42, 0, 0.58, 1, phase);
    case Curve::spring:
      // The spring works in seconds, so the phase is scaled back to time.
      return springAt(damping, initialVelocity, seconds(duration), phase * seconds(duration));
  }
  return phase;
}

void withAnimation(const Animation& animation, const std::function<void()>& body,
                   std::function<void()> completion) {
  detail::Transaction transaction{
      animation,
      completion ? std::make_shared<std::function<void()>>(std::move(completion)) : nullptr};
  detail::Transaction* outer = current;
  current = &transaction;
  // A destructor puts the outer transaction back even when body throws.
  struct Restore {
    detail::Transaction* outer;
    ~Restore() { current = outer; }
  } restore{outer};
  body();
  // Nothing changed: nothing to wait for.
  if (!transaction.used && transaction.completion) (*transaction.completion)();
}

std::optional<Animation> currentTransactionAnimation() {
  if (current == nullptr) return std::nullopt;
  return current->animation;
}

namespace detail {
// The pointer is valid only until the enclosing withAnimation returns.
Transaction* currentTransaction() {
  return current;
}
}  // namespace detail

}  // namespace platform::ui
