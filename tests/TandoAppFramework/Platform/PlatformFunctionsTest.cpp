/*
 * Exercises the free platform functions: language choice, documents and resource folders, the
 * clock, link opening, version numbers and graphics contexts. Calls that need a window or a system
 * service go to the back end registered with PlatformBackend::Set, so some tests register a local
 * recording object and take it away again before it goes out of scope. Environment variables, the
 * resource folder option, the working folder and the time source belong to the whole process, so a
 * test that changes them puts them back, partly through scope objects, to keep later tests
 * independent.
 */
#include "TandoAppFramework/Platform/PlatformFunctions.h"

#include "TandoAppFramework/App/TandoApp.h"
#include "TandoAppFramework/Platform/NullPlatformBackend.h"
#include "TandoAppFramework/Platform/PlatformBackend.h"
#include "TandoAppFramework/Widgets/TextField.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Sets the locale variables for one case and restores them afterwards.
class LocaleEnvironment {
public:
    // A null argument removes the variable, which is not the same as setting it to empty text. All
    // four old values are copied before the first change, because the pointer from getenv may not
    // outlive a later setenv.
    LocaleEnvironment(const char* language, const char* all, const char* messages, const char* lang)
    {
        for (int i = 0; i < 4; ++i) {
            const char* old = std::getenv(kNames[i]);
            // Kept apart from the text, since an unset variable and an empty one both leave mOld
            // empty.
            mHad[i] = old != nullptr;
            mOld[i] = old ? old : "";
        }
        Set(0, language);
        Set(1, all);
        Set(2, messages);
        Set(3, lang);
    }
    ~LocaleEnvironment()
    {
        for (int i = 0; i < 4; ++i)
            Set(i, mHad[i] ? mOld[i].c_str() : nullptr);
    }

private:
    static void Set(int i, const char* value)
    {
        if (value)
            setenv(kNames[i], value, 1);
        else
            unsetenv(kNames[i]);
    }
    // The order matches the constructor's arguments and the indexes of mHad and mOld.
    static constexpr const char* kNames[4] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    bool mHad[4];
    std::string mOld[4];
};

// 42.25 is exact in binary, so the test can compare it with plain equality.
double FixedTime()
{
    return 42.25;
}

} // namespace

// The table fixes the order of precedence: LC_ALL, then LC_MESSAGES, then LANG, with an empty
// variable passed over. The language is the part before the underscore, and C, POSIX or nothing at
// all gives "en". LANGUAGE goes before the three unless the locale is C, and its first non-empty
// item counts: ":pt_BR:en" starts with an empty item, so pt_BR is taken and cut to "pt".
TEST(PlatformFunctions, PreferredLanguageFromTheEnvironment)
{
    struct Case {
        const char* language;
        const char* all;
        const char* messages;
        const char* lang;
        const char* expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, "en"},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", "de"},
        {nullptr, nullptr, "fr_FR@euro", "de_DE.UTF-8", "fr"},
        {nullptr, "es_ES.UTF-8", "fr_FR", "de_DE", "es"},
        {nullptr, "C", nullptr, "de_DE.UTF-8", "en"},
        {nullptr, "C.UTF-8", nullptr, "de_DE.UTF-8", "en"},
        {nullptr, nullptr, nullptr, "POSIX", "en"},
        {"it:en", nullptr, nullptr, "de_DE.UTF-8", "it"},
        {":pt_BR:en", nullptr, nullptr, "de_DE.UTF-8", "pt"},
        {"it:en", "C", nullptr, nullptr, "en"}, // LANGUAGE is ignored in the C locale
        {"", nullptr, nullptr, "nl_NL", "nl"},
        {nullptr, "", "", "sv", "sv"},
    };
    for (const Case& c : cases) {
        // Lives for one pass of the loop, so the variables are restored before the next case sets
        // its own.
        LocaleEnvironment env(c.language, c.all, c.messages, c.lang);
        EXPECT_EQ(Tando::GetPreferredOSLang(), c.expected)
            << (c.language ? c.language : "-") << " " << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-")
            << " " << (c.lang ? c.lang : "-");
        EXPECT_EQ(Tando::GetPreferredOSLocale(), Tando::GetPreferredOSLang());
    }
}

