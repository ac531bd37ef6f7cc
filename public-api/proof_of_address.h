/*
 * Declares a step made of a module, a key and options. The options nest three levels deep: an
 * optional filter, its list of selections, and in each a document type with an optional country.
 * Each level lists its own JSON members in a field table, so the coding layer can walk the nesting
 * without code written for this step.
 */
#pragma once
// The step that captures a proof-of-address document. Its filtering can only
// be set through JSON.

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/coding/coding_fields.h"
#include "platform/coding/coding_fwd.h"
#include "public-api/module.h"
#include "public-api/proof_of_address_type.h"
#include "public-api/step.h"

namespace portica {

class ProofOfAddress final : public Step {
 public:
  struct ProofOfAddressSelection {
    ProofOfAddressType proofOfAddressType;
    // May be left out, in which case the selection names a document type without a country.
    std::optional<std::string> issuingCountry;

    static constexpr auto codingFields() {
      return std::tuple{
          platform::field("proofOfAddressType", &ProofOfAddressSelection::proofOfAddressType),
          platform::field("issuingCountry", &ProofOfAddressSelection::issuingCountry)};
    }
  };

  struct ProofOfAddressFiltering {
    std::vector<ProofOfAddressSelection> include;

    static constexpr auto codingFields() {
      return std::tuple{platform::field("include", &ProofOfAddressFiltering::include)};
    }
  };

  struct ProofOfAddressOptions {
    // Absent means no filter was given, which stays distinct from a filter whose include list is
    // empty.
    std::optional<ProofOfAddressFiltering> proofOfAddressFiltering;

    static constexpr auto codingFields() {
      return std::tuple{platform::field("proofOfAddressFiltering",
                                        &ProofOfAddressOptions::proofOfAddressFiltering)};
    }
  };
  using Options = ProofOfAddressOptions;

  // Hosted module "proofOfAddress" version "1", no filtering; the key
  // defaults to "proofOfAddress".
  explicit ProofOfAddress(std::optional<std::string> key);

  const Module& module() const override { return module_; }
  const std::string& key() const override { return key_; }
  const ProofOfAddressOptions& options() const { return options_; }

  void encode(platform::Encoder& encoder) const override;
  static ProofOfAddress decode(const platform::Decoder& decoder);

 private:
  // Private, so outside code gets a step with chosen options through decode; the public
  // constructor delegates here with default ones.
  ProofOfAddress(Module module, std::string key, ProofOfAddressOptions options);

  Module module_;
  ProofOfAddressOptions options_;
  std::string key_;
};

}  // namespace portica
