/*
 * Exercises the path a font takes from bytes or a file into fontconfig and on to Pango:
 * recognising its packing, reading its face, registering it, then finding and measuring with it by
 * name. Registrations go into font state shared by the whole process and outlast the test that
 * made them, so the tests give their renamed copies of DejaVu fonts names of their own. Repeated
 * registrations are judged from outside, by counting fontconfig's faces, the font generation, open
 * descriptors and file opens.
 */
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/ui/tests/ui_test_support.h"
#include "platform/ui/text/font_registration.h"
#include "platform/ui/text/internal/pango_text.h"
#include "platform/ui/text/pango_text_measurer.h"
#include "tests/support/open_descriptors.h"
#include "tests/support/test_fonts.h"
#include "tests/support/test_woff.h"
#include "tests/support/test_woff2.h"

namespace platform::ui {
namespace {

using kit::testing::kDejaVuFontFile;
using kit::testing::readFontFile;
using kit::testing::renamedFont;
using kit::testing::writeFontFile;

// Must not be the name of an installed font, or the test could not tell what registration changed.
const char* const kRenamedFamily = "Kit Test Sans";

// The family of the font Pango picks for `family`.
std::string resolvedFamily(const char* family) {
  const auto context = internal::newContext();
  std::unique_ptr<PangoFontDescription, decltype(&pango_font_description_free)> wanted(
      pango_font_description_from_string(family), pango_font_description_free);
  // Parsing a description string can take trailing words as a style or a size, so the family is
  // set again to the full name as given.
  pango_font_description_set_family(wanted.get(), family);
  // Pango falls back to another font when it does not know the family, so the family of the loaded
  // font shows whether the wanted one was found.
  internal::GObjectPtr<PangoFont> font(
      pango_font_map_load_font(internal::fontMap(), context.get(), wanted.get()));
  std::unique_ptr<PangoFontDescription, decltype(&pango_font_description_free)> found(
      pango_font_describe(font.get()), pango_font_description_free);
  // The returned characters belong to the description; they are copied into the string before the
  // description is freed.
  return pango_font_description_get_family(found.get());
}

class FontRegistrationTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so files of one test do not meet those of
  // another.
  testing::TemporaryFolder folder;
};

TEST_F(FontRegistrationTest, MakesTheFamilyOfAnApplicationFontKnown) {
  const auto file = folder.path() / "kit-test-sans.ttf";
  writeFontFile(file, renamedFont(readFontFile(kDejaVuFontFile), kRenamedFamily));
  // Without this check an installed font of the same name would let the test pass with no
  // registration at all.
  ASSERT_NE(resolvedFamily(kRenamedFamily), kRenamedFamily);

  const auto result = registerApplicationFont(file);

  const auto* registered = std::get_if<RegisteredFont>(&result);
  // The message after the check is evaluated just on failure, when the result holds the error that
  // std::get asks for.
  ASSERT_NE(registered, nullptr) << std::get<FontRegistrationError>(result).message();
  EXPECT_EQ(registered->families, std::vector<std::string>{kRenamedFamily});
  EXPECT_EQ(resolvedFamily(kRenamedFamily), kRenamedFamily);
}

TEST_F(FontRegistrationTest, RefusesWhatIsNoFont) {
  const auto garbage = folder.path() / "garbage.ttf";
  writeFontFile(garbage, std::vector<std::uint8_t>(4096, 0x5A));
  const auto empty = folder.path() / "empty.ttf";
  writeFontFile(empty, {});
  // Nothing ever writes to it: a check that waited for a writer would wait
  // for ever.
  const auto fifo = folder.path() / "fifo.ttf";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The last entry is the folder itself, so a path that exists but is a directory has to be
  // refused as well.
  for (const auto& file : {garbage, empty, fifo, folder.path() / "missing.ttf", folder.path()}) {
    const auto result = registerApplicationFont(file);
    const auto* error = std::get_if<FontRegistrationError>(&result);
    ASSERT_NE(error, nullptr) << file;
    EXPECT_EQ(error->file, file);
    EXPECT_FALSE(error->reason.empty());
    // Searching backwards from position 0 can match at the very start alone, so this asks whether
    // the message begins with the file's path.
    EXPECT_EQ(error->message().rfind(file.string() + ": ", 0), 0u) << error->message();
  }
}

// Fontconfig's own matching is looser: it ignores case and blanks in family names, reads ":bold"
// as part of a pattern, and substitutes a font for a generic family. The false rows hold such near
// misses. The true rows need the DejaVu fonts to be installed.
TEST(FontNameExistsTest, OnlyAnExactFamilyOrPostScriptNameCounts) {
  struct Case {
    const char* what;
    // A std::string rather than a C string, so that a name can hold a NUL. The row with one gives
    // the length 13 explicitly: 11 characters of "DejaVu Sans", the NUL and the x.
    std::string name;
    bool exists;
  };
  const Case cases[] = {
      {"a family", "DejaVu Sans", true},
      {"a second family of a face", "DejaVu Serif Condensed", true},
      {"a PostScript name", "DejaVuSans-Bold", true},
      {"a family in other case", "dejavu sans", false},
      {"a PostScript name in other case", "dejavusans-bold", false},
      {"a family without its blank", "DejaVuSerif Condensed", false},
      {"a family with a pattern's style", "DejaVu Sans:bold", false},
      {"a pattern's property alone", ":postscriptname=DejaVuSans", false},
      {"a family with a trailing blank", "DejaVu Sans ", false},
      {"a family with a NUL and more", std::string("DejaVu Sans\0x", 13), false},
      {"a generic family fontconfig substitutes", "sans-serif", false},
      {"a font no one has", "No Such Font Anywhere", false},
      {"nothing", "", false},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(fontNameExists(test.name), test.exists) << test.what << ": " << test.name;
    // A kept answer is the same answer.
    EXPECT_EQ(fontNameExists(test.name), test.exists) << test.what << ": " << test.name;
  }
}

TEST_F(FontRegistrationTest, ARegisteredFontsNamesExistFromItsRegistrationOn) {
  const std::string family = "Kit Name Check Sans";
  const std::string postScriptName = "KitNameCheckSans-Regular";
  const auto file = folder.path() / "kit-name-check-sans.ttf";
  writeFontFile(file, renamedFont(readFontFile(kDejaVuFontFile), family, postScriptName));
  // Asked before, so the answer is kept and must be dropped by registration.
  ASSERT_FALSE(fontNameExists(family));
  ASSERT_FALSE(fontNameExists(postScriptName));

  const auto result = registerApplicationFont(file);
  ASSERT_TRUE(std::holds_alternative<RegisteredFont>(result))
      << std::get<FontRegistrationError>(result).message();

  EXPECT_TRUE(fontNameExists(family));
  EXPECT_TRUE(fontNameExists(postScriptName));
  // The PostScript name without its "-Regular" part is neither of the font's two names.
  EXPECT_FALSE(fontNameExists("KitNameCheckSans"));
  // A text style may name the font by either.
  EXPECT_EQ(internal::drawingFamily(postScriptName), family);
  EXPECT_EQ(internal::drawingFamily(family), family);
  // A name that no font has comes back unchanged.
  EXPECT_EQ(internal::drawingFamily("No Such Font"), "No Such Font");
}

// The faces fontconfig holds from `file`.
int applicationFacesFrom(const std::filesystem::path& file) {
  int count = 0;
  // The null configuration stands for fontconfig's current one. The set belongs to fontconfig and
  // is not freed here; it may be null, which the loop treats as no faces.
  FcFontSet* application = FcConfigGetFonts(nullptr, FcSetApplication);
  for (int index = 0; application != nullptr && index < application->nfont; ++index) {
    FcChar8* from = nullptr;
    // The comparison yields a bool, so each face whose file is this path adds one. The string
    // stays owned by the pattern.
    count += FcPatternGetString(application->fonts[index], FC_FILE, 0, &from) == FcResultMatch &&
             file.string() == reinterpret_cast<const char*>(from);
  }
  return count;
}

// Registering the same file again adds nothing and reloads nothing; a file
// put in its place, or fonts cleared meanwhile, are registered anew.
TEST_F(FontRegistrationTest, AFileRegisteredAgainUnchangedIsNotAddedTwice) {
  const auto small = readFontFile(kit::testing::kSmallDejaVuFontFile);
  const auto file = folder.path() / "kit-again.ttf";
  writeFontFile(file, renamedFont(small, "Kit Again Mono", "KitAgainMono-First"));
  const auto faces = [&] { return applicationFacesFrom(file); };
  // An error becomes an empty list, so a failed registration shows up as a mismatch instead of an
  // exception from std::get.
  const auto familiesOf = [](const FontRegistrationResult& result) {
    const auto* registered = std::get_if<RegisteredFont>(&result);
    return registered ? registered->families : std::vector<std::string>{};
  };
  ASSERT_EQ(familiesOf(registerApplicationFont(file)), std::vector<std::string>{"Kit Again Mono"});
  // Taken after the first registration, so that a later difference can come just from registering
  // again.
  const auto generation = internal::fontGeneration();

  EXPECT_EQ(familiesOf(registerApplicationFont(file)), std::vector<std::string>{"Kit Again Mono"});
  EXPECT_EQ(faces(), 1);
  EXPECT_EQ(internal::fontGeneration(), generation) << "nothing to reload";

  const auto replacement = folder.path() / "replacement.ttf";
  writeFontFile(replacement, renamedFont(small, "Kit Again Other", "KitAgainOther-Second"));
  // The path stays the same while the file behind it becomes another one, so the path alone cannot
  // decide whether a font is already registered.
  std::filesystem::rename(replacement, file);
  EXPECT_FALSE(familiesOf(registerApplicationFont(file)).empty());
  EXPECT_TRUE(fontNameExists("KitAgainOther-Second")) << "a file put in its place";

  // Empties the application fonts directly in fontconfig, without going through the registration
  // code. A registration that trusted its own record of earlier files would then wrongly find
  // nothing to do.
  FcConfigAppFontClear(nullptr);
  internal::reloadFonts();
  ASSERT_FALSE(fontNameExists("KitAgainOther-Second"));
  EXPECT_FALSE(familiesOf(registerApplicationFont(file)).empty());
  EXPECT_TRUE(fontNameExists("KitAgainOther-Second")) << "registered again after a clear";
}

// Drawn with the font a PostScript name names: a monospaced one here, where
// the system's sans-serif is not.
TEST_F(FontRegistrationTest, TextInAPostScriptNameIsMeasuredWithThatFont) {
  const auto file = folder.path() / "kit-mono.ttf";
  writeFontFile(file, renamedFont(readFontFile(kit::testing::kSmallDejaVuFontFile),
                                  "Kit Measure Mono", "KitMeasureMono-Oblique"));
  ASSERT_TRUE(std::holds_alternative<RegisteredFont>(registerApplicationFont(file)));
  const PangoTextMeasurer measurer;
  TextStyle style;
  for (const char* name : {"KitMeasureMono-Oblique", "Kit Measure Mono"}) {
    style.family = name;
    // Four narrow letters are as wide as four wide ones just in a monospaced font, so equal widths
    // show that the named font was used and not a fallback.
    EXPECT_EQ(measurer.measure("iiii", style, std::nullopt).width,
              measurer.measure("MMMM", style, std::nullopt).width)
        << name;
  }
  // The counterpart: with no family named the widths differ, which shows that the comparison above
  // can fail.
  style.family = "";
  EXPECT_NE(measurer.measure("iiii", style, std::nullopt).width,
            measurer.measure("MMMM", style, std::nullopt).width);
}

TEST(ReadFontFaceTest, ReadsThePostScriptNameOfWhatFreeTypeTakesForAFont) {
  const auto dejaVu = readFontFile(kDejaVuFontFile);
  const auto renamed = renamedFont(dejaVu, "Kit Face Sans", "KitFaceSans-Book");
  const auto woff2 = kit::testing::woff2Of(renamed);
  // An empty result would be refused for being empty, and the row for the font cut short would
  // then prove nothing.
  ASSERT_FALSE(woff2.empty());
  auto woff2Cut = woff2;
  woff2Cut.resize(woff2.size() / 2);
  const std::string page = "<!DOCTYPE html><html><body>Not found</body></html>";

  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    // Has three states: an empty outer value means no face is read, an empty inner value means a
    // face without a PostScript name, and otherwise the name is given.
    std::optional<std::optional<std::string>> postScriptName;  // outer: a face is read
  };
  const Case cases[] = {
      {"a TrueType font", dejaVu, std::optional<std::string>("DejaVuSans")},
      {"a renamed font", renamed, std::optional<std::string>("KitFaceSans-Book")},
      {"a font without a PostScript name", renamedFont(dejaVu, "Kit Face Sans", ""),
       std::optional<std::string>()},
      {"a WOFF2 font", woff2, std::optional<std::string>("KitFaceSans-Book")},
      {"a WOFF2 font cut short", woff2Cut, std::nullopt},
      {"the first bytes of a font", {dejaVu.begin(), dejaVu.begin() + 2048}, std::nullopt},
      {"an HTML page", {page.begin(), page.end()}, std::nullopt},
      {"bytes of one value", std::vector<std::uint8_t>(4096, 0x5A), std::nullopt},
      {"nothing", {}, std::nullopt},
  };
  for (const auto& test : cases) {
    const auto face = readFontFace(test.bytes);
    // Stops the test on a mismatch, so the expected name below is dereferenced just when the row
    // has one.
    ASSERT_EQ(face.has_value(), test.postScriptName.has_value()) << test.what;
    if (face) {
      EXPECT_EQ(face->postScriptName, *test.postScriptName) << test.what;
    }
  }
}

