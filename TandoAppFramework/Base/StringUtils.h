#pragma once

// The framework's common helpers: formatting, number parsing, narrow/wide
// conversion, case and comparison, XML entities, '/'-separated paths, folders
// and files, sleeping, tokens and the shared random number.
//
// Buffers handed out as pointers (StrFormat_, CommaSeperate_) belong to the
// calling thread and stay valid until that thread's next call of the same kind.
// Number parsing and formatting ignore the C library's LC_NUMERIC: a decimal
// point is always '.'.

#include "TandoAppFramework/Base/TandoString.h"

#include <string>
#include <strings.h>

namespace Tando {

// Formatting. The narrow form takes printf conversions, the wide form wprintf
// ones ("%s" a narrow C string, "%S" a wide one). Results of any length are
// returned whole; a format the C library rejects gives the empty string.
std::string StrFormat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::wstring StrFormat(const wchar_t* fmt, ...);
// As the wide StrFormat, but answers the calling thread's own buffer, valid
// until that thread's next wide StrFormat or StrFormat_ call.
const wchar_t* StrFormat_(const wchar_t* fmt, ...);

// Thousands separator of CommaSeperate (',' at start).
void SetCommaSeparator(wchar_t c);
// The value with the separator every three digits; a negative value gives the
// empty text. CommaSeperate_ answers the calling thread's own buffer.
const wchar_t* CommaSeperate_(int value);
std::wstring CommaSeperate(int value);

// Parsing: an optional '-', then decimal digits, or hexadecimal ones after
// "0x"/"0X". No overflow check (the value wraps). On failure *out is 0.
bool StringToInt(const std::string& s, int* out);
bool StringToInt(const std::wstring& s, int* out);
// An optional '-', digits, optionally '.' and digits; no exponent, no spaces.
// On failure *out is 0.0.
bool StringToDouble(const std::string& s, double* out);
bool StringToDouble(const std::wstring& s, double* out);

// Narrow to wide: each byte 0-255 becomes the character of the same value
// (no UTF-8 decoding).
std::wstring StringToWString(const std::string& s);
TandoString StringToTandoString(const std::string& s);
// Wide to narrow through the C library's multibyte conversion in the current
// LC_CTYPE; a text it cannot convert gives the empty string.
std::string WStringToString(const std::wstring& s);
std::string ToString(const std::wstring& s);
std::string TandoStringToString(const TandoString& s);
TandoString WStringToTandoString(const std::wstring& s);
TandoString ToTandoString(const std::wstring& s);

// Case (the C library's mappings in the current locale) and trimming.
std::wstring Upper(const std::wstring& s);
std::wstring StringToUpper(const std::wstring& s);
std::string StringToUpper(const std::string& s);
std::wstring Trim(const std::wstring& s);

// True when str begins with prefix, ignoring case, comparing at most
// maxLength characters.
bool StrPrefixNoCase(const char* str, const char* prefix, int maxLength);

// The framework's case-insensitive order: bytes compare as signed values after
// tolower (so bytes 128-255 sort before ASCII); the answer is -1, 0 or 1.
// A Tando function rather than a global strcasecmp: a global one would be
// exported from the executable and replace the C library's for every shared
// library in the process.
int CompareNoCase(const char* a, const char* b);

// Orders narrow strings case-insensitively (by CompareNoCase), so names that
// differ only in case are one key.
struct StringLessNoCase {
    bool operator()(const std::string& a, const std::string& b) const;
};

// Replaces the XML entities lt, amp, gt, quot, apos, nbsp (a plain space) and
// cr (a line feed); an unknown entity leaves only its '&'.
std::wstring XMLDecodeString(const std::wstring& s);

// The character adaptor of the path templates for narrow strings.
struct CharToCharFunc {
    static const char* Str(const char* s) { return s; }
    static char Char(char c) { return c; }
};

// Paths use '/' only.
std::string RemoveTrailingSlash(const std::string& path);
std::string AddTrailingSlash(const std::string& path);
// The folder part before the last '/', with it when withSlash; "" without one.
std::string GetFileDir(const std::string& path, bool withSlash);
// The part after the last '/'; with noExtension, without the last extension.
std::string GetFileName(const std::string& path, bool noExtension);
// Resolves relPath against the folder dir (leading "." and ".." segments).
std::string GetPathFrom(const std::string& relPath, const std::string& dir);

// Creates every folder of the path (mode 01755); errors are ignored.
void MkDir(const std::string& path);
// True when the file was removed or did not exist.
bool DeleteFile(const char* path);
// Sleeps the calling thread; 0 gives up the rest of its time slice.
void Sleep(unsigned int milliseconds);

} // namespace Tando

// C-style helpers, global as their callers expect.
int wcsicmp(const wchar_t* a, const wchar_t* b);
// wcstok with one save position per thread.
wchar_t* _wcstok(wchar_t* s, const wchar_t* delimiters);
// wcstod with '.' as the decimal point; trailing junk is ignored, no error.
double _wtof(const wchar_t* s);
