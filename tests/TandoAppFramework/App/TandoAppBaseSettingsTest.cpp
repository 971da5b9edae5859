// The application base's settings store, properties file and whole-file helpers.

#include "TandoAppFramework/App/TandoAppBase.h"

#include "TandoAppFramework/Base/Buffer.h"
#include "TandoAppFramework/Platform/PlatformFunctions.h"
#include "TandoAppFramework/Platform/PreferencesStore.h"
#include "support/PreferencesFixtures.h"
#include "support/ReplacementCounter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Tando;
using namespace PreferencesFixtures;

// The settings of this program live in a test folder, never the user's.
[[maybe_unused]] static const bool sConfigRedirected =
    PreferencesFixtures::RedirectConfigHome("TandoAppFramework_App_TandoAppBaseSettingsTest");

namespace {

// Every test starts from an empty settings store.
class SettingsTest : public ::testing::Test {
protected:
    // The store is shared by the whole process and outlives each test's own application object, so
    // leftovers of one test would reach the next. The callback's true accepts the change, and a
    // failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(PreferencesStore::Application().Update([](PreferenceMap& values) {
            values.clear();
            return true;
        }));
    }

    // A failed read is reported with its key and the test goes on with -999, a value no test here
    // stores.
    int StoredInteger(const std::string& key)
    {
        int value = -999;
        EXPECT_TRUE(app.RegistryReadInteger(key, &value)) << key;
        return value;
    }

    TandoAppBase app;
};

// Takes the length from the buffer and not from a terminator, so zero bytes inside the data take
// part in the comparison.
std::string BufferText(const Buffer& buffer)
{
    return std::string(reinterpret_cast<const char*>(buffer.GetDataPtr()), static_cast<size_t>(buffer.GetDataLen()));
}

} // namespace

// ---------------------------------------------------------------------------
// Settings store

TEST_F(SettingsTest, TextEncodingIsUtf8)
{
    EXPECT_EQ(GetApplicationTextEncoding(), 0x08000100u);
}

TEST_F(SettingsTest, IntegersAndTextsRoundTrip)
{
    const int numbers[] = {0, 1, -1, INT32_MAX, INT32_MIN};
    for (int n : numbers) {
        ASSERT_TRUE(app.RegistryWriteInteger("Number", n));
        EXPECT_EQ(StoredInteger("Number"), n);
    }
    // The name holds a two-byte UTF-8 character, which must come back byte for byte.
    ASSERT_TRUE(app.RegistryWriteString("CurUser", "J\xC3\xB6rg"));
    std::string text;
    ASSERT_TRUE(app.RegistryReadString("CurUser", &text));
    EXPECT_EQ(text, "J\xC3\xB6rg");
    // An empty text is a stored value and not a missing one: the read succeeds and clears what the
    // variable held from the read before.
    ASSERT_TRUE(app.RegistryWriteString("Empty", ""));
    ASSERT_TRUE(app.RegistryReadString("Empty", &text));
    EXPECT_EQ(text, "");

    int untouched = 42;
    EXPECT_FALSE(app.RegistryReadInteger("Missing", &untouched));
    EXPECT_EQ(untouched, 42);
}

TEST_F(SettingsTest, TextsUpTo255BytesReadBack)
{
    // The limit lies in the read, not in the write: 256 bytes are stored without complaint, but
    // RegistryReadString then refuses them.
    std::string fits(255, 'a');
    std::string tooLong(256, 'b');
    ASSERT_TRUE(app.RegistryWriteString("Fits", fits));
    ASSERT_TRUE(app.RegistryWriteString("TooLong", tooLong));
    std::string text = "unchanged";
    ASSERT_TRUE(app.RegistryReadString("Fits", &text));
    EXPECT_EQ(text, fits);
    EXPECT_FALSE(app.RegistryReadString("TooLong", &text));
    EXPECT_EQ(text, fits) << "a failed read leaves the caller's text";

    // RegistryRead itself: the buffer holds the length plus the NUL.
    unsigned char buffer[8];
    // The fill pattern makes a stray write visible: "abc" and its NUL take bytes 0 to 3, so byte 4
    // must still be 0x55.
    std::memset(buffer, 0x55, sizeof buffer);
    uint32_t kind = 9;
    // On the way in, the length is the room for the text without its NUL. 3 is just enough for
    // "abc", though four bytes get written, and 2 makes the same read fail.
    uint32_t length = 3;
    ASSERT_TRUE(app.RegistryWriteString("Three", "abc"));
    EXPECT_TRUE(app.RegistryRead("Three", &kind, buffer, &length));
    EXPECT_EQ(kind, 0u);
    EXPECT_STREQ(reinterpret_cast<char*>(buffer), "abc");
    EXPECT_EQ(buffer[4], 0x55) << "nothing past the NUL";
    length = 2;
    EXPECT_FALSE(app.RegistryRead("Three", &kind, buffer, &length));
}

