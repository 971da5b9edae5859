/*
 * Formats, converts, compares and takes apart text and paths, with a few POSIX file and sleep
 * calls beside them. Formatting first tries a fixed buffer of the calling thread and falls back to
 * an allocation for longer text; CNumericScope wraps each pass to hold off LC_NUMERIC. The number
 * parsers are templates, so narrow and wide overloads share one body. StrFormat_ and
 * CommaSeperate_ hand out thread-local storage, so their result must be used or copied before the
 * same thread formats again.
 */
#include "TandoAppFramework/Base/StringUtils.h"

#include <cerrno>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctype.h>
#include <langinfo.h>
#include <locale.h>
#include <sched.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <wchar.h>
#include <wctype.h>

namespace Tando {

namespace {

// Sizes of the per-thread buffers that serve the common short cases without
// allocating; longer results take a slower path and are still returned whole.
constexpr size_t FMT_NARROW_CHARS = 8192;
constexpr size_t FMT_WIDE_CHARS = 2048;
constexpr size_t CONVERT_BYTES = 256;
// Enough for the longest int: 2147483647 has 10 digits, 3 separators and a terminator, 14
// characters in all.
constexpr size_t COMMA_CHARS = 20;

// Scratch space is per thread: the main thread and the loading thread both
// format and convert text.
thread_local char tFmtNarrow[FMT_NARROW_CHARS];
thread_local wchar_t tFmtWide[FMT_WIDE_CHARS];
thread_local std::wstring tFmtWideLong; // StrFormat_ results that outgrow tFmtWide
thread_local char tConvert[CONVERT_BYTES];
thread_local wchar_t tComma[COMMA_CHARS];
// Where _wcstok goes on from when it is called with null. There is one per thread, so a thread can
// have only one scan under way at a time.
thread_local wchar_t* tWcstokSave = nullptr;

// Written once at start-up by the game, read while drawing.
wchar_t gCommaChar = L',';

// Keeps printf-style number formatting in the "C" form ('.' as the decimal
// point, no grouping) whatever LC_NUMERIC says, while the other categories
// (LC_CTYPE decides how "%s" and "%S" convert) stay as they are. Costs nothing
// when LC_NUMERIC already is the "C" form, which is the usual case.
class CNumericScope {
public:
    CNumericScope()
    {
        // An argument of 0 only asks for the thread's locale. The answer may be LC_GLOBAL_LOCALE,
        // which nl_langinfo_l does not accept, hence the two forms below.
        locale_t cur = uselocale(locale_t(0));
        const char* radix = cur == LC_GLOBAL_LOCALE ? nl_langinfo(RADIXCHAR) : nl_langinfo_l(RADIXCHAR, cur);
        const char* group = cur == LC_GLOBAL_LOCALE ? nl_langinfo(THOUSEP) : nl_langinfo_l(THOUSEP, cur);
        if (std::strcmp(radix, ".") == 0 && group[0] == '\0')
            return;
        // newlocale takes over its base when it succeeds, so it is given a copy and the locale in
        // use stays intact. When it fails the copy is still ours and has to be freed.
        locale_t base = duplocale(cur);
        if (base == locale_t(0))
            return;
        mMade = newlocale(LC_NUMERIC_MASK, "C", base);
        if (mMade == locale_t(0)) {
            freelocale(base);
            return;
        }
        // Switches the calling thread only; other threads keep their locale.
        mOld = uselocale(mMade);
    }
    ~CNumericScope()
    {
        // mMade is set only if the constructor really switched. The old locale must be back in
        // place before the made one is freed, since a locale in use must not be freed.
        if (mMade != locale_t(0)) {
            uselocale(mOld);
            freelocale(mMade);
        }
    }
    CNumericScope(const CNumericScope&) = delete;
    CNumericScope& operator=(const CNumericScope&) = delete;

private:
    locale_t mMade = locale_t(0);
    locale_t mOld = locale_t(0);
};

locale_t CLocale()
{
    // Made on first use and kept for the life of the process.
    static locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return loc;
}

// Wide formatting into the thread's buffer. Returns the length, or -1 when the
// result did not fit or the C library rejected the format.
int FormatWideShort(const wchar_t* fmt, va_list ap)
{
    CNumericScope numeric;
    // Unlike vsnprintf, vswprintf does not tell the length it would have needed, so a result that
    // is too long can't simply be retried with an exact size.
    return vswprintf(tFmtWide, FMT_WIDE_CHARS, fmt, ap);
}

// Wide formatting of any length. False when the C library rejects the format.
bool FormatWideLong(const wchar_t* fmt, va_list ap, std::wstring& out)
{
    wchar_t* data = nullptr;
    size_t size = 0;
    // The stream grows its own malloc'd buffer. data and size can be relied on only after the
    // fclose below, and the buffer is then ours to free; size counts wide characters, not bytes.
    FILE* stream = open_wmemstream(&data, &size);
    if (stream == nullptr)
        return false;
    int n;
    {
        CNumericScope numeric;
        n = vfwprintf(stream, fmt, ap);
    }
    std::fclose(stream);
    bool ok = n >= 0;
    if (ok)
        out.assign(data, size);
    std::free(data);
    return ok;
}

std::wstring FormatWide(const wchar_t* fmt, va_list ap)
{
    va_list again;
    // The first formatting pass uses up ap, so the copy for a second pass has to be taken before
    // it.
    va_copy(again, ap);
    std::wstring result;
    int n = FormatWideShort(fmt, ap);
    if (n >= 0)
        result.assign(tFmtWide, static_cast<size_t>(n));
    else if (!FormatWideLong(fmt, again, result))
        result.clear();
    va_end(again);
    return result;
}

// Reads a whole string as decimal, or as hex after an x at index 1. Any other character, including
// a blank or a leading '+', ends with false and 0, as does an empty string. Overflow isn't
// reported: 4294967295 reads as -1.
template <typename S>
bool StringToIntT(const S& s, int* out)
{
    *out = 0;
    if (s.empty())
        return false;

    size_t i = 0;
    bool negative = false;
    if (s[0] == '-') {
        negative = true;
        i = 1;
    }

    // Unsigned so that overflow wraps instead of being undefined.
    uint32_t value = 0;
    uint32_t base = 10;
    for (; i < s.size(); ++i) {
        auto c = s[i];
        if (c >= '0' && c <= '9') {
            value = value * base + static_cast<uint32_t>(c - '0');
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            value = value * 16 + static_cast<uint32_t>(c - 'A' + 10);
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            value = value * 16 + static_cast<uint32_t>(c - 'a' + 10);
        } else if ((c == 'x' || c == 'X') && i == 1 && value == 0) {
            // For 0x1F the '0' leaves value at 0, the x at index 1 switches the base, and the rest
            // gives 1 * 16 + 15 = 31.
            base = 16;
        } else {
            *out = 0;
            return false;
        }
    }
    if (negative)
        value = 0u - value;
    *out = static_cast<int>(value);
    return true;
}

// Reads digits with an optional '-' and '.', whatever the locale; exponents, blanks and '+' are
// refused with false and 0.
template <typename S>
bool StringToDoubleT(const S& s, double* out)
{
    *out = 0.0;
    if (s.empty())
        return false;

    size_t i = 0;
    bool negative = false;
    if (s[0] == '-') {
        negative = true;
        i = 1;
    }

    double value = 0.0;
    for (; i < s.size(); ++i) {
        auto c = s[i];
        if (c >= '0' && c <= '9') {
            value = value * 10.0 + (c - '0');
        } else if (c == '.') {
            // Steps past the point so the next loop starts at the first decimal; a second point
            // fails there. For 1.25 that loop adds 2 * 0.1 and then 5 * 0.01.
            ++i;
            break;
        } else {
            *out = 0.0;
            return false;
        }
    }
    double factor = 0.1;
    for (; i < s.size(); ++i) {
        auto c = s[i];
        if (c >= '0' && c <= '9') {
            value += (c - '0') * factor;
            factor /= 10.0;
        } else {
            *out = 0.0;
            return false;
        }
    }
    *out = negative ? -value : value;
    return true;
}

// Cuts at the last slash: a/b.txt gives a/ or a. A path without a slash has no folder and gives an
// empty string.
template <typename S, typename F>
S GetFileDir_(const S& path, bool withSlash)
{
    size_t slash = path.rfind(F::Char('/'));
    if (slash == S::npos)
        return S();
    return path.substr(0, withSlash ? slash + 1 : slash);
}

template <typename S, typename F>
S GetFileName_(const S& path, bool noExtension)
{
    size_t slash = path.rfind(F::Char('/'));
    size_t start = slash == S::npos ? 0 : slash + 1;
    if (noExtension) {
        size_t dot = path.rfind(F::Char('.'));
        // A dot counts only after the last slash, so a.b/c keeps its name c. Only the last
        // extension goes: x.tar.gz becomes x.tar.
        if (dot != S::npos && (slash == S::npos || dot > slash))
            return path.substr(start, dot - start);
    }
    return path.substr(start);
}

// Resolves a relative path against a folder by moving leading segments from relPath to dir. From
// data/ui, ../img/a.png first cuts dir to data/, then adds img/, and the remaining a.png is
// appended: data/img/a.png.
template <typename S, typename F>
S GetPathFrom_(const S& relPathIn, const S& dirIn)
{
    const auto slashChar = F::Char('/');
    if (relPathIn.size() >= 2 && relPathIn[1] == F::Char(':'))
        return relPathIn; // a drive path is absolute

    S relPath = relPathIn;
    S dir = dirIn;
    S drive;
    // The drive is set aside so that ".." can't remove it; it goes back in front at the end, even
    // for a rooted path.
    if (dir.size() >= 2 && dir[1] == F::Char(':')) {
        drive = dir.substr(0, 2);
        dir.erase(0, 2);
    }
    if (!dir.empty() && dir.back() != slashChar)
        dir += slashChar;

    const S dotDot = F::Str("..");
    const S dot = F::Str(".");
    const S dotDotSlash = F::Str("../");
    // Stops once dir is used up, leaving further ".." segments in relPath: ../../x from a gives
    // ../x.
    while (!dir.empty()) {
        size_t slash = relPath.find(slashChar);
        if (slash == S::npos)
            break;
        S segment = relPath.substr(0, slash);
        relPath.erase(0, slash + 1);

        if (segment == dotDot) {
            // dir ends with '/': find where its last folder starts.
            size_t start = dir.size() - 1;
            while (start > 0 && dir[start - 1] != slashChar)
                --start;
            // A folder that is itself ".." can't be cancelled by going up, so another one is
            // added: ../ becomes ../../.
            if (dir.compare(start, S::npos, dotDotSlash) == 0)
                dir += dotDotSlash;
            else
                dir.erase(start);
        } else if (segment == dot) {
            // stays in the same folder
        } else if (segment.empty()) {
            dir = S(1, slashChar); // the rest is rooted
            break;
        } else {
            // The first ordinary folder ends the work. Later segments are kept as written, so a
            // ".." after it is not folded.
            dir += segment;
            dir += slashChar;
            break;
        }
    }
    return drive + dir + relPath;
}

} // namespace

// Returns -1, 0 or 1. Lower-cased bytes are compared as signed values, so those from 0x80 up sort
// before ASCII; StringLessNoCase takes its order from here.
int CompareNoCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        int ca = static_cast<int8_t>(tolower(static_cast<unsigned char>(*a)));
        int cb = static_cast<int8_t>(tolower(static_cast<unsigned char>(*b)));
        if (ca < cb)
            return -1;
        if (ca > cb)
            return 1;
        if (ca == 0)
            return 0;
    }
}

