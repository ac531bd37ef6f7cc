#pragma once
// The cellular modems as ModemManager sees them, read over D-Bus while it
// runs: each modem's object path and its current access technologies.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// ModemManager's access-technology bits (MMModemAccessTechnology).
struct ModemAccessTechnology {
  static constexpr std::uint32_t pots = 1u << 0;
  static constexpr std::uint32_t gsm = 1u << 1;
  static constexpr std::uint32_t gsmCompact = 1u << 2;
  static constexpr std::uint32_t gprs = 1u << 3;
  static constexpr std::uint32_t edge = 1u << 4;
  static constexpr std::uint32_t umts = 1u << 5;
  static constexpr std::uint32_t hsdpa = 1u << 6;
  static constexpr std::uint32_t hsupa = 1u << 7;
  static constexpr std::uint32_t hspa = 1u << 8;
  static constexpr std::uint32_t hspaPlus = 1u << 9;
  static constexpr std::uint32_t oneXRTT = 1u << 10;
  static constexpr std::uint32_t evdo0 = 1u << 11;
  static constexpr std::uint32_t evdoA = 1u << 12;
  static constexpr std::uint32_t evdoB = 1u << 13;
  static constexpr std::uint32_t lte = 1u << 14;
  static constexpr std::uint32_t fiveGNR = 1u << 15;
  static constexpr std::uint32_t lteCatM = 1u << 16;
  static constexpr std::uint32_t lteNBIoT = 1u << 17;
};

struct CellularModem {
  std::string path;
  std::uint32_t accessTechnologies = 0;
  bool operator==(const CellularModem&) const = default;
};

class ModemManagerClient {
 public:
  // The bus ModemManager is on, as a D-Bus address; none for the system bus.
  explicit ModemManagerClient(std::optional<std::string> busAddress = std::nullopt);

  // The modems in ModemManager's order; none when it does not run (it is
  // not started for this) or does not answer within two seconds.
  std::optional<std::vector<CellularModem>> modems() const;

 private:
  std::optional<std::string> busAddress_;
};

}  // namespace platform
