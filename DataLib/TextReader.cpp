/*
 * Loads a whole file into an owned array of 16-bit units and moves the index mPos over it. Open
 * fills the array, and until it succeeds the length is 0 and reads report the end at once.
 * NextChar and UngetChar keep mLine in step with the line feeds they cross, and the searches are
 * built on these two. Copies duplicate the array, while moves take it over and leave the source
 * empty.
 */
#include "DataLib/TextReader.h"

#include "DataLib/TextChars.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace Tando {

namespace {

// Copies one unit more than length, to include the closing 0. Null stays null, so a copy of a
// closed reader is closed too.
uint16_t* CopyUnits(const uint16_t* src, int length)
{
    if (src == nullptr)
        return nullptr;
    uint16_t* dst = new uint16_t[static_cast<size_t>(length) + 1];
    std::memcpy(dst, src, (static_cast<size_t>(length) + 1) * sizeof(uint16_t));
    return dst;
}

} // namespace

TextReader::TextReader()
    : mBuffer(nullptr),
      mPos(0),
      mMark(0),
      mLength(0),
      mLine(0)
{
}

TextReader::TextReader(const TextReader& other)
    : mBuffer(CopyUnits(other.mBuffer, other.mLength)),
      mPos(other.mPos),
      mMark(other.mMark),
      mLength(other.mLength),
      mLine(other.mLine)
{
}

TextReader::TextReader(TextReader&& other) noexcept
    : mBuffer(other.mBuffer),
      mPos(other.mPos),
      mMark(other.mMark),
      mLength(other.mLength),
      mLine(other.mLine)
{
    other.mBuffer = nullptr;
    other.mPos = other.mMark = other.mLength = 0;
}

TextReader& TextReader::operator=(const TextReader& other)
{
    if (this != &other) {
        // The copy is made before the old buffer is freed, so a failed allocation leaves this
        // reader unchanged.
        uint16_t* copy = CopyUnits(other.mBuffer, other.mLength);
        delete[] mBuffer;
        mBuffer = copy;
        mPos = other.mPos;
        mMark = other.mMark;
        mLength = other.mLength;
        mLine = other.mLine;
    }
    return *this;
}

TextReader& TextReader::operator=(TextReader&& other) noexcept
{
    if (this != &other) {
        delete[] mBuffer;
        mBuffer = other.mBuffer;
        mPos = other.mPos;
        mMark = other.mMark;
        mLength = other.mLength;
        mLine = other.mLine;
        other.mBuffer = nullptr;
        other.mPos = other.mMark = other.mLength = 0;
    }
    return *this;
}

TextReader::~TextReader()
{
    Close();
}

bool TextReader::Open(const std::string& path)
{
    if (mBuffer != nullptr)
        Close();

    // Non-blocking open so that a FIFO in place of a file cannot stall the
    // reader; only regular files are read.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    // The check is made on the open descriptor, not the path, so it concerns the very file that is
    // read afterwards.
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // On success the stream owns the descriptor and fclose closes both; on failure the descriptor
    // must be closed separately.
    FILE* f = ::fdopen(fd, "rb");
    if (f == nullptr) {
        ::close(fd);
        return false;
    }

    long long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0)
        size = ::ftello(f);
    if (size < 0 || size > MAX_FILE_BYTES || std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        return false;
    }

    // An odd last byte is dropped: 7 bytes give 3 units. One more unit is allocated for the
    // closing 0.
    const size_t units = static_cast<size_t>(size) / 2;
    uint16_t* buffer = new (std::nothrow) uint16_t[units + 1];
    if (buffer == nullptr) {
        std::fclose(f);
        return false;
    }
    size_t got = units == 0 ? 0 : std::fread(buffer, sizeof(uint16_t), units, f);
    std::fclose(f);
    // The units in the file are little-endian, so a big-endian machine swaps them: 0xFFFE becomes
    // 0xFEFF.
    if constexpr (std::endian::native == std::endian::big) {
        for (size_t i = 0; i < got; ++i)
            buffer[i] = static_cast<uint16_t>((buffer[i] >> 8) | (buffer[i] << 8));
    }
    buffer[got] = 0;

    mBuffer = buffer;
    // Taken from the units actually read, so a short read gives a shorter text and no
    // uninitialised units.
    mLength = static_cast<int>(got);
    if (mPos > mLength)
        mPos = mLength;
    if (mMark > mLength)
        mMark = mLength;
    return true;
}

void TextReader::Close()
{
    delete[] mBuffer;
    mBuffer = nullptr;
    mLength = 0;
    mPos = 0;
    mMark = 0;
    mLine = 1;
}

bool TextReader::EndOfFile() const
{
    return mPos >= mLength;
}

wchar_t TextReader::NextChar()
{
    if (EndOfFile())
        return 0;
    if (mPos == 0) {
        // Unit 0 is the byte-order mark.
        mPos = 1;
        if (mPos >= mLength)
            return 0;
    }
    wchar_t c = static_cast<wchar_t>(mBuffer[mPos++]);
    if (c == L'\n')
        ++mLine;
    return c;
}

wchar_t TextReader::PeekChar() const
{
    if (EndOfFile())
        return 0;
    return static_cast<wchar_t>(mBuffer[mPos]);
}

void TextReader::UngetChar()
{
    if (mPos <= 0)
        return;
    --mPos;
    // Stepping back over a line feed takes back the count NextChar made for it.
    if (mBuffer != nullptr && mPos <= mLength && mBuffer[mPos] == L'\n' && mLine > 0)
        --mLine;
}

void TextReader::UngetChars(int count)
{
    for (int i = 0; i < count; ++i)
        UngetChar();
}

void TextReader::Mark()
{
    mMark = mPos;
}

void TextReader::RewindToMark()
{
    mPos = mMark;
}

// Without after, the position ends on the found character; when nothing is found, it ends at the
// end of the file.
bool TextReader::GotoChar(wchar_t c, bool after)
{
    while (!EndOfFile()) {
        wchar_t got = NextChar();
        // A 0 that arrives together with the end counts as the end, not as a match.
        if (got == c && !(got == 0 && EndOfFile())) {
            if (!after)
                UngetChar();
            return true;
        }
    }
    return false;
}

bool TextReader::GotoString(const wchar_t* s, bool after)
{
    const int length = static_cast<int>(std::wcslen(s));
    if (length == 0)
        return true;
    int matched = 0;
    while (!EndOfFile()) {
        wchar_t c = NextChar();
        if (c == 0 && EndOfFile())
            break;
        if (c == s[matched]) {
            if (++matched == length) {
                if (!after)
                    UngetChars(length);
                return true;
            }
        } else if (matched > 0) {
            // Start again one character after the previous attempt's start.
            UngetChars(matched);
            matched = 0;
            if (EndOfFile())
                return false;
        }
    }
    return false;
}

void TextReader::SkipWhitespace()
{
    while (!EndOfFile() && TextChars::IsSpace(mBuffer[mPos])) {
        // Line feeds are counted here because this loop moves mPos without NextChar.
        if (mBuffer[mPos] == L'\n')
            ++mLine;
        ++mPos;
    }
}

} // namespace Tando