std::string StrFormat(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    va_list again;
    // The first vsnprintf uses up ap; the second pass needs its own copy.
    va_copy(again, ap);

    std::string result;
    {
        CNumericScope numeric;
        int n = std::vsnprintf(tFmtNarrow, FMT_NARROW_CHARS, fmt, ap);
        // n is the full length even when the text was cut off, so the result can be sized exactly.
        // A negative n, a failed format, leaves the result empty.
        if (n >= 0 && static_cast<size_t>(n) < FMT_NARROW_CHARS) {
            result.assign(tFmtNarrow, static_cast<size_t>(n));
        } else if (n >= 0) {
            // Too long for the buffer: format straight into the result.
            result.resize(static_cast<size_t>(n));
            // The extra 1 is for the terminator, which lands on the string's own.
            std::vsnprintf(result.data(), static_cast<size_t>(n) + 1, fmt, again);
        }
    }
    va_end(again);
    va_end(ap);
    return result;
}

std::wstring StrFormat(const wchar_t* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    std::wstring result = FormatWide(fmt, ap);
    va_end(ap);
    return result;
}

// The pointer stays good only until the next wide formatting on this thread, StrFormat included.
// It must not be passed as an argument to that next call either, because source and target would
// overlap.
const wchar_t* StrFormat_(const wchar_t* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    va_list again;
    va_copy(again, ap);

    const wchar_t* result = tFmtWide;
    if (FormatWideShort(fmt, ap) < 0) {
        if (!FormatWideLong(fmt, again, tFmtWideLong))
            tFmtWideLong.clear();
        result = tFmtWideLong.c_str();
    }
    va_end(again);
    va_end(ap);
    return result;
}