TEST_F(SettingsTest, KindsDoNotMix)
{
    // The zero byte in the middle would cut the value short if binary data were ever handled as
    // text.
    const unsigned char blob[] = {1, 2, 3, 0, 5};
    ASSERT_TRUE(app.RegistryWrite("Blob", 2, blob, sizeof blob));
    ASSERT_TRUE(app.RegistryWriteString("Text", "12"));
    ASSERT_TRUE(app.RegistryWriteInteger("Number", 12));
    // The launch tracker keeps kinds the settings never read.
    ASSERT_TRUE(PreferencesStore::Application().SetValue("Flag", PreferenceValue::Boolean(true)));

    unsigned char buffer[16];
    // One byte less than the buffer, because a text read adds a NUL beyond the given length.
    uint32_t length = sizeof buffer - 1;
    uint32_t kind = 7;
    // The read fails but still reports the stored kind 2, so a caller can tell binary data from a
    // missing key. The boolean below has no such number and leaves the preset 7.
    EXPECT_FALSE(app.RegistryRead("Blob", &kind, buffer, &length)) << "binary data is not readable";
    EXPECT_EQ(kind, 2u);
    kind = 7;
    EXPECT_FALSE(app.RegistryRead("Flag", &kind, buffer, &length));
    EXPECT_EQ(kind, 7u) << "another kind leaves the caller's kind";

    // Nothing is converted between kinds: the text "12" does not read as the number 12, nor the
    // number as a text.
    int number = 0;
    std::string text;
    EXPECT_FALSE(app.RegistryReadInteger("Text", &number));
    EXPECT_FALSE(app.RegistryReadInteger("Blob", &number));
    EXPECT_FALSE(app.RegistryReadString("Number", &text));
    EXPECT_FALSE(app.RegistryReadString("Blob", &text));
    EXPECT_EQ(StoredInteger("Number"), 12);
}

TEST_F(SettingsTest, IntegerReadOfTextsAroundFourBytesStaysInItsBuffer)
{
    // Texts that fill the integer's four bytes, with and without room for the
    // NUL; the sanitizer sees any byte written past the buffer.
    for (const char* text : {"abc", "abcd", "abcde"}) {
        ASSERT_TRUE(app.RegistryWriteString("Text", text));
        // The key holds a text, so the integer read has to fail whatever its length, and the
        // preset 41 shows that no text bytes leaked into the caller's number.
        int number = 41;
        EXPECT_FALSE(app.RegistryReadInteger("Text", &number)) << text;
        EXPECT_EQ(number, 41) << text;
    }
}