// The short OTTO and ttcf rows are not complete fonts, so the answer comes from the leading bytes
// and says nothing about whether the font can be read. Those tags are four bytes long, hence the
// row with three bytes, which must give no packing.
TEST(FontPackingTest, TellsPlainFontsFromWrappedOnesAndFromWhatIsNoFont) {
  const auto dejaVu = readFontFile(kDejaVuFontFile);
  const std::string page = "<html>";
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::optional<FontPacking> packing;
  } cases[] = {
      {"a TrueType font", dejaVu, FontPacking::plain},
      {"an OpenType font with CFF outlines", {'O', 'T', 'T', 'O', 0, 1}, FontPacking::plain},
      {"a collection", {'t', 't', 'c', 'f', 0, 1}, FontPacking::plain},
      {"a WOFF 1.0 font", kit::testing::woffOf(dejaVu), FontPacking::woff},
      {"a WOFF2 font", kit::testing::woff2Of(dejaVu), FontPacking::woff2},
      {"an HTML page", {page.begin(), page.end()}, std::nullopt},
      {"three bytes of a font", {0, 1, 0}, std::nullopt},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(fontPacking(test.bytes), test.packing) << test.what;
  }
}

// A wrapped font is read only when what it unpacks to could be a font and
// is not many times its packed size: a packing bomb is refused before
// anything is unpacked.
TEST(ReadFontFaceTest, AWrappedFontIsReadOnlyWhenItUnpacksToWhatAFontCanBe) {
  const auto font = renamedFont(readFontFile(kit::testing::kSmallDejaVuFontFile), "Kit Packed Mono",
                                "KitPackedMono-Oblique");
  // One MiB above the limit, so that the limit itself has to cause the refusal whatever its value.
  const std::uint32_t pastTheCap = kMaximumUnpackedFontSize + (1 << 20);
  const auto honest = kit::testing::woffOf(font);
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool read;
  } cases[] = {
      {"a WOFF 1.0 font", honest, true},
      {"a WOFF2 font", kit::testing::woff2Of(font), true},
      {"a WOFF 1.0 font whose tables unpack past the cap", kit::testing::woffOf(font, pastTheCap),
       false},
      {"the same claiming a small unpacked size",
       kit::testing::woffOf(font, pastTheCap, static_cast<std::uint32_t>(font.size())), false},
      {"a WOFF 1.0 font unpacking to far more than its size", kit::testing::woffOf(font, 8 << 20),
       false},
      {"a WOFF2 font unpacking to far more than its size", kit::testing::woff2Of(font, 8 << 20),
       false},
      {"a WOFF2 font whose tables unpack past the cap", kit::testing::woff2Of(font, pastTheCap),
       false},
  };
  for (const auto& test : cases) {
    // An empty input would be refused too, and the rows that expect a refusal would pass without
    // testing their case.
    ASSERT_FALSE(test.bytes.empty()) << test.what;
    const auto face = readFontFace(test.bytes);
    ASSERT_EQ(face.has_value(), test.read) << test.what << ": " << test.bytes.size() << " bytes";
    if (face) {
      EXPECT_EQ(face->postScriptName, "KitPackedMono-Oblique") << test.what;
      ASSERT_TRUE(face->unwrapped) << test.what;
      // The unwrapped bytes must be a font in their own right, readable by the same function and
      // with the same name.
      EXPECT_EQ(readFontFace(*face->unwrapped)->postScriptName, "KitPackedMono-Oblique");
    }
  }
}

