/*
 * Reads descriptor text, cuts it into statements, parses each into a tree of words and lists, and
 * passes the tree to HandleCommand. Command code can then turn elements into strings, numbers or
 * lists, with names looked up in the define table. LoadDescriptor drives the reading through
 * ReadStatement and ParseDescriptorLine, which share mCurrentStatement. Failures go through Error,
 * which keeps the first message of a load. Nesting and total size are limited wherever trees are
 * built, stored or expanded, because a define used repeatedly could otherwise multiply the size of
 * a result.
 */
#include "TandoAppFramework/Text/DescParser.h"

#include "TandoAppFramework/Base/StringUtils.h"

#include <cstdio>
#include <memory>

namespace Tando {

namespace {

bool IsSeparator(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L',';
}

std::wstring DereferenceMessage(const std::wstring& name)
{
    return L"Unable to Dereference \"" + name + L"\"";
}

// A list of words, each converted to a number; false at the first word that
// is not one.
template <typename T>
bool DataToNumberVector(DescParser* parser, const DataElement* element, std::vector<T>* out,
                        bool (*convert)(const std::wstring&, T*))
{
    // DataToStringVector resolves names and rejects nested lists, so convert sees plain words. If
    // a later word fails to convert, out keeps the numbers before it; callers must go by the
    // return value.
    if (out == nullptr)
        return false;
    out->clear();
    std::vector<std::wstring> texts;
    if (!parser->DataToStringVector(element, &texts))
        return false;
    for (const std::wstring& text : texts) {
        T value = T();
        if (!convert(text, &value))
            return false;
        out->push_back(value);
    }
    return true;
}

// Weight and height of a tree (a lone word has height 1), descending at most
// maxHeight levels, so a value from any source is measured with bounded
// recursion. False when the tree is taller than maxHeight.
bool Measure(const DataElement* element, int maxHeight, size_t* weight, int* height)
{
    // The weight is added to what *weight already holds, so a caller wanting a single tree's
    // weight starts from 0. For a=(b c), the words b and c have height 1, the list 2 and a 3; the
    // weight is four times ELEMENT_WEIGHT plus 3 characters. A null element counts as an empty
    // word.
    if (maxHeight <= 0)
        return false;
    *height = 1;
    *weight += DescParser::ELEMENT_WEIGHT;
    if (element == nullptr)
        return true;
    if (element->mIsList) {
        for (const DataElement* member : static_cast<const ListDataElement*>(element)->mElementVector) {
            int memberHeight = 0;
            if (!Measure(member, maxHeight - 1, weight, &memberHeight))
                return false;
            if (memberHeight + 1 > *height)
                *height = memberHeight + 1;
        }
        return true;
    }
    const SingleDataElement* single = static_cast<const SingleDataElement*>(element);
    *weight += single->mString.size();
    if (single->mValue != nullptr) {
        int valueHeight = 0;
        if (!Measure(single->mValue, maxHeight - 1, weight, &valueHeight))
            return false;
        *height = valueHeight + 1;
    }
    return true;
}

} // namespace

DescParser::DescParser()
    : mSeparatorFlags(SEPARATOR_SEMICOLON),
      mStatementLineNum(0),
      mDefineWeight(0)
{
}

DescParser::~DescParser()
{
    ClearDefines();
}

// Returns false so that a failing method can report and leave in one statement. The first message
// wins: the innermost call reports first, and a vaguer message from a caller cannot replace it.
// LoadDescriptor empties the text before each load.
bool DescParser::Error(const std::wstring& message)
{
    if (mErrorText.empty())
        mErrorText = message;
    return false;
}

// Names are matched without regard to case, since keys are stored in upper case. The result still
// belongs to the define table and is valid until that define is replaced, removed or cleared;
// callers that keep it must copy it. Null means there is no such define.
const DataElement* DescParser::Dereference(const std::wstring& name)
{
    auto it = mDefines.find(StringToUpper(name));
    return it != mDefines.end() ? it->second.mValue : nullptr;
}

// Takes ownership of value whatever the outcome; a refused value is deleted on return. The old
// define goes first, which also gives its weight back, so a replacement needs room just for
// itself. The old value is therefore gone even when the new one is refused, and a null value
// amounts to a removal that returns false.
bool DescParser::SetDefine(const std::wstring& name, DataElement* value)
{
    std::unique_ptr<DataElement> owned(value);
    const std::wstring key = StringToUpper(name);
    RemoveDefine(key);
    if (!owned)
        return false;

    size_t weight = 0;
    int height = 0;
    // A define is used as a member of a resolved list, one level below it.
    if (!Measure(owned.get(), MAX_NESTING, &weight, &height))
        return Error(L"Nesting Too Deep");
    if (weight > MAX_VALUE_WEIGHT)
        return Error(L"Value Too Large");
    // Comparing with the remaining room avoids an overflowing sum. The subtraction cannot wrap,
    // because this check keeps mDefineWeight at or below MAX_DEFINE_WEIGHT.
    if (weight > MAX_DEFINE_WEIGHT - mDefineWeight)
        return Error(L"Define Table Full");

    mDefines[key] = Define{owned.release(), weight};
    mDefineWeight += weight;
    return true;
}

bool DescParser::RemoveDefine(const std::wstring& name)
{
    auto it = mDefines.find(StringToUpper(name));
    if (it == mDefines.end())
        return false;
    // The weight recorded by SetDefine is subtracted rather than measured anew, so the total
    // matches what was added.
    mDefineWeight -= it->second.mWeight;
    delete it->second.mValue;
    mDefines.erase(it);
    return true;
}

void DescParser::ClearDefines()
{
    for (auto& entry : mDefines)
        delete entry.second.mValue;
    mDefines.clear();
    mDefineWeight = 0;
}

// Runs the statements of one file in order and stops at the first that fails; commands already
// handled are not undone. The define table is not cleared here, so defines can carry over from one
// load to the next.
bool DescParser::LoadDescriptor(const std::string& fileName)
{
    mStatementLineNum = 0;
    int lineCount = 0;
    bool failed = false;
    mErrorText.clear();
    mCurrentStatement.clear();

    if (!OpenFile(fileName))
        return Error(L"Unable to open file: " + StringToWString(fileName));

    // Besides EndOfFile, stop once the source has reported its end: a stream
    // with a read error never reaches end-of-file.
    bool sourceEnded = false;
    // The last statement needs no separator: ReadStatement returns true at the end of the source
    // with whatever it has gathered, and that text is still parsed before the loop condition is
    // tested again.
    while (!sourceEnded && !EndOfFile()) {
        if (!ReadStatement(&lineCount, &sourceEnded)) {
            failed = true;
            break;
        }
        if (!mCurrentStatement.empty()) {
            if (!ParseDescriptorLine(mCurrentStatement)) {
                failed = true;
                break;
            }
            // ReadStatement appends to this string and uses its emptiness to detect the start of a
            // statement, so it must be empty before the next call.
            mCurrentStatement.clear();
        }
    }

    mCurrentStatement.clear();
    mStatementLineNum = 0;
    CloseFile();
    // A character pushed back at a statement's end belongs to this file; a
    // failed load must not hand it to the next one.
    mPutBack.clear();
    return !failed;
}

// Gathers one statement into mCurrentStatement, dropping comments, blank lines and the leading
// blanks of each line. Quotes and backslashes stay in the text, because ParseToList has to
// interpret them again. The state flags start afresh on each call, so text following a semicolon
// is treated as the start of a line, and a # there opens a comment.
bool DescParser::ReadStatement(int* lineCount, bool* sourceEnded)
{
    bool inComment = false;
    bool atLineStart = true;
    bool inSingle = false;
    bool inDouble = false;
    bool escape = false;
    bool blankStart = false;

    for (;;) {
        wchar_t c = 0;
        const CharReadResult result = GetChar(&c);
        if (result == CHAR_END) {
            *sourceEnded = true;
            if (mFile != nullptr && ferror(mFile))
                return Error(L"Internal Error");
            return true;
        }
        if (result == CHAR_INVALID)
            return Error(L"Invalid Character");
        if (result != CHAR_OK)
            return Error(L"Internal Error");

        // Dropping carriage returns makes CR LF line ends behave like plain LF.
        if (c == L'\r')
            continue;
        if (c == L'\n')
            ++*lineCount;

        if (atLineStart) {
            if (c == L' ' || c == L'\t') {
                blankStart = true;
                continue;
            }
            if (c == L'\n') {
                // An empty or blank line: the next one starts afresh.
                blankStart = false;
                continue;
            }
            // In this mode a line that starts without a blank begins a new statement, while an
            // indented line continues the current one. The character already belongs to the next
            // statement, so it is pushed back for the next call. This test precedes the one for #,
            // so an unindented comment line ends the statement as well, whereas an indented one
            // does not.
            if ((mSeparatorFlags & SEPARATOR_LINE_START) != 0 && !blankStart && !mCurrentStatement.empty()) {
                PutChar(c);
                return true;
            }
            atLineStart = false;
            if (c == L'#') {
                inComment = true;
                continue;
            }
        }

        // The newline that ends a line of text falls through and is stored, so that the last word
        // of this line and the first of the next stay separated. The newline ending a comment is
        // dropped.
        if (c == L'\n') {
            blankStart = false;
            atLineStart = true;
            if (inComment) {
                inComment = false;
                continue;
            }
        } else if (inComment) {
            continue;
        }

        // The backslash is held back until the next character is known, so that an escaped quote
        // does not close the string. Both are then stored together, which is why the length check
        // below counts 2.
        if ((inSingle || inDouble) && c == L'\\' && !escape) {
            escape = true;
            continue;
        }
        if (c == L'\'' && !inDouble && !escape) {
            inSingle = !inSingle;
        } else if (c == L'"' && !inSingle && !escape) {
            inDouble = !inDouble;
        } else if (c == L';' && !inSingle && !inDouble && (mSeparatorFlags & SEPARATOR_SEMICOLON) != 0) {
            return true;
        }

        if (mCurrentStatement.size() + (escape ? 2 : 1) > MAX_STATEMENT_LENGTH)
            return Error(L"Statement Too Long");
        if (escape) {
            mCurrentStatement.push_back(L'\\');
            escape = false;
        }
        if (mCurrentStatement.empty())
            mStatementLineNum = *lineCount + 1;
        mCurrentStatement.push_back(c);
    }
}

// The parsed list lives just for this call, so a command handler must duplicate any element it
// wants to keep. A statement made up of separators alone, such as a single comma, is accepted
// without reaching HandleCommand.
bool DescParser::ParseDescriptorLine(const std::wstring& statement)
{
    ListDataElement list;
    if (!ParseToList(statement, &list, false, nullptr))
        return false;
    if (list.mElementVector.empty())
        return true;
    if (list.mElementVector[0]->mIsList)
        return Error(L"Missing Command");
    return HandleCommand(list);
}

bool DescParser::ParseToList(const std::wstring& text, ListDataElement* list, bool expectClose, size_t* pos)
{
    return ParseToList(text, list, expectClose, pos, 1);
}

// depth: the nesting level of the list's own members (1 for a statement's
// words); every element deeper than MAX_NESTING is refused before it is made.
bool DescParser::ParseToList(const std::wstring& text, ListDataElement* list, bool expectClose, size_t* pos, int depth)
{
    size_t localPos = 0;
    // Nested calls share the caller's position, so after an inner list the outer loop resumes
    // right behind its closing parenthesis.
    size_t& p = pos != nullptr ? *pos : localPos;

    bool inSingle = false;
    bool inDouble = false;
    bool escape = false;
    bool closed = false;
    SingleDataElement* target = nullptr; // the word before an "=", waiting for its value
    int targetDepth = 0;
    SingleDataElement* current = nullptr; // the word being read
    int currentDepth = 0;

    // A separator or "=" merely marks the current word as finished; the pointer is dropped when
    // the next element begins. That lets "a = b" work with spaces, since "=" can still find the
    // word a after the blank.
    auto applyClose = [&]() {
        if (closed) {
            current = nullptr;
            closed = false;
        }
    };
    // Where a new element goes: to the waiting "=" or into the list.
    auto place = [&](DataElement* element) {
        if (target != nullptr) {
            delete target->mValue;
            target->mValue = element;
            target = nullptr;
        } else {
            list->mElementVector.push_back(element);
        }
    };

    while (p < text.size()) {
        const wchar_t c = text[p++];
        bool add = false;

        if (escape) {
            add = true;
        } else {
            // Quote characters fall through to the add step and become part of the word, so
            // IsImmediate and Unquote can later tell quoted text from a name. An escaped character
            // skips these tests and is taken literally.
            if (c == L'\'' && !inDouble)
                inSingle = !inSingle;
            else if (c == L'"' && !inSingle)
                inDouble = !inDouble;

            if (c == L'\\') {
                escape = true;
                continue;
            }
            if (inSingle || inDouble) {
                add = true;
            } else if (c == L')') {
                if (expectClose)
                    return true;
                return Error(L"Unexpected List End");
            } else if (c == L'(') {
                // "a (b)" makes two elements and "a=(b)" attaches the list to a, but "a(b)" is
                // refused, because the word is still open when the parenthesis arrives.
                applyClose();
                if (current != nullptr)
                    return Error(L"Unexpected List Start");
                // The list sits at listDepth and its members one level deeper. In the statement
                // "a=(b)", a is at level 1, the list at 2 and b at 3. The check covers the member
                // level, so an empty list needs that room too.
                const int listDepth = target != nullptr ? targetDepth + 1 : depth;
                if (listDepth + 1 > MAX_NESTING)
                    return Error(L"Nesting Too Deep");
                std::unique_ptr<ListDataElement> sub(new ListDataElement());
                if (!ParseToList(text, sub.get(), true, &p, listDepth + 1))
                    return false;
                place(sub.release());
            } else if (c == L'=') {
                // The finished word becomes the target for the next element. Chains nest to the
                // right: in "a=b=c", b is the value of a and c the value of b, at levels 1, 2 and
                // 3.
                target = current;
                targetDepth = currentDepth;
                closed = true;
            } else if (IsSeparator(c)) {
                if (current != nullptr)
                    closed = true;
            } else {
                add = true;
            }
        }

        if (add) {
            applyClose();
            if (current == nullptr) {
                const int elementDepth = target != nullptr ? targetDepth + 1 : depth;
                if (elementDepth > MAX_NESTING)
                    return Error(L"Nesting Too Deep");
                current = new SingleDataElement();
                currentDepth = elementDepth;
                // The word joins the tree before its characters are read, so an error later in the
                // text leaves it with its owner; current then serves just to append to it.
                place(current);
            }
            if (escape) {
                current->mString.push_back(L'\\');
                escape = false;
            }
            current->mString.push_back(c);
        }
    }

    // Quotes are checked before the list, since an open quote swallows the closing parenthesis and
    // is the real cause of the missing list end.
    if (inSingle)
        return Error(L"Unterminated Single Quotes");
    if (inDouble)
        return Error(L"Unterminated Double Quotes");
    if (expectClose)
        return Error(L"Unterminated List");
    return true;
}

// Decides by the first character alone whether a word stands for itself or names a define. Thus
// 12, -x and 'abc' are immediate, while abc must be found by Dereference.
bool DescParser::IsImmediate(const std::wstring& text)
{
    if (text.empty())
        return false;
    const wchar_t c = text[0];
    return (c >= L'0' && c <= L'9') || c == L'-' || c == L'+' || c == L'\'' || c == L'"';
}

// Strips the outer quotes, turns a doubled quote inside into one and replaces a backslash pair by
// its second character, so 'it''s' gives it's. There are no special escapes: \n becomes n. The
// last character is taken to be the closing quote, and unquoted text is returned unchanged.
std::wstring DescParser::Unquote(const std::wstring& text)
{
    if (text.empty() || (text[0] != L'\'' && text[0] != L'"'))
        return text;
    const wchar_t quote = text[0];
    std::wstring out;
    bool afterQuote = true; // the opening quote counts
    bool escape = false;
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        const wchar_t c = text[i];
        if (escape) {
            out.push_back(c);
            escape = false;
        } else if (c == quote) {
            if (afterQuote)
                out.push_back(c);
            afterQuote = true;
        } else if (c == L'\\') {
            escape = true;
            afterQuote = false;
        } else {
            out.push_back(c);
            afterQuote = false;
        }
    }
    return out;
}

