/*
 * Checks the text, number, path and file helpers of the framework, mainly by running tables of
 * inputs against exact results. Several helpers depend on state that outlives a call: the comma
 * separator, the locale, the per-thread buffers behind StrFormat_ and CommaSeperate_, and the
 * position kept by _wcstok. Tests that change the separator or the locale put it back, because
 * later tests in the same process rely on it. Tests that write to disk first take an emptied
 * folder from ScratchDir.
 */
#include "TandoAppFramework/Base/StringUtils.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <locale.h>
#include <map>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

// POSIX leaves this declaration to the program. It is handed to posix_spawnp so that the child
// process gets the same environment.
extern char** environ;

using namespace Tando;
namespace fs = std::filesystem;

namespace {

// Returns an emptied folder for one test, under ZINDLE_TEST_TMP or, when that is unset or empty,
// under the system's temporary folder. Whatever an earlier run left there is deleted, so two tests
// must not use the same name.
std::string ScratchDir(const std::string& name)
{
    const char* root = std::getenv("ZINDLE_TEST_TMP");
    fs::path dir = fs::path(root && *root ? root : fs::temp_directory_path().string()) / "StringUtilsTest" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

// Restores the process locale categories a test changes.
class LocaleRestorer {
public:
    // Must be built before the test changes the category. Passing nullptr to setlocale only asks
    // for the current setting.
    explicit LocaleRestorer(int category)
        : mCategory(category),
          mSaved(std::setlocale(category, nullptr))
    {
    }
    // Being a destructor, this also runs when GTEST_SKIP or a failed ASSERT leaves the test early.
    ~LocaleRestorer() { std::setlocale(mCategory, mSaved.c_str()); }

private:
    int mCategory;
    // A copy, because a later setlocale call may overwrite the string that the earlier one
    // returned.
    std::string mSaved;
};

} // namespace

// ---- formatting ----------------------------------------------------------

TEST(StringUtilsTest, StrFormatNarrowAndWide)
{
    // 2.25 is exact in binary, so the tie rounds to the even digit and gives 2.2, which is then
    // padded with zeros to five characters.
    EXPECT_EQ(StrFormat("%d-%s-%05.1f", 42, "ab", 2.25), "42-ab-002.2");
    EXPECT_EQ(StrFormat(L"%d%%", 75), L"75%");
    // In a wide format %s takes a narrow string and %S a wide one. Swapping them would make the
    // formatter read the argument with the wrong character size.
    EXPECT_EQ(StrFormat(L"%s x %d Pegs", "Red", 3), L"Red x 3 Pegs");
    EXPECT_EQ(StrFormat(L"+%S Style Points", L"1,000"), L"+1,000 Style Points");
    EXPECT_EQ(StrFormat(L"%c", 'Q'), L"Q");
    EXPECT_EQ(StrFormat("%s", ""), "");
    EXPECT_STREQ(StrFormat_(L"__10k__+%d", 7), L"__10k__+7");
}

TEST(StringUtilsTest, StrFormatNarrowReturnsResultsLongerThanItsBuffer)
{
    // The format adds three characters, so an argument of 8191 gives a result of 8194. The last
    // length lies far beyond the others, to catch growth that is enough only for a small excess.
    for (size_t len : {size_t(8191), size_t(8192), size_t(8193), size_t(20000)}) {
        SCOPED_TRACE(len);
        std::string big(len, 'n');
        big[len / 2] = 'M';
        std::string r = StrFormat("<%s>%d", big.c_str(), 9);
        EXPECT_EQ(r, "<" + big + ">9");
    }
    // A short call after a long one still works from the buffer.
    EXPECT_EQ(StrFormat("%s", "short"), "short");
}

TEST(StringUtilsTest, StrFormatWideReturnsResultsLongerThanItsBuffer)
{
    // The three formats below add 0, 3 and 1 characters, so the first three lengths give results
    // from 2046 to 2051, on both sides of 2048.
    for (size_t len : {size_t(2046), size_t(2047), size_t(2048), size_t(5000)}) {
        SCOPED_TRACE(len);
        std::wstring big(len, L'w');
        // The non-ASCII character stands last, so a result that is one character short loses it,
        // and one that went through a narrow conversion would not bring it back intact.
        big[len - 1] = L'\u00e9';
        EXPECT_EQ(StrFormat(L"%S", big.c_str()), big);
        EXPECT_EQ(StrFormat(L"[%S]%d", big.c_str(), 5), L"[" + big + L"]5");
        EXPECT_EQ(std::wstring(StrFormat_(L"%S!", big.c_str())), big + L"!");
    }
    // The pointer form must also return to short results after long ones.
    EXPECT_STREQ(StrFormat_(L"%d", 12), L"12");
}

TEST(StringUtilsTest, StrFormatWideRejectedConversionGivesEmpty)
{
    // In the "C" locale a narrow "%s" argument with a byte above 127 cannot be
    // widened; the C library rejects the call.
    LocaleRestorer restore(LC_CTYPE);
    std::setlocale(LC_CTYPE, "C");
    wchar_t probe[8];
    // swprintf returns a negative value when it cannot convert. A library that accepts these bytes
    // gives the expectations below no basis, so the test is skipped there.
    if (std::swprintf(probe, 8, L"%s", "\xC3\xA9") >= 0)
        GTEST_SKIP() << "this C library widens high bytes in the C locale";
    // The whole result is empty: even the "a" in front of the rejected argument is dropped.
    EXPECT_EQ(StrFormat(L"a%sb", "\xC3\xA9"), L"");
    EXPECT_STREQ(StrFormat_(L"a%sb", "\xC3\xA9"), L"");
}

TEST(StringUtilsTest, StrFormatBuffersArePerThread)
{
    // Thread A holds the pointer StrFormat_ gave it while thread B formats: with
    // one shared buffer, A's text would be overwritten.
    std::promise<void> aFormatted, bFormatted;
    std::wstring seenByA;
    std::wstring commaSeenByA;
    std::thread a([&] {
        const wchar_t* mine = StrFormat_(L"thread %S %d", L"A", 1);
        const wchar_t* comma = CommaSeperate_(1234567);
        aFormatted.set_value();
        // The two promises fix the order: A formats, B formats, then A reads its old pointers.
        // Without them B might run before A or after A's read, and a shared buffer could go
        // unnoticed.
        bFormatted.get_future().wait();
        // The text is copied while the thread is still alive, because storage that belongs to a
        // thread goes away with it.
        seenByA = mine;
        commaSeenByA = comma;
    });
    std::thread b([&] {
        aFormatted.get_future().wait();
        StrFormat_(L"thread %S %d and a longer text", L"B", 2);
        CommaSeperate_(99);
        bFormatted.set_value();
    });
    a.join();
    b.join();
    EXPECT_EQ(seenByA, L"thread A 1");
    EXPECT_EQ(commaSeenByA, L"1,234,567");
}

TEST(StringUtilsTest, TwoThreadsFormattingAtOnce)
{
    // Both threads add to this, hence the atomic. It is checked after the joins.
    std::atomic<int> failures{0};
    std::atomic<bool> go{false};
    auto work = [&](int id) {
        // Both threads wait for go, which is set once both exist. Otherwise the first could get
        // through much of its loop while the second is still being created.
        while (!go.load())
            std::this_thread::yield();
        // 9001 letters 'b' for id 1 and 9002 letters 'c' for id 2, so text from the other thread
        // differs in both length and content. It is formatted in every hundredth round, mixed in
        // with the short calls.
        std::string longArg(9000 + id, static_cast<char>('a' + id));
        for (int i = 0; i < 3000; ++i) {
            std::wstring expectW = L"T" + std::to_wstring(id) + L":" + std::to_wstring(i);
            const wchar_t* p = StrFormat_(L"T%d:%d", id, i);
            if (expectW != p)
                ++failures;
            if (StrFormat(L"T%d:%d", id, i) != expectW)
                ++failures;
            if (StrFormat("%d/%d", id, i) != std::to_string(id) + "/" + std::to_string(i))
                ++failures;
            if (i % 100 == 0 && StrFormat("%s", longArg.c_str()) != longArg)
                ++failures;
            // Compares the buffered form with the string form. The values run from 1000 to 4999,
            // so each has exactly one separator.
            if (std::wstring(CommaSeperate_(id * 1000 + i)) != CommaSeperate(id * 1000 + i))
                ++failures;
        }
    };
    std::thread a(work, 1), b(work, 2);
    go = true;
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
}

TEST(StringUtilsTest, CommaSeperate)
{
    // 999 and 1000 lie on either side of the first separator, and 100000 has a full leading group
    // that must not get a comma in front. Negative values give an empty text. The smallest int is
    // written as -2147483647 - 1 because 2147483648 does not fit an int.
    const struct {
        int value;
        const wchar_t* text;
    } cases[] = {
        {0, L"0"},
        {7, L"7"},
        {100, L"100"},
        {999, L"999"},
        {1000, L"1,000"},
        {100000, L"100,000"},
        {1234567, L"1,234,567"},
        {2147483647, L"2,147,483,647"},
        {-5, L""},
        {-2147483647 - 1, L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommaSeperate(c.value), c.text) << c.value;
        EXPECT_STREQ(CommaSeperate_(c.value), c.text) << c.value;
    }
}

TEST(StringUtilsTest, SetCommaSeparator)
{
    SetCommaSeparator(L'.');
    EXPECT_EQ(CommaSeperate(1234), L"1.234");
    SetCommaSeparator(L'\u00a0');
    EXPECT_EQ(CommaSeperate(1234567), L"1\u00a0234\u00a0567");
    // The separator stays set after the call, so it has to go back to a comma or other tests that
    // expect "1,234,567" would fail. The EXPECT checks above do not end the test when they fail,
    // so this line is still reached.
    SetCommaSeparator(L',');
    EXPECT_EQ(CommaSeperate(1234), L"1,234");
}

// ---- parsing -------------------------------------------------------------

TEST(StringUtilsTest, StringToInt)
{
    // An x is accepted only as the second character, after a 0 or a minus: "-x10" is -16, while
    // "-0x10", "00x1" and "1x1" fail. A prefix or sign with no digits after it counts as 0, but an
    // empty text fails. Values keep their low 32 bits, so "0xffffffff" gives -1 and 4294967297
    // gives 1.
    const struct {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"0", true, 0},
        {"42", true, 42},
        {"-17", true, -17},
        {"007", true, 7},
        {"0x1F", true, 31},
        {"0X1f", true, 31},
        {"0xffffffff", true, -1},
        {"-x1F", true, -31},
        {"-x10", true, -16},
        {"0x", true, 0},
        {"-0x10", false, 0},
        {"12a", false, 0},
        {"", false, 0},
        {"-", true, 0},
        {"ff", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"+1", false, 0},
        {"1,000", false, 0},
        {"00x1", false, 0},
        {"1x1", false, 0},
        {"0x1g", false, 0},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"4294967296", true, 0}, // wraps modulo 2^32
        {"4294967297", true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // 12345 is not an expected value, so an output that was not written shows up. A failed
        // parse has to store 0.
        int out = 12345;
        EXPECT_EQ(StringToInt(std::string(c.text), &out), c.ok);
        EXPECT_EQ(out, c.value);
        out = 12345;
        // The same table goes through the wide overload, so both must accept and reject the same
        // texts.
        EXPECT_EQ(StringToInt(StringToWString(c.text), &out), c.ok);
        EXPECT_EQ(out, c.value);
    }
}