TEST_F(FontRegistrationTest, AFontHeldInMemoryIsRegisteredAndStaysDrawable) {
  const std::string family = "Kit Memory Mono";
  const auto font = renamedFont(readFontFile(kit::testing::kSmallDejaVuFontFile), family,
                                "KitMemoryMono-Oblique");
  ASSERT_FALSE(fontNameExists("KitMemoryMono-Oblique"));

  // Neither attempt may leave a trace: bytes that are no font, and a WOFF2 wrapping, which
  // registration refuses even though the font inside is good. The plain bytes are accepted further
  // down.
  EXPECT_TRUE(std::holds_alternative<FontRegistrationError>(
      registerApplicationFont(std::vector<std::uint8_t>(4096, 0x5A))));
  EXPECT_TRUE(std::holds_alternative<FontRegistrationError>(
      registerApplicationFont(kit::testing::woff2Of(font))));
  EXPECT_FALSE(fontNameExists("KitMemoryMono-Oblique"));

  const auto result = registerApplicationFont(font);

  const auto* registered = std::get_if<RegisteredFont>(&result);
  ASSERT_NE(registered, nullptr) << std::get<FontRegistrationError>(result).message();
  EXPECT_EQ(registered->families, std::vector<std::string>{family});
  EXPECT_TRUE(fontNameExists("KitMemoryMono-Oblique"));
  // Drawn with it: the font is monospaced, the system's sans-serif is not.
  const PangoTextMeasurer measurer;
  TextStyle style;
  style.family = "KitMemoryMono-Oblique";
  EXPECT_EQ(measurer.measure("iiii", style, std::nullopt).width,
            measurer.measure("MMMM", style, std::nullopt).width);
}