TEST_F(SettingsTest, BadWritesFailAndKeepTheOldValue)
{
    ASSERT_TRUE(app.RegistryWriteString("Name", "old"));
    const unsigned char one[4] = {1, 0, 0, 0};
    EXPECT_FALSE(app.RegistryWrite("Name", 3, one, 4)) << "unknown kind";
    // Here 0xC3 announces a two-byte character, but a space follows in place of the continuation
    // byte. The next two are well formed at first sight: ED A0 80 would be the surrogate U+D800,
    // and C0 AF spells the slash in two bytes where one is enough.
    EXPECT_FALSE(app.RegistryWriteString("Name", "bad \xC3 byte")) << "not UTF-8";
    EXPECT_FALSE(app.RegistryWriteString("Name", "\xED\xA0\x80")) << "a surrogate";
    EXPECT_FALSE(app.RegistryWriteString("Name", "\xC0\xAF")) << "an overlong form";
    // Keys must be valid UTF-8 as well, and the byte 0xFF never occurs in it.
    EXPECT_FALSE(app.RegistryWriteInteger("bad \xFF key", 1));
    // A null pointer is refused even with length 0, whereas an empty text written through
    // RegistryWriteString is accepted.
    EXPECT_FALSE(app.RegistryWrite("Name", 0, nullptr, 0));
    std::string text;
    ASSERT_TRUE(app.RegistryReadString("Name", &text));
    EXPECT_EQ(text, "old");
    // A valid four-byte character goes through under the same key, so the refusals above came from
    // the bytes and not from the key.
    EXPECT_TRUE(app.RegistryWriteString("Name", "\xF0\x9F\x8E\xB1 ok"));
}

TEST_F(SettingsTest, ReadFromRegistryAppliesTheStoredKeys)
{
    TandoAppBase fresh;
    // Reading is also a write: on an empty store it leaves the volumes at their defaults and marks
    // the run by storing InProgress as 1.
    fresh.ReadFromRegistry();
    EXPECT_TRUE(fresh.mSettingsRead);
    EXPECT_DOUBLE_EQ(fresh.mMusicVolume, 0.85) << "missing keys keep the defaults";
    EXPECT_DOUBLE_EQ(fresh.mSfxVolume, 0.85);
    EXPECT_EQ(fresh.mMuteCount, 0);
    EXPECT_EQ(StoredInteger("InProgress"), 1);

    // Volumes are stored as whole percents and read as fractions, so 40 becomes 0.40. The mute
    // count is taken as it stands, and 3 stays 3.
    ASSERT_TRUE(app.RegistryWriteInteger("MusicVolume", 85));
    ASSERT_TRUE(app.RegistryWriteInteger("SfxVolume", 40));
    ASSERT_TRUE(app.RegistryWriteInteger("Muted", 3));
    fresh.ReadFromRegistry();
    EXPECT_DOUBLE_EQ(fresh.mMusicVolume, 0.85);
    EXPECT_DOUBLE_EQ(fresh.mSfxVolume, 0.40);
    EXPECT_EQ(fresh.mMuteCount, 3);
    EXPECT_TRUE(fresh.IsMuted());

    // A key of another kind reads as missing.
    ASSERT_TRUE(app.RegistryWriteString("MusicVolume", "50"));
    // Were the text "50" converted, the music volume would be 0.5. The new object shows that its
    // default stays instead.
    TandoAppBase other;
    other.ReadFromRegistry();
    EXPECT_DOUBLE_EQ(other.mMusicVolume, 0.85);
}

TEST_F(SettingsTest, EveryStoredPercentRoundTripsUnchanged)
{
    // Read as value / 100 and written back: each whole percent survives any
    // number of trips (29 once came back as 28).
    TandoAppBase run;
    // The two keys get complementary values, so a mix-up of music and effects shows at every step
    // except 50. In binary 0.29 * 100 falls just short of 29, and cutting off the fraction would
    // give 28.
    for (int percent = 0; percent <= 100; ++percent) {
        ASSERT_TRUE(app.RegistryWriteInteger("MusicVolume", percent));
        ASSERT_TRUE(app.RegistryWriteInteger("SfxVolume", 100 - percent));
        // More than one trip, because a small loss per trip could otherwise pass unnoticed.
        for (int trip = 0; trip < 3; ++trip) {
            run.ReadFromRegistry();
            ASSERT_TRUE(run.WriteToRegistry());
        }
        EXPECT_EQ(StoredInteger("MusicVolume"), percent);
        EXPECT_EQ(StoredInteger("SfxVolume"), 100 - percent);
    }
}