bool DescParser::GetValues(const ListDataElement& source, ListDataElement* dest)
{
    if (dest == nullptr)
        return false;
    dest->Clear();
    // Resolved apart and moved in afterwards, so a destination that is (or
    // lies inside) the source is never read while it changes.
    ListDataElement resolved;
    size_t weight = 0;
    // When resolving fails, dest still receives the members resolved before the error.
    const bool ok = GetValues(source, &resolved, 1, &weight);
    dest->mElementVector.swap(resolved.mElementVector);
    return ok;
}

// depth: the nesting level of dest's members; weight: the running size of the
// whole result.
bool DescParser::GetValues(const ListDataElement& source, ListDataElement* dest, int depth, size_t* weight)
{
    if (depth > MAX_NESTING)
        return Error(L"Nesting Too Deep");

    for (const DataElement* element : source.mElementVector) {
        if (element == nullptr)
            continue;
        if (element->mIsList) {
            *weight += ELEMENT_WEIGHT;
            if (*weight > MAX_VALUE_WEIGHT)
                return Error(L"Value Too Large");
            ListDataElement* sub = new ListDataElement();
            // The sublist is attached before it is filled, so a failure inside leaves it owned by
            // dest.
            dest->mElementVector.push_back(sub);
            if (!GetValues(*static_cast<const ListDataElement*>(element), sub, depth + 1, weight))
                return false;
            continue;
        }

        const std::wstring& text = static_cast<const SingleDataElement*>(element)->mString;
        if (IsImmediate(text)) {
            const bool quoted = text[0] == L'\'' || text[0] == L'"';
            SingleDataElement* single = new SingleDataElement(quoted ? Unquote(text) : text);
            *weight += ELEMENT_WEIGHT + single->mString.size();
            dest->mElementVector.push_back(single);
            if (*weight > MAX_VALUE_WEIGHT)
                return Error(L"Value Too Large");
            continue;
        }

        const DataElement* value = Dereference(text);
        if (value == nullptr)
            return Error(DereferenceMessage(text));
        size_t valueWeight = 0;
        int valueHeight = 0;
        // A member at level depth with height h reaches down to level depth + h - 1, so the height
        // allowed is MAX_NESTING - depth + 1. Measuring before Duplicate means that an oversized
        // value is never copied.
        if (!Measure(value, MAX_NESTING - depth + 1, &valueWeight, &valueHeight))
            return Error(L"Nesting Too Deep");
        *weight += valueWeight;
        if (*weight > MAX_VALUE_WEIGHT)
            return Error(L"Value Too Large");
        dest->mElementVector.push_back(value->Duplicate());
    }
    return true;
}