// Every run that fetches a font registers it again: the same bytes, from
// memory or from a file, are added once, and hold no further descriptor.
TEST_F(FontRegistrationTest, TheSameBytesAreRegisteredOnceFromMemoryOrFromAFile) {
  const auto small = readFontFile(kit::testing::kSmallDejaVuFontFile);
  // Counts the faces of the application set whatever their source, since a font from memory has no
  // path known to the test to look for.
  const auto applicationFonts = [] {
    const FcFontSet* application = FcConfigGetFonts(nullptr, FcSetApplication);
    return application != nullptr ? application->nfont : 0;
  };
  int made = 0;
  // The trailing underscore keeps the name apart from the keyword register. Each call from a file
  // writes a new path, so a repeat can be recognised by its bytes and not by its name.
  const auto register_ = [&](const std::vector<std::uint8_t>& bytes, bool fromFile) {
    if (!fromFile) return registerApplicationFont(bytes);
    const auto file = folder.path() / ("copy-" + std::to_string(++made) + ".ttf");
    writeFontFile(file, bytes);
    return registerApplicationFont(file);
  };
  const struct {
    const char* what;
    bool firstFromFile, thenFromFile;
  } cases[] = {
      {"from memory, then from memory", false, false},
      {"from memory, then from a file", false, true},
      {"from a file, then from memory", true, false},
      {"from a file, then from another file", true, true},
  };
  char letter = 'A';
  for (const auto& test : cases) {
    const std::string family = std::string("Kit Twice Mono ") + letter;
    // The letter moves on after both names have used it, so the first row has "Kit Twice Mono A"
    // with "KitTwiceMono-A" and the next row has B. A shared name would let one row find the font
    // of another.
    const auto font = renamedFont(small, family, std::string("KitTwiceMono-") + letter++);
    ASSERT_TRUE(std::holds_alternative<RegisteredFont>(register_(font, test.firstFromFile)))
        << test.what;
    // The three baselines are taken after the first registration, so what they measure is the
    // repeats alone.
    const auto fonts = applicationFonts();
    const auto open = kit::testing::openDescriptors();
    const auto generation = internal::fontGeneration();

    // Several repeats, so that something left behind by each run adds up.
    for (int run = 0; run < 3; ++run) {
      const auto again = register_(font, test.thenFromFile);
      const auto* registered = std::get_if<RegisteredFont>(&again);
      ASSERT_NE(registered, nullptr) << test.what;
      EXPECT_EQ(registered->families, std::vector<std::string>{family}) << test.what;
    }

    EXPECT_EQ(applicationFonts(), fonts) << test.what;
    EXPECT_EQ(kit::testing::openDescriptors(), open) << test.what;
    EXPECT_EQ(internal::fontGeneration(), generation) << test.what << ": nothing to reload";
    EXPECT_TRUE(fontNameExists(family)) << test.what;
  }
  // Other bytes of the same size, registered before from memory and from a
  // file, are another font.
  const auto sized = [&](char which) {
    return renamedFont(small, std::string("Kit Sized Mono ") + which,
                       std::string("KitSizedMono-") + which);
  };
  ASSERT_TRUE(std::holds_alternative<RegisteredFont>(register_(sized('A'), false)));
  ASSERT_TRUE(std::holds_alternative<RegisteredFont>(register_(sized('B'), true)));
  for (const auto& [which, fromFile] : {std::pair{'C', false}, std::pair{'D', true}}) {
    const auto font = sized(which);
    // Unequal sizes would tell the fonts apart without a look at their bytes, and the case meant
    // here would go untested.
    ASSERT_EQ(font.size(), sized('A').size());
    const auto fonts = applicationFonts();

    const auto result = register_(font, fromFile);

    ASSERT_TRUE(std::holds_alternative<RegisteredFont>(result)) << which;
    EXPECT_EQ(std::get<RegisteredFont>(result).families,
              std::vector<std::string>{std::string("Kit Sized Mono ") + which});
    EXPECT_EQ(applicationFonts(), fonts + 1) << which;
  }
}

