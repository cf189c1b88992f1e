/*
 * Tests the sound manager's mixing callback, volume scaling, missing-name reporting and loading of
 * WAV files from a folder. MixerFixture puts one constant sample straight into soundLib and calls
 * the static mixaudio on a buffer pre-filled with 0xAB. The all-zero third mix shows that the
 * callback clears the buffer rather than adding to it. The wav helpers build little-endian RIFF
 * files by hand, and ScratchDir writes them, so loadLibrary, LoadFile and wavDamage are checked
 * against known bytes. Output is captured to check exactly what each case prints.
 */
#include "graphics/Sound.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// A manager with one sound "hum" of the given length whose every 16-bit sample is 0x1010 (4112).
struct MixerFixture {
    SoundManager m;
    explicit MixerFixture(uint32_t bytes) {
        sample s;
        s.data = static_cast<uint8_t*>(std::malloc(bytes));
        // Every byte is 0x10, so each 16-bit sample reads 0x1010 whichever byte order is used.
        std::memset(s.data, 0x10, bytes);
        s.dlen = bytes;
        m.soundLib.push_back(s);
        m.soundMap["hum"] = 0;
    }
    // len counts bytes, so the default 2048 gives 1024 int16 samples. The 0xAB fill shows any byte
    // the callback fails to write.
    std::vector<int16_t> mix(int len = 2048) {
        std::vector<uint8_t> buf(static_cast<size_t>(len), 0xAB);
        SoundManager::mixaudio(&m, buf.data(), len);
        std::vector<int16_t> out(buf.size() / 2);
        std::memcpy(out.data(), buf.data(), buf.size());
        return out;
    }
};

// Little-endian helpers for hand-written WAV files.
void put16(std::string& s, int v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& s, uint32_t v) {
    put16(s, static_cast<int>(v & 0xFFFF));
    put16(s, static_cast<int>(v >> 16));
}
// Builds a 44-byte PCM header followed by the data. The RIFF size is 36 plus the data length. For
// 22050 Hz stereo 16-bit, the byte rate is 22050 * 2 * 16 / 8 = 88200 and the block align is 4.
std::string wav(int rate, int channels, int bits, const std::string& pcm) {
    std::string s = "RIFF";
    put32(s, static_cast<uint32_t>(36 + pcm.size()));
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, 1);
    put16(s, channels);
    put32(s, static_cast<uint32_t>(rate));
    put32(s, static_cast<uint32_t>(rate * channels * bits / 8));
    put16(s, channels * bits / 8);
    put16(s, bits);
    s += "data";
    put32(s, static_cast<uint32_t>(pcm.size()));
    return s + pcm;
}

}  // namespace

// dpos counts bytes. 2048 are mixed in the first callback and the last 952 in the second. The
// finished sound is still listed at dpos 3000 and is removed by the third callback.
TEST(SoundMixer, A3000ByteSoundMixes2048Then952ThenIsRemoved) {
    MixerFixture f(3000);
    f.m.play("hum", 1.0f);
    ASSERT_EQ(f.m.curSounds.size(), 1u);

    std::vector<int16_t> first = f.mix();
    EXPECT_EQ(f.m.curSounds.front().dpos, 2048u);
    // Master 0.5 and play 1.0 mix at volume 64 of 128: half of 4112.
    for (int16_t v : first) ASSERT_EQ(v, 2056);

    std::vector<int16_t> second = f.mix();
    ASSERT_EQ(f.m.curSounds.size(), 1u);
    EXPECT_EQ(f.m.curSounds.front().dpos, 3000u);
    // 952 bytes are 476 samples. Everything after them is silence.
    for (size_t i = 0; i < second.size(); ++i) ASSERT_EQ(second[i], i < 476 ? 2056 : 0) << "sample " << i;

    std::vector<int16_t> third = f.mix();
    EXPECT_TRUE(f.m.curSounds.empty());
    for (int16_t v : third) ASSERT_EQ(v, 0);
}

TEST(SoundMixer, OverlappingPlaysAddAndEachIsVisitedOncePerCallback) {
    MixerFixture f(4096);
    f.m.play("hum", 1.0f);
    f.m.play("hum", 1.0f);
    std::vector<int16_t> out = f.mix();
    // Two plays each at 2056 add to 4112, with no clipping.
    for (int16_t v : out) ASSERT_EQ(v, 2 * 2056);
    ASSERT_EQ(f.m.curSounds.size(), 2u);
    for (const activeSample& a : f.m.curSounds) EXPECT_EQ(a.dpos, 2048u);

    // A third play started later runs on its own position; the ended ones go without skipping it.
    f.mix();
    // Both earlier plays are at 4096 and finished. The next callback removes them and advances
    // only this one.
    f.m.play("hum", 1.0f);
    out = f.mix();
    ASSERT_EQ(f.m.curSounds.size(), 1u);
    EXPECT_EQ(f.m.curSounds.front().dpos, 2048u);
    for (int16_t v : out) ASSERT_EQ(v, 2056);
}

