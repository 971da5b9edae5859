/*
 * Checks the platform functions for language, documents folder, clock, display size and URLs. The
 * language cases rewrite locale variables of the whole process, so a scoped object puts them back
 * after each one; the clock case likewise ends by restoring the real time source.
 */
#include "TandoAppFramework/PlatformFunctions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace {

// Sets the locale variables for one case and restores them afterwards.
class LocaleEnvironment {
public:
    // A null argument unsets its variable, while "" sets it to an empty string; the cases below
    // need both. The arguments follow the order of kNames.
    LocaleEnvironment(const char* language, const char* all, const char* messages, const char* lang)
    {
        for (int i = 0; i < 4; ++i) {
            const char* old = std::getenv(kNames[i]);
            mHad[i] = old != nullptr;
            // Copied before the first Set, because setenv and unsetenv may invalidate the pointer
            // getenv returned.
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
    static constexpr const char* kNames[4] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    bool mHad[4];
    std::string mOld[4];
};

double FixedTime()
{
    return 42.25;
}

} // namespace

TEST(PlatformFunctions, PreferredLanguageFromTheEnvironment)
{
    // The first non-empty value wins, in the order LANGUAGE, LC_ALL, LC_MESSAGES, LANG, and is cut
    // to its language: "fr_FR@euro" gives "fr". In a LANGUAGE list an empty first entry is
    // skipped, so ":pt_BR:en" gives "pt". "C" and "POSIX" give "en" and end the search, even when
    // LANG names German.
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
        {"it:en", "C", nullptr, nullptr, "en"},   // LANGUAGE is ignored in the C locale
        {"", nullptr, nullptr, "nl_NL", "nl"},
        {nullptr, "", "", "sv", "sv"},
    };
    for (const Case& c : cases) {
        LocaleEnvironment env(c.language, c.all, c.messages, c.lang);
        EXPECT_EQ(Tando::GetPreferredOSLang(), c.expected)
            << (c.language ? c.language : "-") << " " << (c.all ? c.all : "-") << " "
            << (c.messages ? c.messages : "-") << " " << (c.lang ? c.lang : "-");
        // The locale carries no region: for "pt_BR" both calls return "pt".
        EXPECT_EQ(Tando::GetPreferredOSLocale(), Tando::GetPreferredOSLang());
    }
}

TEST(PlatformFunctions, DocumentsFolderIsUnderTheUsersDataFolderAndExists)
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(dataHome, nullptr) << "the test runner sets XDG_DATA_HOME";
    std::string documents = Tando::GetDocumentsDir();
    EXPECT_EQ(documents, std::string(dataHome) + "/zindle/");
    struct stat info;
    ASSERT_EQ(stat(documents.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // The second call finds the folder already there and must return the same path.
    EXPECT_EQ(Tando::GetDocumentsDir(), documents);
}

TEST(PlatformFunctions, AbsoluteTimeMovesForwardAndCanBeReplacedInTests)
{
    double first = Tando::GetCurrentAbsoluteTime();
    EXPECT_GT(first, 0.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    double second = Tando::GetCurrentAbsoluteTime();
    // The bound is 1 ms under the 20 ms sleep to allow for rounding; the upper one is loose, so a
    // busy machine still passes.
    EXPECT_GE(second - first, 0.019);
    EXPECT_LT(second - first, 5.0);

    Tando::SetAbsoluteTimeSourceForTests(&FixedTime);
    EXPECT_EQ(Tando::GetCurrentAbsoluteTime(), 42.25);
    // Null brings back the real clock, which has to carry on from the earlier reading.
    Tando::SetAbsoluteTimeSourceForTests(nullptr);
    EXPECT_GE(Tando::GetCurrentAbsoluteTime(), second);
}

TEST(PlatformFunctions, DisplayIsALandscapeWindowInPortraitTerms)
{
    // The window is 1024 wide and 768 high, but the sizes are given for the upright device, so
    // width and height change places.
    EXPECT_EQ(Tando::GetPhysicalDisplayWidth(), 768);
    EXPECT_EQ(Tando::GetPhysicalDisplayHeight(), 1024);
    EXPECT_EQ(Tando::GetStartupOrientation(), UI_ORIENTATION_LANDSCAPE_LEFT);
}

TEST(PlatformFunctions, OpenURLOnlyLogs)
{
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Tando::OpenURL("http://example.invalid/page?a=1"));
    // A null address is logged as an empty one, and the result is false as before.
    EXPECT_FALSE(Tando::OpenURL(nullptr));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "openURL: http://example.invalid/page?a=1\nopenURL: \n");
}