// A file registered after another of the same bytes is held as that one;
// once that one changes or goes, the file is no longer taken as held.
TEST_F(FontRegistrationTest, AFileHeldAsAnotherCountsOnlyWhileThatOneIsUnchanged) {
  const auto small = readFontFile(kit::testing::kSmallDejaVuFontFile);
  const struct {
    const char* what;
    // Receives the path of the first file and alters what is there between two registrations of
    // the copy.
    std::function<void(const std::filesystem::path& held)> change;
  } cases[] = {
      {"the file it is held as replaced",
       [&](const std::filesystem::path& held) {
         const auto other = held.parent_path() / "other.ttf";
         writeFontFile(other, renamedFont(small, "Kit Held Other", "KitHeldOther-Oblique"));
         // Written beside the target and then renamed over it, so the held path changes to another
         // file in one step and its old content is not overwritten in place.
         std::filesystem::rename(other, held);
       }},
      {"the file it is held as removed",
       [](const std::filesystem::path& held) { std::filesystem::remove(held); }},
  };
  char letter = 'A';
  for (const auto& test : cases) {
    const std::string family = std::string("Kit Held Mono ") + letter;
    const auto font = renamedFont(small, family, std::string("KitHeldMono-") + letter++);
    const auto held = folder.path() / (family + ".ttf");
    const auto copy = folder.path() / (family + " copy.ttf");
    writeFontFile(held, font);
    writeFontFile(copy, font);
    ASSERT_TRUE(std::holds_alternative<RegisteredFont>(registerApplicationFont(held)));
    ASSERT_TRUE(std::holds_alternative<RegisteredFont>(registerApplicationFont(copy)));
    // The copy has the same bytes as the first file, so its registration succeeds without adding a
    // face under its own path. The rest of the test depends on this starting point.
    ASSERT_EQ(applicationFacesFrom(copy), 0) << test.what << ": held as the first";

    test.change(held);
    const auto again = registerApplicationFont(copy);

    ASSERT_TRUE(std::holds_alternative<RegisteredFont>(again)) << test.what;
    EXPECT_EQ(std::get<RegisteredFont>(again).families, std::vector<std::string>{family})
        << test.what;
    // Fontconfig knows a font by its file, so leaning on the first path would now mean drawing
    // with another font or with a missing file.
    EXPECT_EQ(applicationFacesFrom(copy), 1) << test.what << ": its own bytes are what is drawn";
  }
}

