/*
 * Assembles the captured sides of a proof of address from the shared shapes of captured_sides.h.
 * Each alias gets its own tag, so a back entry and a front entry are different types although
 * their contents match. Two records, one for sides and one for ids, each combine four entries
 * passed by position: back, back video, front, front video.
 */
#pragma once
// The sides the proof-of-address module captured, and the ids of captured
// sides.

#include "module-contracts/captured_sides.h"
#include "platform/coding/raw_value.h"

namespace covenary {

#define COVENARY_PROOF_OF_ADDRESS_TYPE_ENUM_CASES(X) X(back) X(front)

// Lists sides, not document kinds; the kinds are in ProofOfAddressType. Because every entry alias
// uses this same enumeration, the type of an entry does not follow from its alias: a
// ProofOfAddressSidesBack can carry front.
enum class ProofOfAddressTypeEnum { COVENARY_PROOF_OF_ADDRESS_TYPE_ENUM_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(ProofOfAddressTypeEnum, COVENARY_PROOF_OF_ADDRESS_TYPE_ENUM_CASES)

// A side entry's type is the side enumeration here.
template <class Tag>
using ProofOfAddressSideEntry = CapturedSideShape<Tag, ProofOfAddressTypeEnum>;

using ProofOfAddressSidesBack = ProofOfAddressSideEntry<struct ProofOfAddressSidesBackTag>;
using ProofOfAddressSidesBackVideo =
    ProofOfAddressSideEntry<struct ProofOfAddressSidesBackVideoTag>;
using ProofOfAddressSidesFront = ProofOfAddressSideEntry<struct ProofOfAddressSidesFrontTag>;
using ProofOfAddressSidesFrontVideo =
    ProofOfAddressSideEntry<struct ProofOfAddressSidesFrontVideoTag>;
using ProofOfAddressIdsBack = ProofOfAddressSideEntry<struct ProofOfAddressIdsBackTag>;
using ProofOfAddressIdsBackVideo = ProofOfAddressSideEntry<struct ProofOfAddressIdsBackVideoTag>;
using ProofOfAddressIdsFront = ProofOfAddressSideEntry<struct ProofOfAddressIdsFrontTag>;
using ProofOfAddressIdsFrontVideo = ProofOfAddressSideEntry<struct ProofOfAddressIdsFrontVideoTag>;
using ProofOfAddressSideOutput = ProofOfAddressSideEntry<struct ProofOfAddressSideOutputTag>;

// Reached as ProofOfAddressSides::CodingKeys.
enum class ProofOfAddressSidesCodingKeys { COVENARY_CAPTURED_SIDES_KEYS(PLATFORM_ENUM_CASE) };
// Sides and ids expand the same shared key table, so an edit there changes the keys of both, and
// of the document module's records too.
PLATFORM_RAW_VALUES(ProofOfAddressSidesCodingKeys, COVENARY_CAPTURED_SIDES_KEYS)

// Reached as ProofOfAddressIds::CodingKeys.
enum class ProofOfAddressIdsCodingKeys { COVENARY_CAPTURED_SIDES_KEYS(PLATFORM_ENUM_CASE) };
// A second enumeration over equal keys, so that a sides key cannot be passed where an ids key is
// expected.
PLATFORM_RAW_VALUES(ProofOfAddressIdsCodingKeys, COVENARY_CAPTURED_SIDES_KEYS)

using ProofOfAddressSides =
    CapturedSidesShape<ProofOfAddressSidesCodingKeys, ProofOfAddressSidesBack,
                       ProofOfAddressSidesBackVideo, ProofOfAddressSidesFront,
                       ProofOfAddressSidesFrontVideo>;
using ProofOfAddressIds = CapturedSidesShape<ProofOfAddressIdsCodingKeys, ProofOfAddressIdsBack,
                                             ProofOfAddressIdsBackVideo, ProofOfAddressIdsFront,
                                             ProofOfAddressIdsFrontVideo>;

}  // namespace covenary
