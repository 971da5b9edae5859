#pragma once

// Character source of the framework's text readers (XML, properties, font
// descriptors). Hands out one code point at a time from an in-memory string
// and/or an open file whose decoding is chosen from its byte-order mark, and
// keeps a put-back stack so readers can return characters to be read again.
//
// Derived readers rely on the order of the virtual operations below; keep it.

#include <cstdio>
#include <string>
#include <vector>

namespace Tando {

enum EncodingType {
    ENCODING_ASCII = 0, // one byte per character (0..255)
    ENCODING_UTF8 = 1,
    ENCODING_UTF16 = 2, // byte order from the byte-order mark
    ENCODING_UTF16_LE = 3,
    ENCODING_UTF16_BE = 4
};

enum CharReadResult {
    CHAR_OK = 0,      // a character was delivered
    CHAR_INVALID = 1, // the bytes here are no valid character in the current decoding
    CHAR_END = 2,     // no more characters (no file, end of file, or an incomplete last unit)
    CHAR_FAILED = 3   // the caller gave no place for the character
};

class EncodingParser {
public:
    EncodingParser();
    virtual ~EncodingParser();

    // Selects the decoding and keeps it for files opened later (and the one
    // already open); values outside the enum change nothing.
    virtual void SetEncodingType(EncodingType type);
    // Opens the file for reading. Closes a file still open first; on failure
    // (a folder included) the source has no file. Keeps the put-back stack.
    [[nodiscard]] virtual bool OpenFile(const std::string& fileName);
    // True when a file was open.
    virtual bool CloseFile();
    // True when the put-back stack is empty and there is no file or the file's
    // end-of-file indicator is set (which happens only after a read hit the
    // end) or a read failed.
    virtual bool EndOfFile();
    // Replaces the put-back stack by the string; an open file is read after it.
    virtual void SetStringSource(const std::wstring& text);
    virtual CharReadResult GetChar(wchar_t* out);
    // Always true.
    virtual bool PutChar(const wchar_t& c);
    // The next GetChar calls return the string's characters in order, before
    // anything pushed earlier. Always true.
    virtual bool PutString(const std::wstring& text);

    // Widens each byte to one character (no UTF-8 decoding) and calls the
    // wide form through the virtual slot.
    void SetStringSource(const std::string& text);

protected:
    // Decoding routines: true with a character; false with *error false at a
    // clean end of file, true for an invalid sequence.
    bool GetAsciiChar(wchar_t* out, bool* error);
    bool GetUTF8Char(wchar_t* out, bool* error);
    bool GetUTF16Char(wchar_t* out, bool* error);
    bool GetUTF16LEChar(wchar_t* out, bool* error);
    bool GetUTF16BEChar(wchar_t* out, bool* error);

    typedef bool (EncodingParser::*Decoder)(wchar_t* out, bool* error);

    FILE* mFile;                   // owned; null when no file is open
    std::vector<wchar_t> mPutBack; // last element is returned next
    Decoder mDecoder;
    bool mForcedEncoding; // OpenFile keeps mDecoder instead of detecting
    bool mAtFirstChar;    // next character is the file's first (a mark there is dropped)
    bool mSwapBytes;      // automatic UTF-16: the file is big-endian

private:
    // Reads one 16-bit unit, low byte first; false at end of file, including a
    // single trailing byte.
    bool ReadUnit(unsigned int* unit);
    // Shared tail of the UTF-16 routines once the byte order is known.
    bool DecodeUTF16(unsigned int unit, bool swap, wchar_t* out, bool* error);

    EncodingParser(const EncodingParser&) = delete;
    EncodingParser& operator=(const EncodingParser&) = delete;
};

} // namespace Tando