// Counts the opens of files, as the kernel reports them. It tells opens
// apart only when each is closed before the next: the kernel merges an event
// into the same one just before it, so opens that overlap count once.
// Throws when the kernel gives no watch.
class OpenCounter {
 public:
  explicit OpenCounter(const std::vector<std::filesystem::path>& files)
      : watcher_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    // A constructor that throws does not run the destructor. Here there is no descriptor to close
    // yet.
    if (watcher_ < 0) throw std::system_error(errno, std::generic_category(), "inotify_init1");
    for (const auto& file : files) {
      // Closes too, so that opens in a row are events apart.
      const int watch = ::inotify_add_watch(watcher_, file.c_str(), IN_OPEN | IN_CLOSE);
      if (watch < 0) {
        // Saved first because close may overwrite errno. The descriptor has to be closed by hand,
        // as the destructor will not run after the throw.
        const int error = errno;
        ::close(watcher_);
        throw std::system_error(error, std::generic_category(),
                                "inotify_add_watch " + file.string());
      }
      // Kept in the order of the files, so that an index means the same file in watches_, in
      // opens_ and in the result.
      watches_.push_back(watch);
    }
    opens_.assign(watches_.size(), 0);
  }
  ~OpenCounter() { ::close(watcher_); }
  // A copy would own the same descriptor and close it a second time.
  OpenCounter(const OpenCounter&) = delete;
  OpenCounter& operator=(const OpenCounter&) = delete;

  // The opens of each file so far: the kernel reports each as it happens.
  std::vector<int> opens() {
    // Aligned for inotify_event because the events are read in place through a cast pointer.
    alignas(inotify_event) char buffer[4096];
    // The descriptor does not block, so once the queue is drained read returns -1 and the loop
    // ends instead of waiting for further events.
    for (ssize_t got; (got = ::read(watcher_, buffer, sizeof buffer)) > 0;) {
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        for (std::size_t index = 0; index < watches_.size(); ++index) {
          // Close events are read as well but add nothing; the comparison adds 1 just for an open
          // of this watch.
          opens_[index] += event->wd == watches_[index] && (event->mask & IN_OPEN) != 0;
        }
        // Events vary in length: a fixed header is followed by len bytes of name, so the step has
        // to include both.
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return opens_;
  }

 private:
  int watcher_;
  std::vector<int> watches_;
  // Running totals since construction: reading removes events from the queue, so a second call
  // adds to these counts instead of starting again.
  std::vector<int> opens_;
};

