/*
 * Turns bytes from a file, or characters handed in directly, into a stream of single characters.
 * GetChar serves the put-back stack first and then calls the decoder that mDecoder points to,
 * which reads the open file. OpenFile picks that decoder from the byte-order mark unless
 * SetEncodingType has fixed one. The decoders share the first-character flag, which lets them drop
 * a leading mark, and the byte-swap flag, which the UTF-16 decoder sets from the mark. Both are
 * reset by each successful open.
 */
#include "TandoAppFramework/Resources/EncodingParser.h"

#include <sys/stat.h>

namespace Tando {

EncodingParser::EncodingParser()
    : mFile(nullptr),
      mDecoder(&EncodingParser::GetUTF8Char),
      mForcedEncoding(false),
      mAtFirstChar(false),
      mSwapBytes(false)
{
}

EncodingParser::~EncodingParser()
{
    if (mFile != nullptr)
        fclose(mFile);
}

void EncodingParser::SetEncodingType(EncodingType type)
{
    switch (type) {
    case ENCODING_ASCII: mDecoder = &EncodingParser::GetAsciiChar; break;
    case ENCODING_UTF8: mDecoder = &EncodingParser::GetUTF8Char; break;
    case ENCODING_UTF16: mDecoder = &EncodingParser::GetUTF16Char; break;
    case ENCODING_UTF16_LE: mDecoder = &EncodingParser::GetUTF16LEChar; break;
    case ENCODING_UTF16_BE: mDecoder = &EncodingParser::GetUTF16BEChar; break;
    default: return;
    }
    // No method here clears this again, so later files skip the detection as well. An unknown type
    // returns before this point and leaves detection on.
    mForcedEncoding = true;
}

bool EncodingParser::OpenFile(const std::string& fileName)
{
    // A second open must not leak the first stream.
    CloseFile();

    mFile = fopen(fileName.c_str(), "r");
    if (mFile == nullptr)
        return false;
    // A folder opens but never reads; it is no file to read from.
    struct stat status;
    if (fstat(fileno(mFile), &status) != 0 || S_ISDIR(status.st_mode)) {
        CloseFile();
        return false;
    }

    if (!mForcedEncoding) {
        // The mark's bytes stay in the stream: the UTF-8 and UTF-16 decoders
        // drop it when it comes as the first character.
        mDecoder = &EncodingParser::GetAsciiChar;
        // Stays -1 when the length cannot be found. Both peeks below are then skipped and the file
        // is read as one byte per character.
        long size = -1;
        if (fseek(mFile, 0, SEEK_END) == 0)
            size = ftell(mFile);
        if (fseek(mFile, 0, SEEK_SET) != 0)
            size = -1; // not seekable: nothing can be peeked and put back

        unsigned char mark[3];
        if (size > 1) {
            if (fread(mark, 1, 2, mFile) == 2 &&
                ((mark[0] == 0xFF && mark[1] == 0xFE) || (mark[0] == 0xFE && mark[1] == 0xFF)))
                mDecoder = &EncodingParser::GetUTF16Char;
            // Going back to the start lets the decoder meet the mark itself, which the UTF-16
            // decoder needs to learn the byte order. It also clears an end-of-file state left by a
            // short read.
            fseek(mFile, 0, SEEK_SET);
        }
        if (mDecoder == &EncodingParser::GetAsciiChar && size > 2) {
            if (fread(mark, 1, 3, mFile) == 3 && mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF)
                mDecoder = &EncodingParser::GetUTF8Char;
            fseek(mFile, 0, SEEK_SET);
        }
    }

    // Set for a forced encoding too, so a leading mark is dropped by the UTF-8 and UTF-16 decoders
    // in that case as well.
    mAtFirstChar = true;
    // The byte order belongs to the file that announced it; a new file starts
    // little-endian until its own mark says otherwise.
    mSwapBytes = false;
    return true;
}

bool EncodingParser::CloseFile()
{
    if (mFile == nullptr)
        return false;
    fclose(mFile);
    mFile = nullptr;
    return true;
}

bool EncodingParser::EndOfFile()
{
    if (!mPutBack.empty())
        return false;
    if (mFile == nullptr)
        return true;
    // A stream that failed reads no more: counting it as ended keeps readers
    // that loop until the end from spinning.
    return feof(mFile) != 0 || ferror(mFile) != 0;
}

void EncodingParser::SetStringSource(const std::wstring& text)
{
    // Stored backwards because characters are taken from the back: "ab" is kept as b, a and read
    // as a, then b.
    mPutBack.assign(text.rbegin(), text.rend());
}

void EncodingParser::SetStringSource(const std::string& text)
{
    std::wstring wide;
    wide.reserve(text.size());
    // Going through unsigned char keeps bytes above 0x7F positive where char is signed: 0xE9
    // becomes 233, not a negative number.
    for (char c : text)
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    SetStringSource(wide);
}

CharReadResult EncodingParser::GetChar(wchar_t* out)
{
    if (out == nullptr)
        return CHAR_FAILED;
    // Put-back characters need neither file nor decoder, so they are still delivered after the
    // file has been closed or has ended.
    if (!mPutBack.empty()) {
        *out = mPutBack.back();
        mPutBack.pop_back();
        return CHAR_OK;
    }
    if (mFile == nullptr || feof(mFile) || ferror(mFile))
        return CHAR_END;

    bool error = false;
    // A decoder that fails without an error has met the end of the file; with an error it has met
    // bytes it cannot decode.
    if ((this->*mDecoder)(out, &error))
        return CHAR_OK;
    return error ? CHAR_INVALID : CHAR_END;
}

bool EncodingParser::PutChar(const wchar_t& c)
{
    mPutBack.push_back(c);
    return true;
}

bool EncodingParser::PutString(const std::wstring& text)
{
    // Added in reverse on top of the stack: with c waiting, putting back "ab" leaves c, b, a,
    // which is read as a, b, c.
    mPutBack.insert(mPutBack.end(), text.rbegin(), text.rend());
    return true;
}

bool EncodingParser::GetAsciiChar(wchar_t* out, bool* error)
{
    *error = false;
    int c = getc(mFile);
    if (c == EOF)
        return false;
    *out = static_cast<wchar_t>(c);
    return true;
}

bool EncodingParser::GetUTF8Char(wchar_t* out, bool* error)
{
    for (;;) {
        *error = false;
        int lead = getc(mFile);
        if (lead == EOF)
            return false;

        // From here on every failure is an invalid sequence, an end of file
        // inside one included. Each byte is read from the stream one at a
        // time, so a cut-off sequence never reaches beyond the data.
        *error = true;
        unsigned int value;
        if (lead < 0x80) {
            value = static_cast<unsigned int>(lead);
        } else {
            // A byte from 0x80 to 0xBF can only continue a sequence, so it is refused as a first
            // byte.
            if ((lead & 0xC0) != 0xC0)
                return false;
            int length;
            if (lead <= 0xDF) {
                length = 2;
                value = lead & 0x1F;
            } else if (lead <= 0xEF) {
                length = 3;
                value = lead & 0x0F;
            } else if (lead <= 0xF7) {
                length = 4;
                value = lead & 0x07;
            } else if (lead <= 0xFB) {
                length = 5;
                value = lead & 0x03;
            } else {
                return false;
            }

            int second = 0;
            for (int i = 1; i < length; ++i) {
                int c = getc(mFile);
                if (c == EOF || (c & 0xC0) != 0x80)
                    return false;
                if (i == 1)
                    second = c;
                // Each further byte adds six bits. For E2 82 AC the value goes from 2 to 2 * 64 +
                // 2 = 130, then to 130 * 64 + 44 = 8364, which is 0x20AC, the euro sign.
                value = value * 64 + static_cast<unsigned int>(c & 0x3F);
            }

            // A value written with more bytes than it needs is refused, so a character has one
            // spelling. E0 9F BF would give 0x7FF, which fits in two bytes; the first byte has no
            // value bits and the second lacks 0x20, so case 3 catches it.
            bool overlong = false;
            switch (length) {
            case 2: overlong = (lead & 0x3E) == 0; break;
            case 3: overlong = (lead & 0x1F) == 0 && (second & 0x20) == 0; break;
            case 4: overlong = (lead & 0x0F) == 0 && (second & 0x30) == 0; break;
            case 5: overlong = (lead & 0x07) == 0 && (second & 0x38) == 0; break;
            }
            if (overlong)
                return false;
        }

        // Surrogate halves belong to UTF-16 alone, and 0xFFFE and 0xFFFF are not characters.
        if ((value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF)
            return false;

        // A mark at the very start is skipped and the loop reads the next character. Anywhere else
        // 0xFEFF is delivered like any other.
        if (value == 0xFEFF && mAtFirstChar) {
            mAtFirstChar = false;
            continue;
        }
        mAtFirstChar = false;
        *error = false;
        *out = static_cast<wchar_t>(value);
        return true;
    }
}

bool EncodingParser::ReadUnit(unsigned int* unit)
{
    int lo = getc(mFile);
    if (lo == EOF)
        return false;
    int hi = getc(mFile);
    if (hi == EOF)
        return false;
    *unit = static_cast<unsigned int>(lo) | (static_cast<unsigned int>(hi) << 8);
    return true;
}

static unsigned int SwapUnit(unsigned int unit)
{
    // Exchanges the two bytes: a big-endian "A" is stored as 00 41, read by ReadUnit as 0x4100,
    // and becomes 0x0041 here.
    return ((unit & 0xFF) << 8) | (unit >> 8);
}

bool EncodingParser::DecodeUTF16(unsigned int unit, bool swap, wchar_t* out, bool* error)
{
    if (swap)
        unit = SwapUnit(unit);
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        unsigned int low;
        // The file ending after the first half of a pair is an invalid sequence, whereas an end
        // before any unit is a normal end.
        if (!ReadUnit(&low)) {
            *error = true;
            return false;
        }
        if (swap)
            low = SwapUnit(low);
        if (low < 0xDC00 || low > 0xDFFF) {
            *error = true;
            return false;
        }
        // Each half carries ten bits. D83D and DE00 give 61 * 1024 + 512 + 65536 = 128512, which
        // is 0x1F600.
        unit = ((unit & 0x3FF) * 1024 + (low & 0x3FF)) + 0x10000;
    }
    *out = static_cast<wchar_t>(unit);
    return true;
}

bool EncodingParser::GetUTF16Char(wchar_t* out, bool* error)
{
    *error = false;
    for (;;) {
        unsigned int unit;
        if (!ReadUnit(&unit))
            return false;
        if (mAtFirstChar) {
            mAtFirstChar = false;
            // ReadUnit takes the low byte first, so a little-endian mark reads as 0xFEFF and a
            // big-endian one as 0xFFFE. The flag is cleared before this test, so at most one mark
            // is dropped.
            if (unit == 0xFEFF) {
                mSwapBytes = false;
                continue;
            }
            if (unit == 0xFFFE) {
                mSwapBytes = true;
                continue;
            }
        }
        return DecodeUTF16(unit, mSwapBytes, out, error);
    }
}

bool EncodingParser::GetUTF16LEChar(wchar_t* out, bool* error)
{
    *error = false;
    unsigned int unit;
    if (!ReadUnit(&unit))
        return false;
    // The byte order is fixed by the chosen encoding, so mSwapBytes plays no part here or in the
    // big-endian routine.
    return DecodeUTF16(unit, false, out, error);
}

bool EncodingParser::GetUTF16BEChar(wchar_t* out, bool* error)
{
    *error = false;
    unsigned int unit;
    if (!ReadUnit(&unit))
        return false;
    return DecodeUTF16(unit, true, out, error);
}

} // namespace Tando