TEST(StringUtilsTest, StringToIntRejectsNonAsciiCharacters)
{
    // Only the ASCII digits count, even though Unicode classes the other characters here as digits
    // too. The output starts at 9 to show that a rejection stores 0.
    int out = 9;
    EXPECT_FALSE(StringToInt(std::string("1\xB2"), &out)); // Latin-1 superscript two
    EXPECT_EQ(out, 0);
    out = 9;
    EXPECT_FALSE(StringToInt(std::wstring(L"\u0661\u0662"), &out)); // Arabic-Indic digits
    EXPECT_EQ(out, 0);
    out = 9;
    EXPECT_FALSE(StringToInt(std::wstring(L"\uFF11"), &out)); // full-width one
    EXPECT_EQ(out, 0);
}

TEST(StringUtilsTest, StringToDouble)
{
    // Stricter than the C library's parser: no exponent, plus sign, leading blank, hex, "nan" or
    // "inf". A lone "-" or "." still succeeds as 0, while an empty text fails.
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"3.25", true, 3.25}, {"-0.5", true, -0.5}, {".5", true, 0.5},      {"10", true, 10.0},  {"10.", true, 10.0},
        {"-", true, 0.0},     {".", true, 0.0},     {"0.125", true, 0.125}, {"1e3", false, 0.0}, {"1.2.3", false, 0.0},
        {"", false, 0.0},     {" 1", false, 0.0},   {"1,5", false, 0.0},    {"+1", false, 0.0},  {"--1", false, 0.0},
        {"nan", false, 0.0},  {"inf", false, 0.0},  {"0x10", false, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double out = 99.0;
        EXPECT_EQ(StringToDouble(std::string(c.text), &out), c.ok);
        EXPECT_DOUBLE_EQ(out, c.value);
        out = 99.0;
        EXPECT_EQ(StringToDouble(StringToWString(c.text), &out), c.ok);
        EXPECT_DOUBLE_EQ(out, c.value);
    }
    double out = 0;
    EXPECT_TRUE(StringToDouble(std::string("-12.75"), &out));
    EXPECT_TRUE(std::signbit(out));
    // 12.75 is 51/4 and so exact in binary, which allows a comparison without tolerance.
    EXPECT_EQ(out, -12.75);
}