// With enclose, a list is written as (a, b), otherwise its members are joined by blanks. Members
// and attached values are always enclosed, so an outer list of a=1 and a list of b and c gives
// "a=1 (b, c)" when enclose is false.
std::wstring DescParser::DataElementToString(const DataElement* element, bool enclose)
{
    if (element == nullptr)
        return std::wstring();
    if (element->mIsList) {
        const ListDataElement* list = static_cast<const ListDataElement*>(element);
        std::wstring out;
        if (enclose)
            out += L'(';
        for (size_t i = 0; i < list->mElementVector.size(); ++i) {
            if (i > 0)
                out += enclose ? L", " : L" ";
            out += DataElementToString(list->mElementVector[i], true);
        }
        if (enclose)
            out += L')';
        return out;
    }
    const SingleDataElement* single = static_cast<const SingleDataElement*>(element);
    if (single->mValue != nullptr)
        return single->mString + L"=" + DataElementToString(single->mValue, true);
    return single->mString;
}

// Accepts a single word without an attached value. A name that is not defined yields its own text,
// unlike in GetValues, where it is an error. A define is followed one step only, and one that
// holds a list is refused.
bool DescParser::DataToString(const DataElement* element, std::wstring* out)
{
    if (out == nullptr)
        return false;
    out->clear();
    if (element == nullptr || element->mIsList)
        return false;
    const SingleDataElement* single = static_cast<const SingleDataElement*>(element);
    if (single->mValue != nullptr)
        return false;
    const DataElement* value = Dereference(single->mString);
    if (value == nullptr) {
        *out = Unquote(single->mString);
        return true;
    }
    if (value->mIsList)
        return false;
    *out = Unquote(static_cast<const SingleDataElement*>(value)->mString);
    return true;
}

