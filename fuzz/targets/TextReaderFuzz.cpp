// The text reader over a whole file, driven by a few operation bytes taken
// from the front of the input.

#include "fuzz/FuzzTarget.h"

#include "DataLib/TextReader.h"

ZINDLE_FUZZ_TARGET(TextReader)
{
    // The input is a count byte, that many operation bytes, then the text. A first byte of 35
    // gives 35 % 32 = 3 operations in bytes 1 to 3, with the text from byte 4.
    size_t opCount = size > 0 ? data[0] % 32 : 0;
    // This also keeps the text length below from wrapping under zero.
    if (size < 1 + opCount)
        return 0;
    const uint8_t* ops = data + 1;
    Tando::TextReader reader;
    if (!reader.Open(ZindleFuzz::ScratchFile("text.txt", data + 1 + opCount, size - 1 - opCount)))
        return 0;
    for (size_t i = 0; i < opCount; ++i) {
        uint8_t op = ops[i];
        wchar_t c = static_cast<wchar_t>(op >> 3);
        // The low three bits choose the operation and the rest are its argument: 0x2A is operation
        // 2 with a count of 5.
        switch (op & 7) {
        case 0:
            while (reader.NextChar() != 0) {}
            break;
        case 1:
            reader.PeekChar();
            reader.UngetChar();
            break;
        case 2: reader.UngetChars(op >> 3); break;
        case 3: reader.Mark(); break;
        case 4: reader.RewindToMark(); break;
        case 5: reader.GotoChar(c + L' ', (op & 0x80) != 0); break;
        case 6: {
            const wchar_t text[] = {static_cast<wchar_t>(L'a' + (op >> 5)), L'b', 0};
            reader.GotoString(text, (op & 0x10) != 0);
            break;
        }
        default:
            reader.SkipWhitespace();
            reader.EndOfFile();
            break;
        }
    }
    Tando::TextReader copy(reader);
    while (copy.NextChar() != 0) {}
    copy.GetLine();
    return 0;
}