TEST_F(SettingsTest, WriteToRegistryStoresRoundedPercentages)
{
    struct Case {
        double volume;
        int stored;
    };
    // Values are rounded to the nearest percent, so 0.856 gives 86 and 0.994 gives 99, and those
    // outside the range are held to it: 1.5 is stored as 100 and -0.2 as 0.
    const Case cases[] = {{0.856, 86}, {0.994, 99}, {0.996, 100}, {0.29, 29}, {0.85, 85},
                          {1.0, 100},  {0.0, 0},    {0.004, 0},   {1.5, 100}, {-0.2, 0}};
    for (const Case& c : cases) {
        app.mMusicVolume = c.volume;
        app.mSfxVolume = c.volume;
        EXPECT_TRUE(app.WriteToRegistry());
        EXPECT_EQ(StoredInteger("MusicVolume"), c.stored) << c.volume;
        EXPECT_EQ(StoredInteger("SfxVolume"), c.stored) << c.volume;
    }
    // Only whether the sound is muted is stored, not how often: a count of 3 becomes 1. The same
    // write sets InProgress back to 0, which marks a run that ended properly.
    app.mMuteCount = 3;
    EXPECT_TRUE(app.WriteToRegistry());
    EXPECT_EQ(StoredInteger("Muted"), 1);
    EXPECT_EQ(StoredInteger("InProgress"), 0);
    app.mMuteCount = 0;
    EXPECT_TRUE(app.WriteToRegistry());
    EXPECT_EQ(StoredInteger("Muted"), 0);
}

TEST_F(SettingsTest, AFailedSettingsWriteIsReportedAndKeepsTheOldFile)
{
    app.mMusicVolume = 0.3;
    ASSERT_TRUE(app.WriteToRegistry());
    const std::string path = PreferencesStore::Application().GetPath();
    const std::string before = ReadBytes(path);
    // Guards the comparison at the end, which would prove nothing if the first write had left no
    // file.
    ASSERT_FALSE(before.empty());
    // A full disk: no byte of a new file can be written.
    const int code = RunInChild([] {
        LimitFileSize(0);
        TandoAppBase run;
        // The volume has to differ from the stored 0.3, since settings that are already stored are
        // not written again and the write would then have nothing to fail at.
        run.mMusicVolume = 0.6;
        return run.WriteToRegistry() ? 1 : 0;
    });
    EXPECT_EQ(code, 0) << "the failure reaches the caller";
    EXPECT_EQ(ReadBytes(path), before);
}

TEST_F(SettingsTest, LaunchAndQuitEachReplaceTheSettingsFileOnce)
{
    // Counts how often the settings file is replaced, and Take starts again from zero. Saving the
    // keys one by one would show up as several replacements for a launch or a quit.
    ReplacementCounter counter(PreferencesStore::Application().GetPath());
    ASSERT_TRUE(counter.Ok());
    app.mMusicVolume = 0.5;
    app.mSfxVolume = 0.25;
    // Each launch changes InProgress to 1 and each quit changes it back to 0, so even the second
    // run, with the same volumes, has something to write both times.
    for (int run = 0; run < 2; ++run) {
        app.ReadFromRegistry();
        EXPECT_EQ(counter.Take(), 1) << "launch, run " << run;
        EXPECT_EQ(StoredInteger("InProgress"), 1);
        EXPECT_TRUE(app.WriteToRegistry());
        EXPECT_EQ(counter.Take(), 1) << "quit, run " << run;
        EXPECT_EQ(StoredInteger("MusicVolume"), 50);
        EXPECT_EQ(StoredInteger("SfxVolume"), 25);
        EXPECT_EQ(StoredInteger("InProgress"), 0);
    }
    // Settings already as stored are not written again.
    EXPECT_TRUE(app.WriteToRegistry());
    EXPECT_EQ(counter.Take(), 0);
}

TEST_F(SettingsTest, SettingsWrittenByOneRunAreReadByTheNext)
{
    // The child is a whole run: it reads the settings, changes them and shuts down.
    int code = RunInChild([] {
        TandoAppBase run;
        run.ReadFromRegistry();
        run.mMusicVolume = 0.4;
        run.mSfxVolume = 0.25;
        // Muted twice, the child has a count of 2, but the next run reads 1, because only the
        // muted state is stored.
        run.Mute();
        run.Mute();
        // Nothing else in the child saves the volumes, so the values read below show that Shutdown
        // stores them. The text written after it must reach the store too.
        run.Shutdown();
        return run.RegistryWriteString("CurUser", "Ada") ? 0 : 1;
    });
    ASSERT_EQ(code, 0);

    TandoAppBase next;
    next.ReadFromRegistry();
    EXPECT_DOUBLE_EQ(next.mMusicVolume, 0.4);
    EXPECT_DOUBLE_EQ(next.mSfxVolume, 0.25);
    EXPECT_EQ(next.mMuteCount, 1);
    std::string user;
    EXPECT_TRUE(next.RegistryReadString("CurUser", &user));
    EXPECT_EQ(user, "Ada");
    EXPECT_EQ(StoredInteger("InProgress"), 1) << "this run is in progress again";
}