// out becomes 0 when the element has no string form, for example when it is a list.
bool DescParser::DataToInt(const DataElement* element, int* out)
{
    if (out == nullptr)
        return false;
    *out = 0;
    std::wstring text;
    if (!DataToString(element, &text))
        return false;
    return StringToInt(text, out);
}

// A literal list has its members resolved, while a named one is assigned from the define as
// stored. A word that names no list gives false without recording an error.
bool DescParser::DataToList(const DataElement* element, ListDataElement* out)
{
    if (element == nullptr || out == nullptr)
        return false;
    if (element->mIsList)
        return GetValues(*static_cast<const ListDataElement*>(element), out);
    const DataElement* value = Dereference(static_cast<const SingleDataElement*>(element)->mString);
    if (value == nullptr || !value->mIsList)
        return false;
    *out = *static_cast<const ListDataElement*>(value);
    return true;
}

// Accepts a literal list, whose members are resolved first, or the name of a define that holds a
// list, whose members are taken as stored. An unknown name records an error; a define that is not
// a list just returns false. One nested list among the members empties out and fails the whole
// call.
bool DescParser::DataToStringVector(const DataElement* element, std::vector<std::wstring>* out)
{
    if (out == nullptr)
        return false;
    out->clear();
    if (element == nullptr)
        return false;

    ListDataElement resolved;
    const ListDataElement* list = nullptr;
    if (element->mIsList) {
        if (!GetValues(*static_cast<const ListDataElement*>(element), &resolved))
            return false;
        list = &resolved;
    } else {
        const std::wstring& name = static_cast<const SingleDataElement*>(element)->mString;
        const DataElement* value = Dereference(name);
        if (value == nullptr)
            return Error(DereferenceMessage(name));
        if (!value->mIsList)
            return false;
        list = static_cast<const ListDataElement*>(value);
    }

    for (const DataElement* member : list->mElementVector) {
        if (member == nullptr || member->mIsList) {
            out->clear();
            return false;
        }
        out->push_back(static_cast<const SingleDataElement*>(member)->mString);
    }
    return true;
}

// Both number variants differ merely in the converter they pass on.
bool DescParser::DataToIntVector(const DataElement* element, std::vector<int>* out)
{
    return DataToNumberVector(this, element, out, StringToInt);
}

bool DescParser::DataToDoubleVector(const DataElement* element, std::vector<double>* out)
{
    return DataToNumberVector(this, element, out, StringToDouble);
}

} // namespace Tando