TEST(StringUtilsTest, Wtof)
{
    // Unlike StringToDouble, this takes an exponent, skips leading blanks and stops at the first
    // character that does not fit, so "-1e3xyz" gives -1000. Text without a number gives 0.
    EXPECT_EQ(_wtof(L"2.5"), 2.5);
    EXPECT_EQ(_wtof(L"-1e3xyz"), -1000.0); // trailing junk is ignored
    EXPECT_EQ(_wtof(L"junk"), 0.0);
    EXPECT_EQ(_wtof(L"  7"), 7.0);
}

// Parsing and formatting must not follow LC_NUMERIC. Builds a German locale
// (decimal comma) into the scratch folder with localedef, when the machine has
// the locale sources.
TEST(StringUtilsTest, NumbersIgnoreLcNumeric)
{
    std::string dir = ScratchDir("locale");
    std::string out = dir + "/de_DE.UTF-8";
    // posix_spawnp finds the end of the arguments by the closing nullptr, and looks the program up
    // in PATH.
    const char* argv[] = {"localedef", "-i", "de_DE", "-f", "UTF-8", out.c_str(), nullptr};
    pid_t pid;
    int status = -1;
    // Waits for localedef to end, since the locale files must be complete before setlocale looks
    // for them. Its exit status is not examined; whether setlocale succeeds decides if the test
    // goes on.
    if (posix_spawnp(&pid, "localedef", nullptr, nullptr, const_cast<char* const*>(argv), environ) == 0)
        waitpid(pid, &status, 0);
    // LOCPATH tells the C library where to look for the locale, so it has to be set before the
    // setlocale call below.
    setenv("LOCPATH", dir.c_str(), 1);
    LocaleRestorer restore(LC_NUMERIC);
    const char* set = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // The locale is loaded now; the C library leaks a little on every later
    // locale call while LOCPATH is set.
    unsetenv("LOCPATH");
    if (set == nullptr)
        GTEST_SKIP() << "cannot build a locale with a decimal comma here";
    char probe[32];
    // Proves that the decimal comma is really in force. With a decimal point here, the checks
    // below would pass without testing anything.
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5") << "the test locale is not in force";

    EXPECT_EQ(StrFormat("%.2f|%g", 1.5, 0.25), "1.50|0.25");
    EXPECT_EQ(StrFormat(L"%.2f", 1.5), L"1.50");
    EXPECT_STREQ(StrFormat_(L"%.3f", 2.125), L"2.125");
    // 9000 narrow and 3000 wide characters exceed the lengths of 8192 and 2048 that the buffer
    // tests circle, so the handling of long results is checked for the decimal point as well.
    std::string longArg(9000, 'z');
    EXPECT_EQ(StrFormat("%s%.1f", longArg.c_str(), 0.5), longArg + "0.5");
    std::wstring longWide(3000, L'z');
    EXPECT_EQ(StrFormat(L"%S%.1f", longWide.c_str(), 0.5), longWide + L"0.5");
    EXPECT_EQ(_wtof(L"2.5"), 2.5);
    double d = 0;
    EXPECT_TRUE(StringToDouble(std::string("3.25"), &d));
    EXPECT_EQ(d, 3.25);

    // The caller's locale is back in force afterwards.
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5");

    // The same with the decimal comma set for this thread only.
    locale_t german = duplocale(LC_GLOBAL_LOCALE);
    ASSERT_NE(german, locale_t(0));
    // The copy in german already holds the comma. With the process locale back to "C", only the
    // locale of this thread can bring a comma in.
    std::setlocale(LC_NUMERIC, "C");
    locale_t old = uselocale(german);
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5");
    EXPECT_EQ(StrFormat("%.2f", 1.5), "1.50");
    EXPECT_EQ(StrFormat(L"%.2f", 1.5), L"1.50");
    EXPECT_EQ(_wtof(L"0.75"), 0.75);
    // The formatting calls must leave the thread's own locale in place too, so the comma has to
    // appear again.
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5");
    // The thread has to leave the locale before it is freed, since freeing one that is in use is
    // undefined.
    uselocale(old);
    freelocale(german);
}

