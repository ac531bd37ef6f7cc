#pragma once
// Forward declarations for headers of types that code themselves.

namespace platform {
class Decoder;
class Encoder;
class KeyedDecodingContainer;
class KeyedEncodingContainer;
class UnkeyedDecodingContainer;
class UnkeyedEncodingContainer;
class SingleValueDecodingContainer;
class SingleValueEncodingContainer;
class DecodingError;
class EncodingError;
}  // namespace platform