void SetCommaSeparator(wchar_t c)
{
    gCommaChar = c;
}

// Fills the buffer backwards from its end and returns a pointer to the first character: 1234567
// becomes 1,234,567 with the default separator. Negative values give an empty text.
const wchar_t* CommaSeperate_(int value)
{
    if (value < 0) {
        tComma[0] = L'\0';
        return tComma;
    }
    size_t pos = COMMA_CHARS - 1;
    tComma[pos] = L'\0';
    int digits = 0;
    // The body runs at least once, so 0 gives one digit instead of nothing.
    do {
        if (digits > 0 && digits % 3 == 0)
            tComma[--pos] = gCommaChar;
        tComma[--pos] = static_cast<wchar_t>(L'0' + value % 10);
        value /= 10;
        ++digits;
    } while (value > 0);
    return tComma + pos;
}

std::wstring CommaSeperate(int value)
{
    return CommaSeperate_(value);
}

bool StringToInt(const std::string& s, int* out)
{
    return StringToIntT(s, out);
}

bool StringToInt(const std::wstring& s, int* out)
{
    return StringToIntT(s, out);
}

bool StringToDouble(const std::string& s, double* out)
{
    return StringToDoubleT(s, out);
}

bool StringToDouble(const std::wstring& s, double* out)
{
    return StringToDoubleT(s, out);
}