// ---- conversions ---------------------------------------------------------

TEST(StringUtilsTest, StringToWStringWidensEachByte)
{
    // No UTF-8 decoding takes place: the two bytes of one encoded letter become two characters,
    // 0xC3 as 195 and 0xA9 as 169.
    std::wstring w = StringToWString("\xC3\xA9");
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0], 195);
    EXPECT_EQ(w[1], 169);
    EXPECT_EQ(StringToWString("abc"), L"abc");
    // The explicit length keeps the zero byte inside the string, so a conversion that stopped at
    // the first zero would return only "a".
    EXPECT_EQ(StringToWString(std::string("a\0b", 3)), std::wstring(L"a\0b", 3));
    // Where char is signed, 0xFF is -1. It must widen to 255 and not carry the sign into the wide
    // character.
    EXPECT_EQ(StringToWString("\xFF"), L"\u00ff");
    EXPECT_EQ(StringToTandoString("\xC3\xA9"), w);
}

TEST(StringUtilsTest, WStringToStringAscii)
{
    EXPECT_EQ(WStringToString(L"hello"), "hello");
    EXPECT_EQ(WStringToString(L""), "");
    EXPECT_EQ(ToString(L"abc"), "abc");
    EXPECT_EQ(TandoStringToString(L"abc"), "abc");
    // Longer than the short-result buffer, and exactly at its edge.
    for (size_t len : {size_t(255), size_t(256), size_t(4000)}) {
        std::string s(len, 'q');
        EXPECT_EQ(WStringToString(std::wstring(len, L'q')), s) << len;
    }
}

