// Rendered sounds kept on disk: a second renderer on the same folder reads what the first
// rendered; a file that is damaged, cut short or of another synthesizer version is rendered
// anew and replaced; a changed description never meets the old samples.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundCache.h"
#include "platform/audio/SoundLoader.h"
#include "platform/audio/SoundRenderer.h"
#include "platform/audio/Synth.h"

namespace tl::test {
namespace {

namespace fs = std::filesystem;

// Loads one short tone through renderers that share a folder, and tells from their counters
// whether the samples were rendered or read back. loadWith builds a new renderer for each call, so
// only the files on disk carry over from one load to the next. renderedNow makes the reference
// samples without naming a folder, and cacheFiles finds the stored file so that a test can count
// or damage it.
constexpr const char* kTone = "volume 0.5\nvoice a\n  wave square\n  notes A4:0.25 C5:0.25\n";

struct Loaded {
    std::vector<float> samples;
    SoundRenderer::Counts counts;
};

// What a fresh renderer (a fresh start of the game) makes of text with its cache in folder.
Loaded loadWith(const std::string& folder, const std::string& text, std::uint32_t version = kSynthVersion) {
    // The renderer lives only for this call; the result holds its own samples and counters, so it
    // stays valid afterwards.
    SoundRenderer renderer(1);
    renderer.setCacheFolder(folder, version);
    SoundLoad s = renderer.parse(text, "tone.sound");
    EXPECT_EQ(s.error, "");
    // A failed parse has already been reported by the check above; returning empty values avoids
    // following a null clip.
    if (!s.clip) return {};
    // The counters are read only once the renderer is idle, so that they no longer change.
    renderer.waitIdle();
    return {s.clip->wait(), renderer.counts()};
}

// The folder must exist, since directory_iterator throws otherwise. The order of the entries is
// unspecified, so callers take front() only after checking that there is exactly one.
std::vector<fs::path> cacheFiles(const std::string& folder) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder)) files.push_back(e.path());
    return files;
}

// The clip is used unchecked, so text must be a valid description.
std::vector<float> renderedNow(const std::string& text) { return parseSound(text, "tone.sound").clip->samples; }

TEST(SoundCache, FirstStartRendersAndStoresTheSecondReadsTheSameSamples) {
    TempDir dir("sound-cache");
    const std::string folder = dir.file("sounds");
    const Loaded first = loadWith(folder, kTone);
    EXPECT_EQ(first.counts.rendered, 1);
    EXPECT_EQ(first.counts.cached, 0);
    ASSERT_EQ(cacheFiles(folder).size(), 1u);  // and no temporary file left beside it

    const Loaded second = loadWith(folder, kTone);
    EXPECT_EQ(second.counts.rendered, 0);
    EXPECT_EQ(second.counts.cached, 1);
    EXPECT_EQ(second.counts.pending, 0);
    // Exact float equality is intended: storing and reading back must not alter a single bit of a
    // sample's value.
    EXPECT_EQ(second.samples, first.samples);
    EXPECT_EQ(second.samples, renderedNow(kTone));
}

TEST(SoundCache, ADamagedFileIsRenderedAnewAndReplaced) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
    };
    const std::vector<Case> cases = {
        {"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
        {"empty", [](const fs::path& f) { fs::resize_file(f, 0); }},
        {"a flipped sample bit",
         [](const fs::path& f) {
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             // The third byte from the end is changed by one bit, 0x10, which leaves the file's
             // length as it was.
             io.seekg(static_cast<std::streamoff>(fs::file_size(f) - 3));
             const char c = static_cast<char>(io.get() ^ 0x10);
             // Reading moved the position on by one, and a file stream needs a seek between a read
             // and a write.
             io.seekp(static_cast<std::streamoff>(fs::file_size(f) - 3));
             io.put(c);
         }},
        {"a flipped header byte",
         [](const fs::path& f) {
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             io.seekp(2);
             io.put('?');
         }},
        {"text of the right length",
         [](const fs::path& f) { std::ofstream(f, std::ios::binary) << std::string(fs::file_size(f), 'x'); }},
        {"longer", [](const fs::path& f) { std::ofstream(f, std::ios::binary | std::ios::app) << "more"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir("sound-cache");
        const std::string folder = dir.file("sounds");
        const Loaded first = loadWith(folder, kTone);
        // Stops here if there is not exactly one file, because front() on an empty vector is
        // undefined.
        ASSERT_EQ(cacheFiles(folder).size(), 1u);
        c.damage(cacheFiles(folder).front());

        const Loaded again = loadWith(folder, kTone);
        EXPECT_EQ(again.counts.rendered, 1);
        EXPECT_EQ(again.counts.cached, 0);
        EXPECT_EQ(again.samples, first.samples);
        const Loaded healed = loadWith(folder, kTone);  // the damaged file was replaced
        // Only a file written by the second load can satisfy this third one, as the text and
        // version are unchanged.
        EXPECT_EQ(healed.counts.cached, 1);
        EXPECT_EQ(healed.samples, first.samples);
    }
}

TEST(SoundCache, AnotherSynthesizerVersionOrAnotherDescriptionMisses) {
    TempDir dir("sound-cache");
    const std::string folder = dir.file("sounds");
    loadWith(folder, kTone);

    const Loaded newer = loadWith(folder, kTone, kSynthVersion + 1);
    EXPECT_EQ(newer.counts.rendered, 1);
    EXPECT_EQ(newer.counts.cached, 0);

    // Characters 7 to 9 of kTone are its volume, so "volume 0.5" becomes "volume 0.9" and all else
    // stays.
    const std::string louder = std::string(kTone).replace(7, 3, "0.9");
    const Loaded changed = loadWith(folder, louder);
    EXPECT_EQ(changed.counts.rendered, 1);
    EXPECT_EQ(changed.samples, renderedNow(louder));

    // Another version's file under this version's name is not taken for this version's.
    const SoundCache v1(folder), v2(folder, kSynthVersion + 1);
    std::string error;
    // The key is v1's and the sample count is the expected one, so neither gives v1 a reason to
    // refuse the file.
    ASSERT_TRUE(v2.store(v1.keyOf(kTone), std::vector<float>(renderedNow(kTone).size(), 0.25f), error)) << error;
    const SoundCache::Read read = v1.load(v1.keyOf(kTone), renderedNow(kTone).size());
    EXPECT_FALSE(read.samples.has_value());
    EXPECT_NE(read.problem, "");
}

TEST(SoundCache, AFolderThatCannotBeMadeKeepsNothingAndTheSoundStillPlays) {
    TempDir dir("sound-cache");
    std::ofstream(dir.file("taken")) << "a file where the folder would be";
    // "taken" is a regular file, so no directory can be created below it.
    const Loaded l = loadWith(dir.file("taken") + "/sounds", kTone);
    EXPECT_EQ(l.counts.rendered, 1);
    EXPECT_EQ(l.samples, renderedNow(kTone));
}

}  // namespace
}  // namespace tl::test