TEST_F(SettingsTest, AnInterruptedSettingsWriteKeepsTheOldValue)
{
    ASSERT_TRUE(app.RegistryWriteInteger("NextReplayId", 7));
    std::string path = PreferencesStore::Application().GetPath();
    std::string before = ReadBytes(path);
    int code = RunInChild([&] {
        // Leaves room for some bytes beyond the old file's size but not for the 4096 of the new
        // value, so the write breaks off part way and does not fail at its first byte.
        LimitFileSize(before.size() + 64);
        std::vector<unsigned char> big(4096, 'x');
        bool bigWrite = app.RegistryWrite("Resume", 2, big.data(), static_cast<uint32_t>(big.size()));
        int value = 0;
        // The child succeeds only if the write reported its failure and the old value can still be
        // read in the same process, so neither the file nor the values in use may have taken up
        // the change.
        return !bigWrite && app.RegistryReadInteger("NextReplayId", &value) && value == 7 ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(StoredInteger("NextReplayId"), 7);
}

// ---------------------------------------------------------------------------
// Properties file

namespace {

class PropertiesFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a folder with its own name, so no test can find a properties file that
        // another one wrote.
        mFolder = ScratchFolder(std::string("AppBaseProperties_") +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(mFolder + "/properties");
        SetResourceDirOption(mFolder);
    }
    // The option outlives the fixture, so it is reset here to keep later tests from looking up
    // their resources in this test's folder.
    void TearDown() override { SetResourceDirOption(std::string()); }

    void WriteProperties(const std::string& name, const std::string& text) { WriteBytes(mFolder + "/" + name, text); }

    // LoadProperties' answer and what it printed.
    std::pair<bool, std::string> Load(const std::string& name, bool required, bool checkSignature)
    {
        testing::internal::CaptureStdout();
        // The answer goes into a variable first, so that the load has finished before the captured
        // output is fetched. Fetching it also ends the capture, which the next call needs in order
        // to start its own.
        bool ok = app.LoadProperties(name, required, checkSignature);
        return {ok, testing::internal::GetCapturedStdout()};
    }

    std::string mFolder;
    TandoAppBase app;
};

} // namespace

TEST_F(PropertiesFileTest, DefaultFileFillsThePropertyMapsAndTheLocalisationTable)
{
    WriteProperties("properties/default.xml",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<Properties>\n"
                    "  <String id=\"Title\">Zindle</String>\n"
                    "  <String id=\"8000\">JA</String>\n"
                    "  <String id=\"8001\">NEIN</String>\n"
                    "  <Boolean id=\"Sound\">yes</Boolean>\n"
                    "  <Integer id=\"Balls\">10</Integer>\n"
                    "  <Double id=\"Speed\">1.5</Double>\n"
                    "  <StringArray id=\"Packs\"><String>base</String><String>quorls</String></StringArray>\n"
                    "</Properties>\n");
    // Stored before the load under an id the file also uses, to see which of the two texts wins.
    app.mLocTable.SetString(8001, L"kept", true);

    testing::internal::CaptureStdout();
    // Without arguments the call reads properties/default.xml under the resource folder.
    bool ok = app.LoadProperties();
    std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ok) << printed;
    EXPECT_EQ(printed, "");
    EXPECT_EQ(app.GetString("Title"), L"Zindle");
    EXPECT_TRUE(app.GetBoolean("Sound", false));
    EXPECT_EQ(app.GetInteger("Balls", 0), 10);
    EXPECT_DOUBLE_EQ(app.GetDouble("Speed", 0.0), 1.5);
    EXPECT_EQ(app.GetStringList("Packs"), (std::vector<std::string>{"base", "quorls"}));
    // A string whose id is a number goes to two places, the property map and the localisation
    // table. For 8001 they end up different: the table keeps its earlier text, while the map holds
    // the one from the file.
    EXPECT_EQ(app.mLocTable.GetString(8000, L"YES"), L"JA");
    EXPECT_EQ(app.mLocTable.GetString(8001, L"NO"), L"kept") << "an existing text is not overwritten";
    EXPECT_EQ(app.GetString("8001"), L"NEIN");
}