TEST(StringUtilsTest, WStringToStringFollowsCtype)
{
    LocaleRestorer restore(LC_CTYPE);
    std::setlocale(LC_CTYPE, "C");
    // With a null destination wcstombs only measures, and returns -1 as size_t when a character
    // cannot be converted. The checks for the empty result run only where the "C" locale refuses
    // this character.
    if (std::wcstombs(nullptr, L"\u4e2d", 0) == static_cast<size_t>(-1)) {
        EXPECT_EQ(WStringToString(L"a\u4e2d"), "");
        // 300 characters go beyond the short-result buffer, so a failure has to give an empty
        // result on the longer route too.
        EXPECT_EQ(WStringToString(std::wstring(300, L'a') + L"\u4e2d"), "");
    }
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr)
        GTEST_SKIP() << "no C.UTF-8 locale";
    // Under UTF-8 the second character becomes the three bytes E4 B8 AD and the third becomes C3
    // A9.
    EXPECT_EQ(WStringToString(L"a\u4e2d\u00e9"), "a\xE4\xB8\xAD\xC3\xA9");
    std::wstring longText = std::wstring(300, L'a') + L"\U0001F600";
    EXPECT_EQ(WStringToString(longText), std::string(300, 'a') + "\xF0\x9F\x98\x80");
    // A surrogate on its own has no valid UTF-8 form, so the conversion fails and the result is
    // empty.
    EXPECT_EQ(WStringToString(std::wstring(1, static_cast<wchar_t>(0xD800))), ""); // a lone surrogate
}

TEST(StringUtilsTest, TandoStringCopies)
{
    const std::wstring w = L"x\u00e9\U0001F600";
    EXPECT_EQ(WStringToTandoString(w), w);
    EXPECT_EQ(ToTandoString(w), w);
}

// ---- case, trimming, comparison -----------------------------------------

TEST(StringUtilsTest, UpperCase)
{
    EXPECT_EQ(Upper(L"abc XYZ 123!"), L"ABC XYZ 123!");
    EXPECT_EQ(StringToUpper(std::wstring(L"mixed Case")), L"MIXED CASE");
    EXPECT_EQ(StringToUpper(std::string("level1.dat")), "LEVEL1.DAT");
    // The byte 0xFF has to come through unchanged beside a letter that is raised.
    EXPECT_EQ(StringToUpper(std::string("a\xFF")), "A\xFF");
    EXPECT_EQ(Upper(L""), L"");
}

TEST(StringUtilsTest, Trim)
{
    EXPECT_EQ(Trim(L"  a b \t"), L"a b");
    EXPECT_EQ(Trim(L"   "), L"");
    EXPECT_EQ(Trim(L""), L"");
    EXPECT_EQ(Trim(L"x"), L"x");
    // Line breaks, vertical tabs and form feeds count as blanks at both ends, while the space
    // between x and y stays.
    EXPECT_EQ(Trim(L"\n\r\v\fx y\n"), L"x y");
    EXPECT_EQ(Trim(L"nospace"), L"nospace");
}