// Each byte becomes the character of the same number; multi-byte sequences are not joined, so a
// two-byte UTF-8 letter gives two characters. It is therefore not the inverse of WStringToString,
// which follows LC_CTYPE.
std::wstring StringToWString(const std::string& s)
{
    std::wstring result;
    result.reserve(s.size());
    for (char c : s)
        result += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return result;
}

TandoString StringToTandoString(const std::string& s)
{
    return StringToWString(s);
}

std::string WStringToString(const std::wstring& s)
{
    // A first pass without a target only counts the bytes. One character that LC_CTYPE can't
    // express fails the whole text, and the result is empty.
    size_t n = std::wcstombs(nullptr, s.c_str(), 0);
    if (n == static_cast<size_t>(-1))
        return std::string();
    // Strictly less, so that the terminator fits as well.
    if (n < CONVERT_BYTES) {
        std::wcstombs(tConvert, s.c_str(), CONVERT_BYTES);
        return std::string(tConvert, n);
    }
    std::string result(n, '\0');
    std::wcstombs(result.data(), s.c_str(), n + 1);
    return result;
}

std::string ToString(const std::wstring& s)
{
    return WStringToString(s);
}

std::string TandoStringToString(const TandoString& s)
{
    return WStringToString(s);
}

TandoString WStringToTandoString(const std::wstring& s)
{
    return s;
}

TandoString ToTandoString(const std::wstring& s)
{
    return s;
}

std::wstring Upper(const std::wstring& s)
{
    // Converts character by character under LC_CTYPE, so the length stays the same.
    std::wstring result(s);
    for (wchar_t& c : result)
        c = static_cast<wchar_t>(towupper(static_cast<wint_t>(c)));
    return result;
}

std::wstring StringToUpper(const std::wstring& s)
{
    return Upper(s);
}

std::string StringToUpper(const std::string& s)
{
    std::string result(s);
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    for (char& c : result)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return result;
}

std::wstring Trim(const std::wstring& s)
{
    size_t first = 0;
    while (first < s.size() && iswspace(static_cast<wint_t>(s[first])))
        ++first;
    // Leaves early for empty or all-blank text. Past this point a non-blank character exists, so
    // size() - 1 can't wrap and the backward loop must stop.
    if (first == s.size())
        return std::wstring();
    size_t last = s.size() - 1;
    while (iswspace(static_cast<wint_t>(s[last])))
        --last;
    return s.substr(first, last - first + 1);
}

// True when prefix ends first or when maxLength characters match, so a maxLength of 0 matches
// everything. If str ends first, cp is not 0 and the answer is false.
bool StrPrefixNoCase(const char* str, const char* prefix, int maxLength)
{
    int i = 0;
    int cp = 0;
    for (; i < maxLength; ++i) {
        int cs = tolower(static_cast<unsigned char>(str[i]));
        cp = tolower(static_cast<unsigned char>(prefix[i]));
        if (cs == 0 || cp == 0)
            break;
        if (cs != cp)
            return false;
    }
    return cp == 0 || i == maxLength;
}