TEST(PlatformFunctions, DocumentsFolderIsUnderTheUsersDataFolderAndExists)
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // Stops here when the variable is unset, because building a std::string from null below is
    // undefined.
    ASSERT_NE(dataHome, nullptr) << "the test runner sets XDG_DATA_HOME";
    std::string documents = Tando::GetDocumentsDir();
    EXPECT_EQ(documents, std::string(dataHome) + "/zindle/");
    struct stat info;
    ASSERT_EQ(stat(documents.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // The second call meets a folder that already exists and must still give the same path.
    EXPECT_EQ(Tando::GetDocumentsDir(), documents);
}

TEST(PlatformFunctions, AbsoluteTimeMovesForwardAndCanBeReplacedInTests)
{
    double first = Tando::GetCurrentAbsoluteTime();
    EXPECT_GT(first, 0.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    double second = Tando::GetCurrentAbsoluteTime();
    // The sleep lasts at least 20 ms, and the bound of 0.019 leaves one millisecond for
    // differences between clocks. The upper bound allows for a busy machine, yet it would catch a
    // clock counting in milliseconds, where the difference would be about 20.
    EXPECT_GE(second - first, 0.019);
    EXPECT_LT(second - first, 5.0);

    Tando::SetAbsoluteTimeSource(&FixedTime);
    EXPECT_EQ(Tando::GetCurrentAbsoluteTime(), 42.25);
    // Null brings the real clock back. It has to carry on from where it was, so the next reading
    // is compared with the one taken before the replacement.
    Tando::SetAbsoluteTimeSource(nullptr);
    EXPECT_GE(Tando::GetCurrentAbsoluteTime(), second);
}

TEST(PlatformFunctions, DisplayIsALandscapeWindowInPortraitTerms)
{
    // The short side is reported as the width, although the start-up orientation is landscape.
    EXPECT_EQ(Tando::GetPhysicalDisplayWidth(), 768);
    EXPECT_EQ(Tando::GetPhysicalDisplayHeight(), 1024);
    EXPECT_EQ(Tando::GetStartupOrientation(), UI_ORIENTATION_LANDSCAPE_LEFT);
}

TEST(PlatformFunctions, OpenURLWithoutABackEndOnlyLogs)
{
    TandoTest::CaptureLog();
    // Both calls return false, for different reasons that only the log tells apart. The first link
    // is acceptable but no back end takes it; the null one is refused before that and is printed
    // as empty text.
    EXPECT_FALSE(Tando::OpenURL("http://example.invalid/page?a=1"));
    EXPECT_FALSE(Tando::OpenURL(nullptr));
    EXPECT_EQ(TandoTest::GetCapturedLog(), "openURL: http://example.invalid/page?a=1\nopenURL refused: \n");
}

namespace {

// A back end that records the links it was asked to open.
class OpenerBackend : public Tando::NullPlatformBackend {
public:
    // Returns true for whatever arrives, so a false from Tando::OpenURL in the test below means
    // the link was turned away before it got here.
    bool OpenURL(const std::string& url) override
    {
        mOpened.push_back(url);
        return true;
    }
    std::vector<std::string> mOpened;
};

} // namespace

// An accepted link starts with http or https in either letter case, has something after the
// slashes and holds no space or line break. The recorded links are counted as well as the result,
// since a refused link must not reach the back end at all.
TEST(PlatformFunctions, OnlyWebAddressesReachTheBackEnd)
{
    OpenerBackend backend;
    Tando::PlatformBackend::Set(&backend);
    const struct {
        const char* url;
        bool opened;
    } cases[] = {
        {"http://example.com/a", true},
        {"https://example.com/zindle?x=1&y=2", true},
        {"HTTPS://EXAMPLE.COM/", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"/usr/bin/xterm", false},
        {"https://example.com/a b", false},
        {"https://example.com/a\nb", false},
        {"ftp://example.com/", false},
        {"", false},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so the count below is 1 or 0 for this link alone.
        backend.mOpened.clear();
        EXPECT_EQ(Tando::OpenURL(c.url), c.opened) << c.url;
        EXPECT_EQ(backend.mOpened.size(), c.opened ? 1u : 0u) << c.url;
        if (c.opened) {
            // The link is handed on as it was given: the one in capitals stays in capitals.
            EXPECT_EQ(backend.mOpened[0], c.url);
        }
    }
    // The back end is a local object, so it must be unregistered before the test returns and its
    // address goes stale.
    Tando::PlatformBackend::Set(nullptr);
}

namespace {

// Empties the folder and makes it again, so files from an earlier run cannot satisfy a check. An
// unset or empty ZINDLE_TEST_TMP means /tmp. The path goes into a shell command between single
// quotes, so the name must not contain one.
std::string ScratchFolder(const std::string& name)
{
    const char* tmp = std::getenv("ZINDLE_TEST_TMP");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/platform-" + name;
    std::string command = "rm -rf '" + folder + "' && mkdir -p '" + folder + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return folder;
}

// Makes the parent folders first, so a test can name a deep path directly. The path needs a slash
// in it. A failed assertion leaves only this helper and the calling test continues.
void WriteFile(const std::string& path, const std::string& text)
{
    std::string folder = path.substr(0, path.rfind('/'));
    std::string command = "mkdir -p '" + folder + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ofstream out(path, std::ios::binary);
    out << text;
    ASSERT_TRUE(out.good()) << path;
}

// Sets (or, with null, removes) one environment variable for a scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value)
        : mName(name)
    {
        const char* old = std::getenv(name);
        mHad = old != nullptr;
        mOld = old ? old : "";
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Restores the variable and also clears the resource folder option. GetResourceDir remembers a
    // folder it has found, and the tests rely on this call to make it look again when the next
    // scope sets another value.
    ~ScopedEnv()
    {
        if (mHad)
            setenv(mName.c_str(), mOld.c_str(), 1);
        else
            unsetenv(mName.c_str());
        Tando::SetResourceDirOption(std::string());
    }

private:
    std::string mName;
    bool mHad;
    std::string mOld;
};

// Finds the folder of the running test program through Linux's /proc. For /x/bin/test it gives
// /x/bin.
std::string ExecutableFolder()
{
    char self[4096];
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    // readlink adds no terminating zero, so the string is built from the returned length. On
    // failure the length is -1 and the path becomes empty, as does the result.
    std::string path(self, static_cast<size_t>(length > 0 ? length : 0));
    return path.substr(0, path.rfind('/'));
}

} // namespace

// Each block sets up one source of the folder and leaves the next with nothing remembered. A slash
// is added to the answer where the setting lacks one, so "rel/" does not end up with two.
TEST(PlatformFunctions, ResourceFolderComesFromTheOptionThenTheEnvironmentThenBesideTheProgram)
{
    std::string optionFolder = ScratchFolder("option");
    std::string envFolder = ScratchFolder("env");
    std::string missing = envFolder + "/missing";
    // Starts without an option or a remembered folder, whatever ran earlier in this process.
    Tando::SetResourceDirOption(std::string());

    {
        ScopedEnv env("ZINDLE_DATA", envFolder.c_str());
        EXPECT_EQ(Tando::GetResourceDir(), envFolder + "/");
        Tando::SetResourceDirOption(optionFolder);
        EXPECT_EQ(Tando::GetResourceDir(), optionFolder + "/") << "the option wins";
        Tando::SetResourceDirOption(std::string());
    }
    {
        // A relative setting is taken from the working folder, and kept.
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        // The working folder has to change before the lookup, because "rel/" is resolved against
        // it at that moment.
        ASSERT_EQ(chdir(envFolder.c_str()), 0);
        mkdir("rel", 0700);
        ScopedEnv env("ZINDLE_DATA", "rel/");
        EXPECT_EQ(Tando::GetResourceDir(), envFolder + "/rel/");
        ASSERT_EQ(chdir(cwd), 0);
        // The working folder is the old one again here. A path kept in relative form would now
        // point somewhere else, so this also shows that the absolute form was stored.
        EXPECT_EQ(Tando::GetResourceDir(), envFolder + "/rel/") << "cached";
    }
    {
        // A folder that does not exist gives no answer, and is asked again.
        ScopedEnv env("ZINDLE_DATA", missing.c_str());
        EXPECT_EQ(Tando::GetResourceDir(), "");
        EXPECT_EQ(Tando::GetResourceDir("anything.txt"), "");
        // Making the folder is enough for the next call to find it, with no call to
        // SetResourceDirOption between them. An empty answer is therefore not remembered.
        ASSERT_EQ(mkdir(missing.c_str(), 0700), 0);
        EXPECT_EQ(Tando::GetResourceDir(), missing + "/");
    }
    {
        ScopedEnv env("ZINDLE_DATA", nullptr);
        std::string beside = ExecutableFolder() + "/data";
        struct stat info;
        // A data folder may already stand beside the program. In that case the check for an empty
        // answer is skipped and the folder is left where it is; otherwise the test makes one and
        // removes it at the end.
        bool existed = stat(beside.c_str(), &info) == 0;
        if (!existed) {
            EXPECT_EQ(Tando::GetResourceDir(), "");
        }
        ASSERT_TRUE(existed || mkdir(beside.c_str(), 0700) == 0);
        EXPECT_EQ(Tando::GetResourceDir(), beside + "/");
        if (!existed)
            rmdir(beside.c_str());
    }
}

TEST(PlatformFunctions, ResourcesAreFoundInTheUsersLanguageThenEnglish)
{
    std::string root = ScratchFolder("bundle");
    WriteFile(root + "/top.txt", "top");
    WriteFile(root + "/levels/stages.cfg", "plain");
    WriteFile(root + "/levels/de.lproj/stages.cfg", "german");
    WriteFile(root + "/levels/en.lproj/english.txt", "english");
    WriteFile(root + "/levels/de.lproj/german.txt", "german only");
    WriteFile(root + "/a/b/c.txt", "deep");
    WriteFile(root + "/net_content/x.xml", "folder");
    ScopedEnv env("ZINDLE_DATA", root.c_str());
    std::string r = Tando::GetResourceDir();
    ASSERT_EQ(r, root + "/");

    // The lookup takes the language from this object, although it is never passed in, so the
    // object has to stay alive while the cases run.
    Tando::TandoApp app;
    struct Case {
        const char* language;
        const char* name;
        std::string expected;
    } cases[] = {
        {"en", "levels/stages.cfg", r + "levels/stages.cfg"},
        {"de", "levels/stages.cfg", r + "levels/de.lproj/stages.cfg"},
        {"fr", "levels/stages.cfg", r + "levels/stages.cfg"},
        {"fr", "levels/english.txt", r + "levels/en.lproj/english.txt"}, // falls back to English
        {"en", "levels/german.txt", ""},
        {"de", "levels/german.txt", r + "levels/de.lproj/german.txt"},
        {"en", "top.txt", r + "top.txt"},   // no separator: the top folder
        {"en", "/top.txt", r + "/top.txt"}, // a leading slash stays with the name
        {"en", "a/b/c.txt", r + "a/b/c.txt"},
        {"en", "a\\b/c.txt", r + "a/b/c.txt"},    // split at the backslash: "b/c.txt" in "a"
        {"en", "net_content", r + "net_content"}, // folders are found too
        {"en", "levels/none.cfg", ""},
        {"../../x", "levels/stages.cfg", r + "levels/stages.cfg"}, // not a language code
    };
    for (const Case& c : cases) {
        app.mLanguageCode = c.language;
        EXPECT_EQ(Tando::GetResourceDir(c.name), c.expected) << c.language << " " << c.name;
    }
    // The tree now holds two candidates. Splitting at the slash gives "b\c.txt" in "a", the file
    // written here; splitting at the backslash would give "c.txt" in "a/b", which was written
    // above. The result therefore shows which split was used.
    WriteFile(root + "/a/b\\c.txt", "odd"); // both separators: the earlier split wins
    app.mLanguageCode = "en";
    EXPECT_EQ(Tando::GetResourceDir("a/b\\c.txt"), r + "a/b\\c.txt");
}

TEST(PlatformFunctions, DocumentsFolderIsPrivateToTheUser)
{
    std::string documents = Tando::GetDocumentsDir();
    ASSERT_FALSE(documents.empty());
    struct stat info;
    ASSERT_EQ(stat(documents.c_str(), &info), 0);
    // The mask drops the file type bits from st_mode and leaves the nine permission bits.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(PlatformFunctions, VersionIsTheProjectVersion)
{
    // The project's version, read from the build file beside the tests.
    std::string source = __FILE__;
    // Cuts the path at the last "/tests/", so
    // /x/tests/TandoAppFramework/Platform/PlatformFunctionsTest.cpp gives /x. The test thus needs
    // the source tree to be present when it runs.
    std::string root = source.substr(0, source.rfind("/tests/"));
    std::ifstream in(root + "/CMakeLists.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::smatch match;
    ASSERT_TRUE(std::regex_search(text, match, std::regex("project\\(Zindle VERSION ([0-9]+)\\.([0-9]+)\\.([0-9]+)")));
    std::string version = match[1].str() + "." + match[2].str() + "." + match[3].str();
    // Widening one char at a time is enough, as the text holds only digits and dots.
    EXPECT_EQ(Tando::GetBundleShortVersionString(), std::wstring(version.begin(), version.end()));
    // Minor and patch take two decimal digits each: 1.2.3 becomes 10203. Versions stay in order as
    // numbers only while both parts are below 100.
    EXPECT_EQ(Tando::GetBundleVersionInteger(),
              std::stoi(match[1]) * 10000 + std::stoi(match[2]) * 100 + std::stoi(match[3]));
}

// With no back end registered, queries answer null or 0, and the calls that only act must accept
// null and return.
TEST(PlatformFunctions, WithoutAShellThereIsNoGLViewNoContextAndNoTextField)
{
    EXPECT_EQ(Tando::GetMainGLContext(), nullptr);
    EXPECT_EQ(Tando::GetMainFrameBuffer(), 0u);
    EXPECT_EQ(Tando::GetCurrentGLContext(), nullptr);
    EXPECT_EQ(Tando::CreateGLContext(), nullptr);
    Tando::SetCurrentGLContext(nullptr);
    Tando::DestroyGLContext(nullptr);
    EXPECT_EQ(Tando::GetGLProcAddress("glBindFramebufferOES"), nullptr);
    EXPECT_EQ(Tando::GetSharedTextField(), nullptr);
    Tando::SetIdleTimerDisabled(true);
    Tando::SetIdleTimerDisabled(false);

    // There are no autorelease pools here; the calls are harmless.
    void* pool = Tando::CreateAutoReleasePool();
    EXPECT_EQ(pool, nullptr);
    Tando::DestroyAutoReleasePool(pool);
}

namespace {

// Records what reaches it and answers with recognisable handles.
class RecordingBackend final : public Tando::PlatformBackend {
public:
    void* GetMainGLContext() override { return &mMain; }
    // Differs from the 0 given without a back end, so the answer can only have come from here.
    unsigned int GetMainFrameBuffer() override { return 7; }
    void* GetCurrentGLContext() override { return mCurrent; }
    void SetCurrentGLContext(void* context) override { mCurrent = context; }
    void* CreateGLContext() override { return &mWorker; }
    void DestroyGLContext(void* context) override { mDestroyed = context; }
    void* GetGLProcAddress(const char*) override { return &mProc; }
    void SetIdleTimerDisabled(bool disabled) override { mIdleDisabled = disabled; }
    Tando::TextField* GetSharedTextField() override { return nullptr; }

    int mMain = 0;
    int mWorker = 0;
    int mProc = 0;
    void* mCurrent = nullptr;
    void* mDestroyed = nullptr;
    bool mIdleDisabled = false;
};

} // namespace

TEST(PlatformFunctions, TheRegisteredBackEndAnswersUntilItIsTakenAway)
{
    RecordingBackend backend;
    Tando::PlatformBackend::Set(&backend);
    EXPECT_EQ(&Tando::PlatformBackend::Get(), &backend);
    EXPECT_EQ(Tando::GetMainGLContext(), &backend.mMain);
    EXPECT_EQ(Tando::GetMainFrameBuffer(), 7u);
    void* worker = Tando::CreateGLContext();
    EXPECT_EQ(worker, &backend.mWorker);
    // Setting and reading back go through mCurrent, which shows that both calls reach the same
    // object.
    Tando::SetCurrentGLContext(worker);
    EXPECT_EQ(Tando::GetCurrentGLContext(), worker);
    Tando::DestroyGLContext(worker);
    EXPECT_EQ(backend.mDestroyed, worker);
    EXPECT_EQ(Tando::GetGLProcAddress("glBindFramebufferOES"), &backend.mProc);
    Tando::SetIdleTimerDisabled(true);
    EXPECT_TRUE(backend.mIdleDisabled);

    Tando::PlatformBackend::Set(nullptr);
    // Get returns a reference, so there has to be a back end at all times; after a null it is the
    // shared NullPlatformBackend instance.
    EXPECT_EQ(&Tando::PlatformBackend::Get(), &Tando::NullPlatformBackend::Instance());
    EXPECT_EQ(Tando::GetMainGLContext(), nullptr);
}