TEST(StringUtilsTest, CompareNoCaseOrdersBytesAsSignedAfterTolower)
{
    // Results are exactly -1, 0 or 1. Bytes count as signed, so 0xC8 is -56 and sorts before "a",
    // and 0xFF (-1) sorts after 0x80 (-128). Letters are lowered first, which puts "[" (91) before
    // "Z", compared as "z" (122), although a plain "Z" is 90.
    const struct {
        const char* a;
        const char* b;
        int result;
    } cases[] = {
        {"abc", "ABD", -1},   {"Level1", "level1", 0}, {"abd", "ABC", 1}, {"", "", 0},           {"", "a", -1},
        {"a", "", 1},         {"abc", "abcd", -1},     {"B", "a", 1},     {"\xC8name", "a", -1}, {"a", "\xC8name", 1},
        {"\xC8", "\x7F", -1}, {"\xFF", "\x80", 1},     {"[", "a", -1},    {"[", "A", -1},        {"Z", "[", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " | " + c.b);
        EXPECT_EQ(CompareNoCase(c.a, c.b), c.result);
    }
}

// The framework's order must not leak into the C library's strcasecmp, which
// SDL, Mesa and every other library in the process call: that one compares
// bytes as unsigned values.
TEST(StringUtilsTest, CLibraryStrcasecmpIsNotReplaced)
{
    // The opposite of CompareNoCase for the same pair: as an unsigned value 0xC8 is 200 and sorts
    // after "a" (97).
    EXPECT_GT(strcasecmp("\xC8name", "a"), 0);
    EXPECT_LT(strcasecmp("\x7F", "\xC8"), 0);
    EXPECT_EQ(strcasecmp("Level1", "level1"), 0);
    // What every shared library binds to must not live in this program.
    void* found = dlsym(RTLD_DEFAULT, "strcasecmp");
    ASSERT_NE(found, nullptr);
    Dl_info bound{};
    Dl_info program{};
    ASSERT_NE(dladdr(found, &bound), 0);
    // CompareNoCase serves as an address known to belong to the framework's code. Equal base
    // addresses would mean that strcasecmp resolves to the same module.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&Tando::CompareNoCase), &program), 0);
    EXPECT_NE(bound.dli_fbase, program.dli_fbase) << "strcasecmp is bound in " << bound.dli_fname;
}

