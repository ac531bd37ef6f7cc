/*
 * Maps a permission to the texts and icons of its primer. The microphone and camera cases read
 * their texts from a translation node through translated, the others pass literals, and both ways
 * end in content, which gives all primers the same shape: neutral icons and a warning banner.
 */
#include "Core/ui/screens/permission_primer_content.h"

namespace core {
namespace {

PralixIcon::ViewState symbol(std::string name) {
  return PralixIcon::ViewState(PralixIcon::Style::neutral, std::move(name), std::nullopt);
}

// The parameters are taken by value and moved into the result. The trailing icon is tested before
// it is moved from, and an absent name gives no icon at all, not an icon with an empty name.
PermissionPrimerContent content(std::string title, std::string subtitle, std::string leadingIcon,
                                std::optional<std::string> trailingIcon, std::string banner,
                                std::string buttonTitle) {
  return PermissionPrimerContent{
      std::move(title),
      std::move(subtitle),
      symbol(std::move(leadingIcon)),
      trailingIcon ? std::optional(symbol(std::move(*trailingIcon))) : std::nullopt,
      Banner::ViewState{std::nullopt, std::move(banner), Banner::Style::warning, std::nullopt,
                        "banner"},
      std::move(buttonTitle)};
}

// The four translated texts of a primer node: title, subtitle, banner, button.
template <class Node>
PermissionPrimerContent translated(const std::shared_ptr<Node>& node, std::string leadingIcon,
                                   std::optional<std::string> trailingIcon = std::nullopt) {
  // The node's body text goes to the banner, not under the title. The node is used without a
  // check, so it must not be null. The template lets the three node types share this code, as long
  // as each has these four accessors.
  return content(node->title(), node->subtitle(), std::move(leadingIcon), std::move(trailingIcon),
                 node->body(), node->button_enable());
}

}  // namespace

// The translations must be set for the microphone, the camera and both together. The remaining
// permissions never touch the pointer.
PermissionPrimerContent primerContent(
    Permission permission, const std::shared_ptr<const PrimerTranslations>& translations) {
  // The switch has no default, so a compiler that warns about unhandled enumerators can point out
  // a newly added permission.
  switch (permission) {
    case Permission::microphone:
      return translated(translations->audio(), "microphone.circle.fill");
    case Permission::camera:
      return translated(translations->video(), "camera.fill");
    case Permission::cameraAndMicrophone:
      // The camera leads and the microphone trails. The view model asks for this pair only while
      // neither of the two is granted; otherwise it asks for the single one still open.
      return translated(translations->video_audio(), "camera.fill", "microphone.circle.fill");
    case Permission::nfc:
      return content("Allow NFC access",
                     "When prompted you must enable access to your device\u2019s NFC reader",
                     "text.page.fill", std::nullopt,
                     "We can\u2019t verify your identity without using your NFC reader",
                     "Enable NFC Reader");
    case Permission::internet:
      return content("Enable internet connection",
                     "Internet access is required to verify your identity", "network", std::nullopt,
                     "We can\u2019t verify your identity without internet", "Enable");
    case Permission::storage:
      return content("Allow file access", "Enable storage access to continue",
                     "filemenu.and.selection", std::nullopt,
                     "We can\u2019t verify your identity without accessing your storage", "Enable");
    case Permission::photoLibrary:
      return content("Allow photo access", "Enable access to your photo library to continue",
                     "photo.stack", std::nullopt,
                     "We can\u2019t verify your identity without accessing your photo library",
                     "Enable");
  }
  // Reached only by a value outside the enumerators listed above. It gives blank texts and no
  // trailing icon.
  return content("", "", "", std::nullopt, "", "");
}

}  // namespace core
