#pragma once

// Reader of the descriptor language: a data file describes an object as a
// sequence of commands, one per statement, e.g.
//
//   # comment to the end of the line
//   Define Widths (4, 5, 6);
//   LayerSetCharWidths Main ('a' 'b' 'c') Widths;
//
// Statements are cut from the file, each is parsed into a list of data
// elements (words, parenthesised lists, word=value pairs) and handed to
// HandleCommand, which a subclass implements. Defines are a table of named
// values that later statements refer to by name.
//
// Descriptors may come from downloads, so every input size is bounded: the
// length of a statement, the nesting of lists and "=" values, and the size of
// resolved values and of the define table. Exceeding a bound fails like any
// other malformed statement.

#include "TandoAppFramework/Resources/EncodingParser.h"
#include "TandoAppFramework/Text/DataElement.h"
#include "TandoAppFramework/Text/ListDataElement.h"
#include "TandoAppFramework/Text/SingleDataElement.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace Tando {

class DescParser : public EncodingParser {
public:
    // Separator flags: which characters end a statement.
    enum {
        SEPARATOR_SEMICOLON = 1, // an unquoted ';'
        SEPARATOR_LINE_START = 2 // a line that begins without a blank
    };

    // Characters of one statement.
    static constexpr size_t MAX_STATEMENT_LENGTH = 1u << 20;
    // Levels of lists and attached values below a statement (a statement's
    // own words are at level 1).
    static constexpr int MAX_NESTING = 32;
    // Size of one resolved value, and of all defines together, counted as
    // ELEMENT_WEIGHT per element plus one per character of text.
    static constexpr size_t ELEMENT_WEIGHT = 8;
    static constexpr size_t MAX_VALUE_WEIGHT = 1u << 22;
    static constexpr size_t MAX_DEFINE_WEIGHT = 1u << 23;

    DescParser();
    ~DescParser() override;

    // Reports a failure; always false. The base keeps the first message of a
    // load in mErrorText.
    virtual bool Error(const std::wstring& message);
    // The value of the define of that name, in any letter case; the stored
    // element, not a copy. Null when not defined.
    virtual const DataElement* Dereference(const std::wstring& name);
    // Executes one statement. The first element is a single element holding
    // the command name as written; the parameters are unresolved. False
    // stops loading.
    virtual bool HandleCommand(const ListDataElement& command) = 0;
    // Reads and executes the whole file (decoding by its byte-order mark);
    // false at the first failure, with the statements before it executed.
    [[nodiscard]] virtual bool LoadDescriptor(const std::string& fileName);

    // Parses one statement and executes it through HandleCommand.
    bool ParseDescriptorLine(const std::wstring& statement);
    // Appends the elements of text, from *pos (0 when pos is null), to list.
    // With expectClose the call ends after the matching ')' and *pos is just
    // past it.
    bool ParseToList(const std::wstring& text, ListDataElement* list, bool expectClose, size_t* pos = nullptr);

    // True when the text starts with a digit, '-', '+' or a quote (a literal,
    // never the name of a define).
    static bool IsImmediate(const std::wstring& text);
    // The text without its quotes: doubled quotes give one, a backslash makes
    // the next character literal. An unquoted text is returned unchanged.
    static std::wstring Unquote(const std::wstring& text);
    // Resolves every element of source into dest (cleared first): quoted
    // words unquoted, literals kept, other words replaced by their define's
    // value. Attached values are dropped.
    bool GetValues(const ListDataElement& source, ListDataElement* dest);
    // The element written back as descriptor text; enclose puts lists in
    // parentheses with ", " between members.
    static std::wstring DataElementToString(const DataElement* element, bool enclose);

    // Typed conversions for command parameters; false when the element does
    // not convert.
    bool DataToString(const DataElement* element, std::wstring* out);
    bool DataToInt(const DataElement* element, int* out);
    bool DataToList(const DataElement* element, ListDataElement* out);
    bool DataToStringVector(const DataElement* element, std::vector<std::wstring>* out);
    bool DataToIntVector(const DataElement* element, std::vector<int>* out);
    bool DataToDoubleVector(const DataElement* element, std::vector<double>* out);

protected:
    // Stores value (owned from now on, also on failure) under the upper-cased
    // name, releasing an earlier value of that name. Fails through Error when
    // the value is nested too deeply or the table would grow too large; the
    // name is then undefined.
    bool SetDefine(const std::wstring& name, DataElement* value);
    // Releases the define of that name; true when there was one.
    bool RemoveDefine(const std::wstring& name);
    // Releases every define.
    void ClearDefines();

    int mSeparatorFlags;            // SEPARATOR_* bits; SEPARATOR_SEMICOLON when new
    std::wstring mErrorText;        // first message reported through the base Error
    int mStatementLineNum;          // 1-based line of the current statement's start; 0 outside loading
    std::wstring mCurrentStatement; // the statement being read or executed

private:
    struct Define {
        DataElement* mValue; // owned
        size_t mWeight;
    };

    bool ParseToList(const std::wstring& text, ListDataElement* list, bool expectClose, size_t* pos, int depth);
    bool GetValues(const ListDataElement& source, ListDataElement* dest, int depth, size_t* weight);
    // Reading one statement of LoadDescriptor into mCurrentStatement; false
    // on a character-source failure or an over-long statement.
    bool ReadStatement(int* lineCount, bool* sourceEnded);

    std::map<std::wstring, Define> mDefines; // keyed by upper-cased name
    size_t mDefineWeight;                    // sum of the defines' weights

    DescParser(const DescParser&) = delete;
    DescParser& operator=(const DescParser&) = delete;
};

} // namespace Tando