TEST(SoundMixer, PlayVolumeIsClampedToZeroToOneAndMasterScales) {
    struct Case {
        float master, play;
        int16_t expected;
    } cases[] = {
        {0.5f, 1.0f, 2056},                                    // volume 64
        {1.0f, 1.0f, 4112},                                    // volume 128
        {1.0f, 0.25f, 1028},                                   // volume 32
        {1.0f, 1.0f / 0.2f, 4112},                             // standing next to a turret
        {1.0f, std::numeric_limits<float>::infinity(), 4112},  // standing on it
        {1.0f, -2.0f, 0},                                      // never inverts
        {1.0f, std::numeric_limits<float>::quiet_NaN(), 0},    // 1 / 0 * 0 style garbage stays silent
        {3.0f, 1.0f, 4112},                                    // master past 1 stays on the 0..128 scale
    };
    for (const Case& c : cases) {
        // A fresh fixture per case, so the master volume set in one case cannot carry into the
        // next.
        MixerFixture f(2048);
        f.m.setVolume(c.master);
        f.m.play("hum", c.play);
        std::vector<int16_t> out = f.mix();
        EXPECT_EQ(out[0], c.expected) << "master " << c.master << " play " << c.play;
        // The first and last samples match, so the whole buffer is at one level.
        EXPECT_EQ(out.back(), c.expected);
    }
}

// Two plays of the same unknown name print one line, and soundMap gains no entry for it.
TEST(SoundMixer, UnknownNameIsReportedOnceAndNeverBecomesASound) {
    MixerFixture f(100);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    f.m.play("nope", 1.0f);
    f.m.play("nope", 1.0f);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Sound nope was not found\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(f.m.curSounds.empty());
    EXPECT_EQ(f.m.soundMap.count("nope"), 0u);

    // An entry pointing past the library is treated as missing too.
    f.m.soundMap["stale"] = 5;
    testing::internal::CaptureStderr();
    f.m.play("stale", 1.0f);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Sound stale was not found\n");
    EXPECT_TRUE(f.m.curSounds.empty());
}

// Headless runs load no sounds: a long match of turret shots must not fill the console.
TEST(SoundMixer, WithNoSoundsLoadedPlayIsSilent) {
    // With an empty library there is no output at all, unlike the unknown-name case above, where a
    // library is loaded.
    SoundManager m;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    for (int i = 0; i < 100; ++i) m.play("LH" + std::to_string(1 + i % 4), 1.0f);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(m.curSounds.empty());
}

