/*
 * Models the accepted proof-of-address documents as a configuration holding an optional filter,
 * which holds an optional list of selections. A selection joins a document kind with a country or
 * an all-countries flag; two stricter records make one of these a required member. The two filter
 * aliases share a template and differ only by tag, so neither can stand in for the other.
 */
#pragma once
// How the proof-of-address module is set up: which document kinds it accepts
// from which countries.

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "module-contracts/proof_of_address_type.h"
#include "platform/coding/coding_fields.h"

namespace covenary {

// Nothing checks that the country and the all-countries flag agree.
struct ProofOfAddressSelection {
  ProofOfAddressType documentType;
  // Both this and the flag below can be empty at once, so a reader has to handle a selection that
  // names only a kind.
  std::optional<std::string> issuingCountry;
  std::optional<bool> allCountries;

  static constexpr auto codingFields() {
    using C = ProofOfAddressSelection;
    return std::tuple{platform::field("documentType", &C::documentType),
                      platform::field("issuingCountry", &C::issuingCountry),
                      platform::field("allCountries", &C::allCountries)};
  }
};

struct ProofOfAddressCountrySelection {
  ProofOfAddressType documentType;
  std::string issuingCountry;

  static constexpr auto codingFields() {
    using C = ProofOfAddressCountrySelection;
    return std::tuple{platform::field("documentType", &C::documentType),
                      platform::field("issuingCountry", &C::issuingCountry)};
  }
};

struct ProofOfAddressAllCountriesSelection {
  // Comes first here but last in ProofOfAddressSelection, so positional initialisation differs
  // between the two.
  bool allCountries;
  ProofOfAddressType documentType;

  static constexpr auto codingFields() {
    using C = ProofOfAddressAllCountriesSelection;
    return std::tuple{platform::field("allCountries", &C::allCountries),
                      platform::field("documentType", &C::documentType)};
  }
};

// A filter without a list and one with an empty list are different values.
template <class Tag>
struct ProofOfAddressFilterShape {
  std::optional<std::vector<ProofOfAddressSelection>> include;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("include", &ProofOfAddressFilterShape::include)};
  }
};

using ProofOfAddressFilter = ProofOfAddressFilterShape<struct ProofOfAddressFilterTag>;
using ProofOfAddressSelectionFilter =
    ProofOfAddressFilterShape<struct ProofOfAddressSelectionFilterTag>;

struct ProofOfAddressModuleConfiguration {
  // Adds a level to the filter's own states: no filter, a filter without a list, one with an empty
  // list and one with entries are four different values.
  std::optional<ProofOfAddressFilter> filter;
  std::optional<bool> showIntro;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("filter", &ProofOfAddressModuleConfiguration::filter),
                      platform::field("showIntro", &ProofOfAddressModuleConfiguration::showIntro)};
  }
};

}  // namespace covenary
