// The value parser: every reading operation over one wide text, in an order
// chosen by the input's first byte. Characters are the input's 16-bit units.

#include "fuzz/FuzzTarget.h"

#include <string>
#include <vector>

#include "DataLib/ParserException.h"
#include "DataLib/StringParser.h"

// The input's first byte does double duty. Its value modulo 11 picks the operation of the first
// round, and each later round takes the next one, wrapping after 10: a byte of 9 runs cases 9, 10,
// 0, 1 and so on. Its upper bits set the flags handed to the operations, and these stay the same
// for the whole run.
ZINDLE_FUZZ_TARGET(StringParser)
{
    if (size < 1)
        return 0;
    uint8_t plan = data[0];
    std::wstring text;
    // Units are read low byte first, so 0x41 0x00 becomes 'A'. An odd byte at the end has no
    // partner and is dropped.
    for (size_t i = 1; i + 1 < size; i += 2)
        text.push_back(static_cast<wchar_t>(data[i] | data[i + 1] << 8));

    Tando::StringParser parser(text);
    try {
        // The round limit ends the loop even when the operations no longer take characters from
        // the text. 64 rounds reach each of the 11 cases at least five times unless an error comes
        // first.
        for (int round = 0; round < 64 && !parser.HadError(); ++round) {
            switch ((plan + round) % 11) {
            case 0: parser.ReadInt(); break;
            case 1: parser.ReadInt(7); break;
            case 2: {
                float value = 0;
                bool isFloat = false;
                parser.ReadIntOrFloat(value, isFloat, (plan & 0x80) != 0);
                break;
            }
            case 3: parser.ReadFloat(1.5f); break;
            case 4: {
                std::wstring out;
                parser.ReadString(out, (plan & 0x40) != 0, (plan & 0x20) != 0);
                break;
            }
            case 5: {
                std::string out;
                parser.ReadString(out, (plan & 0x20) != 0, (plan & 0x40) != 0);
                break;
            }
            case 6: {
                std::wstring out;
                parser.ReadHTMLString(out);
                break;
            }
            case 7: parser.ReadBool(); break;
            case 8: {
                std::vector<std::wstring> list;
                Tando::StringParser_ReadStringList(parser, list, true);
                break;
            }
            case 9: {
                std::vector<int> list;
                Tando::StringParser_ReadIntList(parser, list, true);
                break;
            }
            default:
                parser.SkipWhitespace();
                parser.CheckNextChar(L',');
                parser.EnsureNextChar(L';');
                parser.ReadIntBase((plan & 0x10) != 0);
                break;
            }
        }
    } catch (const Tando::ParserException&) {
    }
    return 0;
}