TEST(StringUtilsTest, Wcsicmp)
{
    // Wide characters above 127 sort after the letters, unlike such bytes in CompareNoCase: 0x4E2D
    // against 0x61 gives 1. When one text is the start of the other, the shorter sorts first.
    const struct {
        const wchar_t* a;
        const wchar_t* b;
        int result;
    } cases[] = {
        {L"IncludeFile", L"includefile", 0},
        {L"true", L"TRUE", 0},
        {L"abc", L"ABD", -1},
        {L"b", L"A", 1},
        {L"", L"", 0},
        {L"ab", L"a", 1},
        {L"a", L"ab", -1},
        {L"\u4e2d", L"a", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wcsicmp(c.a, c.b), c.result);
}

TEST(StringUtilsTest, StrPrefixNoCase)
{
    // At most max characters are compared: "abc" and "abd" agree for 2 but not for 3, and a max of
    // 0 matches any pair. A prefix that ends earlier matches, but a text shorter than the prefix
    // does not, as "Hel" against "hello" shows.
    const struct {
        const char* str;
        const char* prefix;
        int max;
        bool result;
    } cases[] = {
        {"Hello world", "HELLO", 100, true},
        {"Hel", "hello", 100, false},
        {"abc", "abd", 2, true},
        {"abc", "abd", 3, false},
        {"abc", "xyz", 0, true},
        {"abc", "", 5, true},
        {"", "", 5, true},
        {"", "a", 5, false},
        {"ABC", "abc", 3, true},
        {"http://x", "HTTP://", 7, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrPrefixNoCase(c.str, c.prefix, c.max), c.result) << c.str << " | " << c.prefix << " | " << c.max;
}

TEST(StringUtilsTest, StringLessNoCaseMakesCaseVariantsOneKey)
{
    std::map<std::string, int, StringLessNoCase> m;
    m["Level1"] = 1;
    // Finds the entry of "Level1" and replaces its value. The key keeps the spelling it was first
    // inserted with, which is checked below.
    m["LEVEL1"] = 2;
    m["level2"] = 3;
    m["\xC8tude"] = 4;
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m["level1"], 2);
    EXPECT_EQ(m.begin()->first, "\xC8tude"); // bytes above 127 sort first
    EXPECT_EQ(std::next(m.begin())->first, "Level1");

    // "B" equals the "b" already in the set, so it is dropped and the first spelling stays.
    std::set<std::string, StringLessNoCase> s{"b", "A", "c", "B"};
    EXPECT_EQ(std::vector<std::string>(s.begin(), s.end()), (std::vector<std::string>{"A", "b", "c"}));
}

// ---- entities ------------------------------------------------------------

TEST(StringUtilsTest, XMLDecodeString)
{
    // An ampersand with a later semicolon is read as an entity. An unknown name is replaced,
    // semicolon included, by a single "&", and numeric forms such as "&#65;" count as unknown.
    // &nbsp; becomes an ordinary space and &cr; a newline. The text is passed over once, so
    // "&amp;lt;" yields "&lt;" and not "<".
    const struct {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {
        {L"a &lt;b&gt; &amp;&nbsp;c&cr;d", L"a <b> & c\nd"},
        {L"&quot;q&quot; &apos;s&apos;", L"\"q\" 's'"},
        {L"x &foo; y", L"x & y"},
        {L"&#65;", L"&"},
        {L"&LT;", L"&"}, // names are case-sensitive
        {L"a & b", L"a & b"},
        {L"trailing &", L"trailing &"},
        {L"&amp;lt;", L"&lt;"}, // decoded once only
        {L"&;", L"&"},
        {L"", L""},
        {L"plain", L"plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XMLDecodeString(c.in), c.out) << "input: " << WStringToString(c.in);
}

// ---- paths ---------------------------------------------------------------

TEST(StringUtilsTest, TrailingSlash)
{
    // Only one slash is removed per call, and "/" becomes empty.
    EXPECT_EQ(RemoveTrailingSlash("a//"), "a/");
    EXPECT_EQ(RemoveTrailingSlash("a/b"), "a/b");
    EXPECT_EQ(RemoveTrailingSlash("/"), "");
    EXPECT_EQ(RemoveTrailingSlash(""), "");
    // An empty path stays empty; adding a slash would turn it into the root folder.
    EXPECT_EQ(AddTrailingSlash(""), "");
    EXPECT_EQ(AddTrailingSlash("a"), "a/");
    EXPECT_EQ(AddTrailingSlash("a/"), "a/");
}

TEST(StringUtilsTest, GetFileDir)
{
    EXPECT_EQ(GetFileDir("a/b/c.txt", false), "a/b");
    EXPECT_EQ(GetFileDir("a/b/c.txt", true), "a/b/");
    EXPECT_EQ(GetFileDir("c.txt", true), "");
    EXPECT_EQ(GetFileDir("c.txt", false), "");
    // Without the slash, a file in the root folder gives the same empty result as a file with no
    // folder. Only the form that keeps the slash tells them apart.
    EXPECT_EQ(GetFileDir("/c.txt", false), "");
    EXPECT_EQ(GetFileDir("/c.txt", true), "/");
    EXPECT_EQ(GetFileDir("a/b/", false), "a/b");
}

TEST(StringUtilsTest, GetFileName)
{
    // The extension starts at the last dot of the name, so "c.tar.gz" gives "c.tar". A dot in a
    // folder name does not count, as in "a.b/c", and ".hidden" is all extension, which leaves an
    // empty name.
    const struct {
        const char* path;
        bool noExt;
        const char* name;
    } cases[] = {
        {"a/b/c.txt", true, "c"},
        {"a/b/c.txt", false, "c.txt"},
        {"a.b/c", true, "c"},
        {"c.tar.gz", true, "c.tar"},
        {"a/b/", false, ""},
        {"a/b/", true, ""},
        {"", true, ""},
        {"noext", true, "noext"},
        {"dir/.hidden", true, ""},
        {"x.png", false, "x.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetFileName(c.path, c.noExt), c.name) << c.path << " " << c.noExt;
}

TEST(StringUtilsTest, GetPathFrom)
{
    // Leading "./" and "../" steps of rel are worked off against the end of dir. With "../../x"
    // and "a/", the first step removes "a" and the second finds nothing left, so "../x" remains. A
    // ".." already in dir is not removed: "../y" from "../" gives "../../y". Steps further inside
    // rel stay as written. A rel that starts with a slash or a drive is returned alone, and an
    // empty dir leaves rel unchanged.
    const struct {
        const char* rel;
        const char* dir;
        const char* result;
    } cases[] = {
        {"../x/y.png", "fonts/big", "fonts/x/y.png"},
        {"./a.txt", "d", "d/a.txt"},
        {"../../x", "a/", "../x"},
        {"/abs/f", "d/", "/abs/f"},
        {"a/../b", "d", "d/a/../b"},
        {"f", "", "f"},
        {"C:x", "d", "C:x"},
        {"x.png", "C:fonts", "C:fonts/x.png"},
        {"../x.png", "C:fonts/big/", "C:fonts/x.png"},
        {"../y", "../", "../../y"},
        {"./.././z", "a/b", "a/z"},
        {"../f", "a/b/c", "a/b/f"},
        {"f", "d/", "d/f"},
        {"./f", "", "./f"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetPathFrom(c.rel, c.dir), c.result) << "rel " << c.rel << ", dir " << c.dir;
}

// ---- files, time, tokens, random ----------------------------------------

TEST(StringUtilsTest, MkDirCreatesEveryFolder)
{
    std::string root = ScratchDir("mkdir");
    std::string path = root + "/one/two/three";
    MkDir(path);
    ASSERT_TRUE(fs::is_directory(path));
    struct stat st {};
    // is_directory says nothing about the mode, so stat reads it; the folder is expected to carry
    // the sticky bit.
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_ISVTX);
    EXPECT_TRUE(st.st_mode & S_IRWXU);

    MkDir(path);       // already there: no harm
    MkDir(path + "/"); // trailing slash
    EXPECT_TRUE(fs::is_directory(path));

    // A file in the way is left alone.
    std::string file = root + "/afile";
    std::ofstream(file) << "x";
    // The parent is a regular file, so no folder can be made under it. The check is that the file
    // is still there afterwards.
    MkDir(file + "/sub");
    EXPECT_TRUE(fs::is_regular_file(file));
}

TEST(StringUtilsTest, DeleteFile)
{
    std::string root = ScratchDir("delete");
    std::string file = root + "/gone.dat";
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is deleted.
    std::ofstream(file) << "data";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_TRUE(DeleteFile(file.c_str()));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(DeleteFile(file.c_str())); // missing counts as deleted
    // A missing parent folder counts as deleted too, just like a missing file.
    EXPECT_TRUE(DeleteFile((root + "/no/such/dir/f").c_str()));
    EXPECT_FALSE(DeleteFile(root.c_str())); // a folder is not a file
    EXPECT_TRUE(fs::is_directory(root));
}

TEST(StringUtilsTest, SleepWaitsAtLeastTheTime)
{
    using Clock = std::chrono::steady_clock;
    // 0 must return without trouble, and 1010 goes past a full second, where a wait split into
    // seconds and a rest needs both parts, 1 s and 10 ms.
    for (unsigned ms : {0u, 25u, 1010u}) {
        auto t0 = Clock::now();
        Tando::Sleep(ms);
        // duration_cast rounds down, so a wait of 24.9 ms counts as 24 and fails the check for 25.
        auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
        EXPECT_GE(elapsed, static_cast<long>(ms)) << ms;
    }
}

TEST(StringUtilsTest, Wcstok)
{
    // An array and not a pointer to a literal, because the tokenizer writes terminators into the
    // text.
    wchar_t text[] = L"a, b,,c";
    std::vector<std::wstring> tokens;
    // The first call names the text and the later ones pass nullptr to go on from the kept
    // position. Neighbouring separators count as one, so "b,,c" gives no empty token.
    for (wchar_t* t = _wcstok(text, L", "); t; t = _wcstok(nullptr, L", "))
        tokens.push_back(t);
    EXPECT_EQ(tokens, (std::vector<std::wstring>{L"a", L"b", L"c"}));

    wchar_t empty[] = L" ,, ";
    EXPECT_EQ(_wcstok(empty, L", "), nullptr);
}

TEST(StringUtilsTest, WcstokPositionIsPerThread)
{
    wchar_t mine[] = L"one two three";
    ASSERT_STREQ(_wcstok(mine, L" "), L"one");
    std::thread other([] {
        wchar_t theirs[] = L"x y";
        _wcstok(theirs, L" ");
        _wcstok(nullptr, L" ");
    });
    // The other thread has finished before this one goes on. With a shared position, the next call
    // would continue in the other thread's array, which no longer exists, instead of at "two".
    other.join();
    EXPECT_STREQ(_wcstok(nullptr, L" "), L"two");
    EXPECT_STREQ(_wcstok(nullptr, L" "), L"three");
    EXPECT_EQ(_wcstok(nullptr, L" "), nullptr);
}
