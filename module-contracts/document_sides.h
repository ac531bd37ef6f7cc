/*
 * Builds the document module's side records by instantiating the shared shapes of captured_sides.h
 * instead of writing structures out. Each entry alias passes its own tag, a structure that is
 * declared in place and needs no definition here, so entries with equal contents remain different
 * types. The sides and ids records are then assembled from four entries each, passed by position
 * as back, back video, front, front video.
 */
#pragma once
// The sides the document module captured, and the ids of captured sides.

#include <string>

#include "module-contracts/captured_sides.h"
#include "platform/coding/raw_value.h"

namespace covenary {

#define COVENARY_DOCUMENT_SIDE_CASES(X) X(back) X(front)

// The entries below hold their type as std::string, so a text outside these two cases still fits
// in them.
enum class DocumentSide { COVENARY_DOCUMENT_SIDE_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(DocumentSide, COVENARY_DOCUMENT_SIDE_CASES)

// A side entry's type is a free string here.
template <class Tag>
using DocumentSideEntry = CapturedSideShape<Tag, std::string>;

using DocumentSidesBack = DocumentSideEntry<struct DocumentSidesBackTag>;
using DocumentSidesBackVideo = DocumentSideEntry<struct DocumentSidesBackVideoTag>;
using DocumentSidesFront = DocumentSideEntry<struct DocumentSidesFrontTag>;
using DocumentSidesFrontVideo = DocumentSideEntry<struct DocumentSidesFrontVideoTag>;
using DocumentIdsBack = DocumentSideEntry<struct DocumentIdsBackTag>;
using DocumentIdsBackVideo = DocumentSideEntry<struct DocumentIdsBackVideoTag>;
using DocumentIdsFront = DocumentSideEntry<struct DocumentIdsFrontTag>;
using DocumentIdsFrontVideo = DocumentSideEntry<struct DocumentIdsFrontVideoTag>;
using DocumentSideOutput = DocumentSideEntry<struct DocumentSideOutputTag>;

// Reached as DocumentSides::CodingKeys.
enum class DocumentSidesCodingKeys { COVENARY_CAPTURED_SIDES_KEYS(PLATFORM_ENUM_CASE) };
// The same shared key table also feeds the ids enumeration below, so a changed key reaches both
// records while their key types stay distinct.
PLATFORM_RAW_VALUES(DocumentSidesCodingKeys, COVENARY_CAPTURED_SIDES_KEYS)

// Reached as DocumentIds::CodingKeys.
enum class DocumentIdsCodingKeys { COVENARY_CAPTURED_SIDES_KEYS(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(DocumentIdsCodingKeys, COVENARY_CAPTURED_SIDES_KEYS)

using DocumentSides =
    CapturedSidesShape<DocumentSidesCodingKeys, DocumentSidesBack, DocumentSidesBackVideo,
                       DocumentSidesFront, DocumentSidesFrontVideo>;
using DocumentIds = CapturedSidesShape<DocumentIdsCodingKeys, DocumentIdsBack, DocumentIdsBackVideo,
                                       DocumentIdsFront, DocumentIdsFrontVideo>;

}  // namespace covenary
