/*
 * Writes multipart parts one after another into a shared byte buffer. Each part has the same
 * shape: a line with "--" and the boundary, its header lines, an empty line, the content and a
 * line end. Content that has to be encoded or read is prepared before the first append, so a
 * failing source cannot leave half a part behind.
 */
#include "Core/network/form_data.h"

#include "Core/network/json_serialization.h"

namespace core {

namespace {
constexpr std::string_view kCRLF = "\r\n";
}  // namespace

// JSON is what remains after the two tests, so an alternative added to the variant needs a test of
// its own or it is labelled as JSON.
std::string FormData::MimeType::contentType() const {
  if (std::holds_alternative<Image>(value)) return "image/jpeg";
  if (std::holds_alternative<Video>(value)) return "video/mp4";
  return "application/json";
}

FormData::FormData(const platform::UUID& boundary)
    : data(std::make_shared<std::vector<std::uint8_t>>()), boundary(boundary.uuidString()) {}

FormData::FormData(const platform::UUID& boundary,
                   const std::map<std::string, std::string>& parameters)
    : FormData(boundary) {
  add(parameters);
}

void FormData::add(const std::map<std::string, std::string>& parameters) {
  // The map iterates in name order, which fixes the order of the parts. The overload called takes
  // the value first and the name second, the reverse of the map's pair.
  for (const auto& [name, value] : parameters) add(value, name);
}

// With boundary B, value "7" and name "id" the lines are: --B, then Content-Disposition:
// form-data; name="id", then an empty one, then 7, each ended by CRLF.
void FormData::add(const std::string& value, const std::string& name) {
  append("--" + boundary + std::string(kCRLF));
  append("Content-Disposition: form-data; name=\"" + name + "\"" + std::string(kCRLF));
  append(kCRLF);
  append(value);
  append(kCRLF);
}

void FormData::add(const UntypedMap& dictionary, const std::string& name) {
  platform::Data content;
  try {
    content = JSONSerialization::data(dictionary, JSONSerialization::WritingOptions::prettyPrinted);
  } catch (const std::exception&) {
    // Written with an empty content, as the part's contract says.
  }
  append("--" + boundary + std::string(kCRLF));
  append("Content-Disposition: form-data; name=\"" + name + "\"" + std::string(kCRLF));
  append(kCRLF);
  append(content);
  append(kCRLF);
}

void FormData::add(const InputStreamUtility::Source& source, const std::string& name,
                   const std::string& fileName, const MimeType& mimeType) {
  // Both steps can throw, so they come before any append. The content is held in memory in full
  // and then copied into the buffer.
  auto stream = InputStreamUtility::getInputStream(source, *FileManager::defaultManager());
  const platform::Data content = InputStreamUtility::encodeBodyStream(*stream);
  append("--" + boundary + std::string(kCRLF));
  append("Content-Disposition: form-data; name=\"" + name + "\"; filename=\"" + fileName + "\"" +
         std::string(kCRLF));
  append("Content-Type: " + mimeType.contentType() + std::string(kCRLF));
  append(kCRLF);
  append(content);
  append(kCRLF);
}

void FormData::append(std::string_view text) {
  data->insert(data->end(), text.begin(), text.end());
}

void FormData::append(const platform::Data& bytes) {
  data->insert(data->end(), bytes.bytes.begin(), bytes.bytes.end());
}

}  // namespace core
