// The configuration reader over one file (UTF-16 as the game stores it),
// reading every item and every value the way the game's readers do.

#include "fuzz/FuzzTarget.h"

#include <string>
#include <vector>

#include "DataLib/ConfigParser.h"
#include "DataLib/ParserException.h"

// Opens the input as a file, steps through its items and picks the value reader by key: Name as a
// string, List as integers, anything else as a number. A ParserException ends the run quietly;
// otherwise it ends when ReadNext answers false or after 100000 items.
ZINDLE_FUZZ_TARGET(ConfigParser)
{
    // The size test keeps an empty input from being indexed. The byte stays in the file, so a
    // leading 0xFF gives true and 0xFE gives false.
    bool throwing = size > 0 && (data[0] & 1);
    std::string path = ZindleFuzz::ScratchFile("config/stages.cfg", data, size);
    Tando::ConfigParser parser(throwing);
    try {
        if (!parser.Open(path, true))
            return 0;
        for (int items = 0; items < 100000 && parser.ReadNext(); ++items) {
            if (parser.GetType() == Tando::CONFIG_GROUP_START) {
                parser.GroupTypeIs(L"Stage", -1);
                parser.GetGroupName();
            } else if (parser.GetType() == Tando::CONFIG_KEY_VALUE) {
                Tando::StringParser& value = parser.GetValParser();
                if (parser.KeyIs(L"Name")) {
                    std::wstring text;
                    value.ReadString(text, false, true);
                } else if (parser.KeyIs(L"List")) {
                    std::vector<int> list;
                    Tando::StringParser_ReadIntList(value, list, true);
                } else {
                    float number = 0;
                    bool isFloat = false;
                    value.ReadIntOrFloat(number, isFloat, throwing);
                }
            }
        }
    } catch (const Tando::ParserException&) {
    }
    parser.GetError();
    return 0;
}
