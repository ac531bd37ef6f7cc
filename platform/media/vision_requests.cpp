/*
 * Supplies the fixed list of barcode symbology names that requests choose from; plain data, with
 * no detection behind it.
 */
#include "platform/media/vision_requests.h"

namespace platform {

const std::vector<std::string>& VNDetectBarcodesRequest::supportedSymbologies() {
  // Built on the first call and kept until exit, so the returned reference stays valid.
  static const std::vector<std::string> symbologies{
      "aztec",
      "codabar",
      "code39",
      "code39Checksum",
      "code39FullASCII",
      "code39FullASCIIChecksum",
      "code93",
      "code93i",
      "code128",
      "dataMatrix",
      "ean8",
      "ean13",
      "gs1DataBar",
      "gs1DataBarExpanded",
      "gs1DataBarLimited",
      "i2of5",
      "i2of5Checksum",
      "itf14",
      "microPDF417",
      "microQR",
      "msiPlessey",
      "pdf417",
      "qr",
      "upce",
  };
  return symbologies;
}

}  // namespace platform