// Keys that differ only in case count as the same key in a container ordered by this.
bool StringLessNoCase::operator()(const std::string& a, const std::string& b) const
{
    return CompareNoCase(a.c_str(), b.c_str()) < 0;
}

std::wstring XMLDecodeString(const std::wstring& s)
{
    static const struct {
        const wchar_t* name;
        wchar_t ch;
    } entities[] = {
        {L"lt", L'<'},    {L"amp", L'&'},  {L"gt", L'>'},  {L"quot", L'"'},
        {L"apos", L'\''}, {L"nbsp", L' '}, {L"cr", L'\n'},
    };

    std::wstring result;
    result.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != L'&') {
            result += s[i];
            continue;
        }
        size_t semi = s.find(L';', i);
        if (semi == std::wstring::npos) {
            result += s[i];
            continue;
        }
        std::wstring name = s.substr(i + 1, semi - i - 1);
        wchar_t ch = L'&'; // unknown names keep only the '&'
        for (const auto& e : entities) {
            if (name == e.name) {
                ch = e.ch;
                break;
            }
        }
        result += ch;
        // Goes on after the semicolon, so a decoded '&' is not read again: &amp;lt; becomes &lt;
        // and not '<'.
        i = semi;
    }
    return result;
}

std::string RemoveTrailingSlash(const std::string& path)
{
    // Takes off one slash only; the root path "/" becomes empty.
    if (!path.empty() && path.back() == '/')
        return path.substr(0, path.size() - 1);
    return path;
}

std::string AddTrailingSlash(const std::string& path)
{
    // An empty path stays empty, since a slash would turn it into the root.
    if (path.empty() || path.back() == '/')
        return path;
    return path + '/';
}

std::string GetFileDir(const std::string& path, bool withSlash)
{
    return GetFileDir_<std::string, CharToCharFunc>(path, withSlash);
}

std::string GetFileName(const std::string& path, bool noExtension)
{
    return GetFileName_<std::string, CharToCharFunc>(path, noExtension);
}

std::string GetPathFrom(const std::string& relPath, const std::string& dir)
{
    return GetPathFrom_<std::string, CharToCharFunc>(relPath, dir);
}

// Makes the parents first: for a/b/c it makes a, a/b and then a/b/c. Results are ignored because
// folders that already exist make mkdir fail, so the caller is not told of a real failure.
void MkDir(const std::string& path)
{
    constexpr mode_t mode = 01755;
    for (size_t i = path.find('/'); i != std::string::npos; i = path.find('/', i + 1))
        mkdir(path.substr(0, i).c_str(), mode);
    mkdir(path.c_str(), mode);
}

bool DeleteFile(const char* path)
{
    // A file that was not there counts as deleted.
    return unlink(path) == 0 || errno == ENOENT;
}

void Sleep(unsigned int milliseconds)
{
    if (milliseconds == 0) {
        sched_yield();
        return;
    }
    // tv_nsec must stay below one second, so whole seconds go to sleep: 2500 sleeps 2 s here and
    // leaves 500 ms, 500000000 ns, for nanosleep.
    if (milliseconds > 999) {
        sleep(milliseconds / 1000);
        milliseconds %= 1000;
    }
    timespec ts;
    ts.tv_sec = 0;
    ts.tv_nsec = static_cast<long>(milliseconds) * 1000000L;
    nanosleep(&ts, nullptr);
}

} // namespace Tando

// The wide counterpart of CompareNoCase, ordering by the code of the lower-cased character.
int wcsicmp(const wchar_t* a, const wchar_t* b)
{
    for (;; ++a, ++b) {
        int32_t ca = static_cast<int32_t>(towlower(static_cast<wint_t>(*a)));
        int32_t cb = static_cast<int32_t>(towlower(static_cast<wint_t>(*b)));
        if (ca < cb)
            return -1;
        if (ca > cb)
            return 1;
        if (ca == 0)
            return 0;
    }
}

// Cuts s up in place, writing terminators over delimiters, so s must be writable. Pass the text
// first and then null for each further token, on the same thread.
wchar_t* _wcstok(wchar_t* s, const wchar_t* delimiters)
{
    return wcstok(s, delimiters, &Tando::tWcstokSave);
}

double _wtof(const wchar_t* s)
{
    // The fixed "C" locale makes '.' the decimal point whatever LC_NUMERIC says. Reading stops at
    // the first character that doesn't fit, and text without a number gives 0.
    return wcstod_l(s, nullptr, Tando::CLocale());
}
