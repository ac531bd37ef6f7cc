/*
 * Makes, parses, prints and hashes identifiers held as sixteen bytes. A new one copies its bytes
 * from the calling thread's pool, which refills when it runs short or when the fork count has
 * moved, and then has its version and variant bits set. Parsing and printing share one layout, so
 * printed text parses back to the same bytes.
 */
#include "platform/coding/uuid.h"

#include <pthread.h>
#include <sys/random.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/coding/fatal_error.h"

namespace platform {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isHyphenPosition(std::size_t i) {
  return i == 8 || i == 13 || i == 18 || i == 23;
}

// Bumped in a forked child, whose copies of the pools below must not hand
// out the parent's identifiers again.
std::atomic<unsigned> forkGeneration{0};

// Bytes from the kernel's random source, drawn a page at a time: an
// identifier made as a default that decoding then replaces costs a copy,
// not a system call.
class RandomPool {
 public:
  void take(std::uint8_t* out, std::size_t count) {
    // A static initialiser runs once per process, so the handler is registered once however many
    // threads have pools; a forked child inherits it.
    static const int registered =
        ::pthread_atfork(nullptr, nullptr, [] { forkGeneration.fetch_add(1); });
    (void)registered;
    const unsigned generation = forkGeneration.load(std::memory_order_relaxed);
    // used_ starts at the pool's size, so the first call refills. At 16 bytes each, 4096 bytes
    // serve 256 identifiers.
    if (generation != generation_ || used_ + count > sizeof bytes_) refill(generation);
    std::memcpy(out, bytes_ + used_, count);
    used_ += count;
  }

 private:
  void refill(unsigned generation) {
    std::size_t filled = 0;
    while (filled < sizeof bytes_) {
      // The kernel may give fewer bytes than asked, so the loop carries on from what it has.
      const ssize_t got = ::getrandom(bytes_ + filled, sizeof bytes_ - filled, 0);
      if (got < 0) {
        if (errno == EINTR) continue;
        fatalError("The kernel's random source cannot be read.");
      }
      filled += static_cast<std::size_t>(got);
    }
    used_ = 0;
    generation_ = generation;
  }

  std::uint8_t bytes_[4096];
  std::size_t used_ = sizeof bytes_;
  unsigned generation_ = 0;
};

}  // namespace

UUID::UUID() {
  thread_local RandomPool pool;
  pool.take(bytes_.data(), bytes_.size());
  // Byte 6 gets the high digit 4 and byte 8 the top bits 10: 0xFF becomes 0x4F and 0xBF.
  bytes_[6] = static_cast<std::uint8_t>((bytes_[6] & 0x0F) | 0x40);
  bytes_[8] = static_cast<std::uint8_t>((bytes_[8] & 0x3F) | 0x80);
}

std::optional<UUID> UUID::fromString(std::string_view text) {
  if (text.size() != 36) return std::nullopt;
  std::array<std::uint8_t, 16> bytes{};
  std::size_t b = 0;
  for (std::size_t i = 0; i < 36;) {
    if (isHyphenPosition(i)) {
      if (text[i] != '-') return std::nullopt;
      ++i;
      continue;
    }
    const int high = hexValue(text[i]);
    // Every group has an even length and the last pair starts at 34, so i + 1 stays within the 36
    // characters.
    const int low = hexValue(text[i + 1]);
    if (high < 0 || low < 0 || isHyphenPosition(i + 1)) return std::nullopt;
    bytes[b++] = static_cast<std::uint8_t>(high << 4 | low);
    i += 2;
  }
  return UUID(bytes);
}

std::string UUID::uuidString() const {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(36);
  for (std::size_t i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kDigits[bytes_[i] >> 4];
    text += kDigits[bytes_[i] & 0x0F];
  }
  return text;
}

}  // namespace platform

std::size_t std::hash<platform::UUID>::operator()(const platform::UUID& uuid) const noexcept {
  std::size_t h = 1469598103934665603ull;
  for (auto b : uuid.bytes()) h = (h ^ b) * 1099511628211ull;
  return h;
}