TEST(SoundLibrary, EverySoundTheGameUsesThatHasNoFileIsNamedOnceAtLoading) {
    ScratchDir dir;
    const std::string pcm(400, '\x10');
    for (const std::string& n : gameSoundNames())
        if (n != "place3" && n != "ON") dir.write(n + ".wav", wav(22050, 2, 16, pcm));
    SoundManager m;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    m.loadLibrary(dir.path());
    testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Missing sound place3 (no " + dir.file("place3.wav") + ")"), std::string::npos) << err;
    EXPECT_NE(err.find("Missing sound ON (no " + dir.file("ON.wav") + ")"), std::string::npos) << err;
    EXPECT_EQ(err.find("Missing sound OFF"), std::string::npos) << err;
    size_t lines = 0;
    // Each search resumes one past the last hit, so every "Missing sound" line is counted once.
    for (size_t at = err.find("Missing sound"); at != std::string::npos; at = err.find("Missing sound", at + 1)) ++lines;
    EXPECT_EQ(lines, 2u) << err;
    // Named at loading, so every placement after that is quiet about it.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    m.play("place3", 1.0f);
    m.play("place3", 1.0f);
    EXPECT_EQ(testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(m.curSounds.empty());
}

TEST(SoundLibrary, LoadsWavsOfTheFolderConvertedToTheDeviceFormat) {
    ScratchDir dir;
    // 16-bit stereo at 22050 Hz is already the device format: the bytes stay as they are.
    std::string pcm16;
    // (i * 97) % 20000 - 10000 stays within -10000..9999 and varies from sample to sample, so any
    // reordering or conversion of the 800 bytes would fail the memcmp.
    for (int i = 0; i < 400; ++i) put16(pcm16, (i * 97) % 20000 - 10000);
    dir.write("click.wav", wav(22050, 2, 16, pcm16));
    // 8-bit mono at 11025 Hz doubles three times: sample size, channels and rate.
    dir.write("hum.wav", wav(11025, 1, 8, std::string(1000, '\x90')));
    dir.write("notes.txt", "not a sound");
    // broken.wav is expected to print "Couldn't load"; notes.txt is expected to be skipped without
    // output.
    dir.write("broken.wav", "RIFF....WAVEjunk");

    SoundManager m;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    m.loadLibrary(dir.path());
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();

    ASSERT_EQ(m.soundLib.size(), 2u);
    ASSERT_EQ(m.soundMap.count("click"), 1u);
    ASSERT_EQ(m.soundMap.count("hum"), 1u);
    EXPECT_EQ(m.soundMap.count("notes"), 0u);
    EXPECT_NE(out.find("click.wav Loaded\n"), std::string::npos) << out;
    EXPECT_NE(out.find("hum.wav Loaded\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("notes"), std::string::npos) << out;
    EXPECT_NE(err.find("Couldn't load " + dir.file("broken.wav") + ": "), std::string::npos) << err;

    const sample& click = m.soundLib[static_cast<size_t>(m.soundMap["click"])];
    ASSERT_EQ(click.dlen, pcm16.size());
    EXPECT_EQ(std::memcmp(click.data, pcm16.data(), pcm16.size()), 0);

    const sample& hum = m.soundLib[static_cast<size_t>(m.soundMap["hum"])];
    // A multiple of 4 means whole 16-bit stereo frames. 1000 mono bytes doubled three times make
    // 8000, and the 64-byte allowance covers resampling rounding.
    EXPECT_EQ(hum.dlen % 4, 0u);
    EXPECT_NEAR(static_cast<double>(hum.dlen), 8000.0, 64.0);
    // 0x90 is +16 around the unsigned 8-bit midpoint, which is 4096 in 16 bits.
    int16_t mid;
    // Reads the frame at half the length, rounded down to a multiple of 4. For 8000 bytes that is
    // offset 4000.
    std::memcpy(&mid, hum.data + hum.dlen / 2 - (hum.dlen / 2) % 4, 2);
    EXPECT_NEAR(mid, 4096, 64);
}

TEST(SoundLibrary, MissingFolderIsReportedAndLeavesTheListAlone) {
    std::vector<std::string> files{"kept"};
    testing::internal::CaptureStderr();
    scanDirectory(files, "no-such-folder-here");
    // The exact message, with no newline, and the list keeps only its earlier entry.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Could not open no-such-folder-here Folder!");
    EXPECT_EQ(files, std::vector<std::string>{"kept"});

    ScratchDir dir;
    dir.write("a.wav", "x");
    scanDirectory(files, dir.path());
    // Only the appended part is sorted, because directory order is unspecified. "." and ".." are
    // among the appended entries.
    std::sort(files.begin() + 1, files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"kept", ".", "..", "a.wav"}));
}

TEST(SoundLibrary, AChunkLongerThanItsFileOrNoSamplesAtAllIsRefused) {
    ScratchDir dir;
    std::string good = wav(22050, 1, 8, std::string(101, '\x80'));  // an odd data chunk with no pad byte
    // The first 40 bytes run through the "data" tag. A huge length and 4 bytes of data follow.
    std::string huge = good.substr(0, 40);
    put32(huge, 0xB3495240u);  // a data chunk of about 3 GB in a file of a few bytes
    huge += "abcd";
    std::string longFmt = good;
    // Offset 16 is the low byte of the fmt chunk's size field, after "RIFF", the RIFF size, "WAVE"
    // and "fmt ".
    longFmt[16] = '\xFF';  // the fmt chunk claims more than the whole file
    struct Case {
        const char* name;
        std::string bytes;
        std::string damage;  // what the check before SDL finds
        std::string says;    // what loading it prints; empty: it loads
    } cases[] = {
        {"good.wav", good, "", ""},
        {"huge.wav", huge, "chunk data runs past the end of the file", "chunk data runs past the end of the file"},
        {"longfmt.wav", longFmt, "chunk fmt  runs past the end of the file", "chunk fmt  runs past the end of the file"},
        {"text.wav", "hello, not a sound at all", "not a RIFF WAVE file", "not a RIFF WAVE file"},
        {"empty.wav", wav(22050, 1, 8, ""), "", "it holds no samples"},
    };
    // Each case uses a fresh manager. empty.wav passes wavDamage but is still refused at load, so
    // damage and says differ only for it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write(c.name, c.bytes);
        EXPECT_EQ(wavDamage(dir.file(c.name)), c.damage);
        SoundManager m;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        m.LoadFile(dir.file(c.name), dir.path().size() + 1);
        testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(m.soundLib.size(), c.says.empty() ? 1u : 0u);
        if (!c.says.empty()) {
            EXPECT_NE(err.find(c.says), std::string::npos) << err;
        }
    }
}
