/*
 * Walks the generated list of key reads twice: once calling each read against a recording source,
 * once splitting each dotted key to tally keys and inner nodes per root. The tallies must match
 * the table of tree sizes and the fixed totals, so a change to a tree means changing both. The
 * source is built afresh for each key, which keeps the recorded requests separate.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "generated_key_reads.h"
#include "recording_source.h"

namespace lingoset {
namespace {

using generated::keyReads;
using test::RecordingSource;

// Cuts after each dot and then adds the rest, so a key without a dot gives one segment and
// "retry.button.default" gives three.
std::vector<std::string> segmentsOf(const std::string& key) {
  std::vector<std::string> segments;
  std::size_t start = 0;
  for (std::size_t dot = key.find('.'); dot != std::string::npos; dot = key.find('.', start)) {
    segments.push_back(key.substr(start, dot - start));
    start = dot + 1;
  }
  segments.push_back(key.substr(start));
  return segments;
}

// Every key of the list is read through its own getter chain, from the root
// class down, and asks the source for exactly that key.
TEST(KeyList, EveryKeyIsReadThroughItsGetters) {
  for (const generated::KeyRead& read : keyReads()) {
    const auto source = std::make_shared<RecordingSource>(RecordingSource::keyItself);

    EXPECT_EQ(read.read(source), read.key);
    EXPECT_EQ(source->asked(), std::vector<std::string>{read.key});
  }
}

// The list against the trees' published sizes, so that a lost, doubled or
// misplaced line shows.
TEST(KeyList, HoldsTheKeysAndInnerNodesOfEachTree) {
  struct TreeSize {
    std::size_t keys = 0;
    std::size_t innerNodes = 0;
    bool operator==(const TreeSize&) const = default;
  };
  const std::map<std::string, TreeSize> expected{
      {"common", {139, 45}},
      {"document", {333, 39}},
      {"facePhoto", {31, 9}},
      {"motion", {107, 14}},
      {"nfc", {85, 22}},
      {"retry", {21, 3}},
      {"welcome", {13, 4}},
      {"error", {38, 20}},
      {"biometricTokenRetrieval", {1, 0}},
      {"biometricTokenStorage", {1, 0}},
  };

  std::set<std::string> keys;
  std::map<std::string, std::set<std::string>> innerNodes;
  std::map<std::string, TreeSize> actual;
  std::size_t deepest = 0;
  for (const generated::KeyRead& read : keyReads()) {
    EXPECT_TRUE(keys.insert(read.key).second) << "listed twice: " << read.key;
    const std::vector<std::string> segments = segmentsOf(read.key);
    // Stops the test at a key without a dot, since what follows takes the first segment as root
    // and the last as leaf.
    ASSERT_GE(segments.size(), 2u) << read.key;
    deepest = std::max(deepest, segments.size());
    ++actual[segments.front()].keys;
    std::string path = segments.front();
    // Skips the root and the leaf: "common.alert.accessibility.error" adds "common.alert" and
    // "common.alert.accessibility". The set counts a path once however many keys share it.
    for (std::size_t i = 1; i + 1 < segments.size(); ++i) {
      path += "." + segments[i];
      innerNodes[segments.front()].insert(path);
    }
  }
  std::size_t innerNodeCount = 0;
  for (auto& [root, size] : actual) {
    size.innerNodes = innerNodes[root].size();
    innerNodeCount += size.innerNodes;
  }

  EXPECT_EQ(keyReads().size(), 769u);
  EXPECT_EQ(keys.size(), 769u);
  EXPECT_EQ(innerNodeCount, 156u);
  EXPECT_EQ(deepest, 7u);
  for (const auto& [root, size] : expected) {
    EXPECT_EQ(actual[root].keys, size.keys) << root;
    EXPECT_EQ(actual[root].innerNodes, size.innerNodes) << root;
  }
  // The loop above has already inserted any expected root that was absent, so a difference here
  // means a surplus root.
  EXPECT_EQ(actual.size(), expected.size()) << "a key lies under a root of no tree";
  for (const auto& [root, paths] : innerNodes) {
    for (const std::string& path : paths) {
      EXPECT_EQ(keys.count(path), 0u) << path << " is both a key and an inner node";
    }
  }
}

}  // namespace
}  // namespace lingoset
