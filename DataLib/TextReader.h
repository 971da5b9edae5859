#pragma once

// A whole UTF-16 little-endian text file in memory, handed out one 16-bit unit
// per character with look-ahead, put-back, one mark, searches and a line count
// for error messages. Unit 0 is taken to be the byte-order mark and is never
// delivered by NextChar. Surrogate pairs are not combined.

#include <cstdint>
#include <string>

namespace Tando {

class TextReader {
public:
    // Files above this many bytes are refused: configuration can arrive by
    // download, and its size must not decide how much memory is taken.
    static constexpr long long MAX_FILE_BYTES = 64LL * 1024 * 1024;

    TextReader();
    // Each copy owns its own buffer.
    TextReader(const TextReader& other);
    TextReader(TextReader&& other) noexcept;
    TextReader& operator=(const TextReader& other);
    TextReader& operator=(TextReader&& other) noexcept;
    virtual ~TextReader();

    // Reads the whole regular file at the path; false when it cannot be opened,
    // is not a regular file, its size cannot be told or exceeds MAX_FILE_BYTES.
    // A reader that already holds a file is closed first. The read position,
    // mark and line count are otherwise kept (meant for a new or closed reader).
    [[nodiscard]] bool Open(const std::string& path);
    // Frees the buffer; positions become 0 and the line count 1.
    void Close();

    bool EndOfFile() const;
    // The next character, 0 at the end of the file.
    wchar_t NextChar();
    // The character at the read position without moving; 0 at the end.
    wchar_t PeekChar() const;
    void UngetChar();
    void UngetChars(int count);
    void Mark();
    void RewindToMark();
    bool GotoChar(wchar_t c, bool after);
    bool GotoString(const wchar_t* s, bool after);
    void SkipWhitespace();

    // Line feeds passed so far (0 on a new reader, 1 after Close).
    int GetLine() const { return mLine; }

protected:
    uint16_t* mBuffer; // mLength units and one 0 unit after them; owned
    int mPos;          // index of the next unit to deliver
    int mMark;
    int mLength; // units in mBuffer, not counting the trailing 0
    int mLine;
};

} // namespace Tando