// What is compared is what was checked: a registration opens each file it
// compares once, and reads it through that descriptor.
TEST_F(FontRegistrationTest, ARegistrationOpensEachFileItComparesOnce) {
  const auto small = readFontFile(kit::testing::kSmallDejaVuFontFile);
  const auto font = renamedFont(small, "Kit Opened Mono", "KitOpenedMono-Oblique");
  const auto first = folder.path() / "first.ttf";
  const auto copy = folder.path() / "copy.ttf";
  writeFontFile(first, font);
  writeFontFile(copy, font);
  ASSERT_TRUE(std::holds_alternative<RegisteredFont>(registerApplicationFont(first)));
  {
    // Created after both files were written and the first was registered, so those opens are not
    // counted.
    OpenCounter counter({first, copy});

    ASSERT_TRUE(std::holds_alternative<RegisteredFont>(registerApplicationFont(copy)));

    // One open for the copy being registered and one for the first file it is compared with. A
    // second open by path could reach a different file from the one checked.
    EXPECT_EQ(counter.opens(), (std::vector<int>{1, 1}))
        << "a file with the bytes of a registered one";
    EXPECT_EQ(applicationFacesFrom(copy), 0);
  }
  {
    const auto other = renamedFont(small, "Kit Opened Disc", "KitOpenedDisc-Oblique");
    // The two family names are equally long, as are the PostScript names. Equal sizes make the
    // registration look into the registered file, which is the open to be counted.
    ASSERT_EQ(other.size(), font.size());
    OpenCounter counter({first});

    ASSERT_TRUE(std::holds_alternative<RegisteredFont>(registerApplicationFont(other)));

    // The new font comes from memory, so the one open is that of the registered file.
    EXPECT_EQ(counter.opens(), std::vector<int>{1})
        << "other bytes of a registered file's size, from memory";
  }
}