TEST_F(PropertiesFileTest, MissingFile)
{
    auto [ok, printed] = Load("properties/absent.xml", true, false);
    EXPECT_FALSE(ok);
    EXPECT_EQ(printed, "Unable to open properties file: " + GetResourceDir() + "properties/absent.xml\n");

    // The same missing file is no error when it is not required: the answer is true, and nothing
    // is printed.
    std::tie(ok, printed) = Load("properties/absent.xml", false, false);
    EXPECT_TRUE(ok) << "an optional file may be missing";
    EXPECT_EQ(printed, "");
}

TEST_F(PropertiesFileTest, SignedLoadsAlwaysFail)
{
    // The file exists and is well formed, so only the request for a signature check can make the
    // load fail.
    WriteProperties("properties/content.xml", "<Properties><Integer id=\"V\">3</Integer></Properties>");
    auto [ok, printed] = Load("properties/content.xml", true, true);
    EXPECT_FALSE(ok);
    EXPECT_EQ(printed, "Signature check failed on '" + GetResourceDir() + "properties/content.xml'\n");
    EXPECT_EQ(app.GetInteger("V", -1), -1) << "nothing is parsed";

    Buffer buffer;
    EXPECT_FALSE(app.CheckSignature(buffer, "any"));
}

TEST_F(PropertiesFileTest, ParseErrorsPrintTheParsersTextAndKeepEarlierValues)
{
    // The bad integer stands on the third line, between two valid strings. Parsing stops there:
    // the title before it stays in the map, while the entry after it is never reached and reads as
    // an empty text.
    WriteProperties("properties/default.xml",
                    "<Properties>\n<String id=\"Title\">Kept</String>\n"
                    "<Integer id=\"Bad\">x</Integer>\n<String id=\"Late\">never</String></Properties>");
    auto [ok, printed] = Load("properties/default.xml", true, false);
    EXPECT_FALSE(ok);
    EXPECT_EQ(printed, "Invalid Integer Value: 'x' on Line 3\n");
    EXPECT_EQ(app.GetString("Title"), L"Kept");
    EXPECT_EQ(app.GetString("Late"), L"");
}

// ---------------------------------------------------------------------------
// Whole-file helpers

TEST_F(SettingsTest, WriteBytesToFileReplacesTheWholeFile)
{
    std::string folder = ScratchFolder("AppBaseSettings_write-bytes");
    std::string path = folder + "/userdata/replays/r1.qvr";
    // The length is given because the text contains a NUL: 18 bytes, the NUL and 10 more make 29.
    // Without it the string would end after the first 18.
    const std::string first("long first content\0with a NUL", 29);
    ASSERT_TRUE(app.WriteBytesToFile(path, first.data(), first.size())) << "folders are made";
    EXPECT_EQ(ReadBytes(path), first);

    ASSERT_TRUE(app.WriteBytesToFile(path, "short", 5));
    EXPECT_EQ(ReadBytes(path), "short") << "nothing of the longer old content stays";
    // Null data with length 0 is a valid request for an empty file, while null with a length of 3
    // is refused below.
    ASSERT_TRUE(app.WriteBytesToFile(path, nullptr, 0));
    EXPECT_EQ(ReadBytes(path), "");
    // The finished file must be alone in its folder, so no helper file may stay behind after the
    // three writes.
    EXPECT_EQ(Entries(folder + "/userdata/replays"), std::vector<std::string>{"r1.qvr"});

    EXPECT_FALSE(app.WriteBytesToFile(path, nullptr, 3));
    EXPECT_FALSE(app.WriteBytesToFile("", "x", 1));
}