TEST_F(FontRegistrationTest, AWoff2FontIsRegisteredAsTheFontItWraps) {
  const std::string family = "Kit Woff Sans";
  const auto font = renamedFont(readFontFile(kDejaVuFontFile), family, "KitWoffSans-Regular");
  const auto wrapped = folder.path() / "kit-woff-sans.woff2";
  writeFontFile(wrapped, kit::testing::woff2Of(font));

  // Registration does not unwrap by itself: the WOFF2 file is refused and its name stays unknown.
  // The caller has to read the face first and register the unwrapped bytes.
  const auto refused = registerApplicationFont(wrapped);
  ASSERT_TRUE(std::holds_alternative<FontRegistrationError>(refused));
  EXPECT_FALSE(fontNameExists("KitWoffSans-Regular"));

  const auto face = readFontFace(readFontFile(wrapped));
  ASSERT_TRUE(face && face->unwrapped);
  const auto unwrapped = folder.path() / "kit-woff-sans.ttf";
  // Written as a file of its own, since it is the unwrapped font and not the WOFF2 file that
  // fontconfig is to hold.
  writeFontFile(unwrapped, *face->unwrapped);
  const auto result = registerApplicationFont(unwrapped);

  ASSERT_TRUE(std::holds_alternative<RegisteredFont>(result))
      << std::get<FontRegistrationError>(result).message();
  EXPECT_TRUE(fontNameExists("KitWoffSans-Regular"));
  // Goes beyond the name check: Pango must also load this font for the family instead of a
  // fallback.
  EXPECT_EQ(resolvedFamily(family.c_str()), family);
}

}  // namespace
}  // namespace platform::ui