TEST_F(SettingsTest, AFailedWriteKeepsTheOldFile)
{
    std::string folder = ScratchFolder("AppBaseSettings_write-fails");
    std::string path = folder + "/user1.dat";
    ASSERT_TRUE(app.WriteBytesToFile(path, "old save", 8));

    // The disk fills up part way through the new content.
    int code = RunInChild([&] {
        // The first 1000 of the 5000 bytes still fit, so the write fails with part of the new
        // content already out. The limit is set in the child, where it cannot hinder the writes of
        // this process.
        LimitFileSize(1000);
        std::string big(5000, 'n');
        return app.WriteBytesToFile(path, big.data(), big.size()) ? 1 : 0;
    });
    EXPECT_EQ(code, 0) << "the failure is reported";
    EXPECT_EQ(ReadBytes(path), "old save");
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"user1.dat"}) << "no temporary file is left";

    // A target that cannot be replaced.
    std::filesystem::create_directories(folder + "/taken/inner");
    EXPECT_FALSE(app.WriteBytesToFile(folder + "/taken", "x", 1));
    EXPECT_TRUE(Exists(folder + "/taken/inner"));
    EXPECT_EQ(Entries(folder), (std::vector<std::string>{"taken", "user1.dat"}));
}

TEST_F(SettingsTest, ReadBufferFromFileReadsTheWholeFileOrNothing)
{
    std::string folder = ScratchFolder("AppBaseSettings_read-buffer");
    const std::string bytes("\x01\x00\xFF data", 8);
    WriteBytes(folder + "/file.bin", bytes);
    WriteBytes(folder + "/empty.bin", "");

    Buffer buffer;
    ASSERT_TRUE(app.ReadBufferFromFile(folder + "/file.bin", &buffer));
    EXPECT_EQ(BufferText(buffer), bytes);
    // An empty file is a success and not a failure: the buffer loses the eight bytes of the read
    // before.
    ASSERT_TRUE(app.ReadBufferFromFile(folder + "/empty.bin", &buffer));
    EXPECT_EQ(buffer.GetDataLen(), 0);

    // Known content makes the failed reads below checkable, because the buffer must keep it and
    // not end up empty or partly filled.
    buffer.SetData(reinterpret_cast<const unsigned char*>("keep"), 4);
    EXPECT_FALSE(app.ReadBufferFromFile(folder + "/missing.bin", &buffer));
    EXPECT_FALSE(app.ReadBufferFromFile(folder, &buffer)) << "a folder is no file";
    EXPECT_EQ(BufferText(buffer), "keep") << "a failed read leaves the buffer";
}

TEST_F(SettingsTest, ReadBufferFromFileFailsOnAShortRead)
{
    // Kernel attribute files report 4096 bytes and deliver a few.
    const char* path = "/sys/devices/system/cpu/online";
    struct stat st;
    // Where the file is missing or reports a small size, a short read cannot be provoked this way,
    // so the test is skipped and not failed.
    if (stat(path, &st) != 0 || st.st_size <= 64)
        GTEST_SKIP() << "no file here whose size exceeds what it delivers";
    Buffer buffer;
    buffer.SetData(reinterpret_cast<const unsigned char*>("keep"), 4);
    // The reported size promises more than the read delivers. That counts as a failure, and the
    // few bytes that did arrive must not replace the caller's content.
    EXPECT_FALSE(app.ReadBufferFromFile(path, &buffer));
    EXPECT_EQ(BufferText(buffer), "keep");
}

TEST_F(SettingsTest, FileExistsAndEraseFile)
{
    std::string folder = ScratchFolder("AppBaseSettings_exists-erase");
    std::string path = folder + "/stage1.sav";
    EXPECT_FALSE(app.FileExists(path));
    // Erasing a file that does not exist answers false, so true means that a file was really
    // removed.
    EXPECT_FALSE(app.EraseFile(path));
    WriteBytes(path, "x");
    EXPECT_TRUE(app.FileExists(path));
    EXPECT_TRUE(app.EraseFile(path));
    EXPECT_FALSE(app.FileExists(path));
}
