#pragma once

// Reader of the configuration language of the stage, challenge, character
// and update-notice files: typed named groups in braces, "key: value" lines,
// comments, code blocks in brackets and included files. Items are pulled one
// at a time with ReadNext; every error text ends with the name and line of
// each open file, outermost first, e.g. "Unexpected } (stages.cfg:12)".
//
// Configuration can arrive by download, so input is untrusted: the end of the
// input inside an open group is an error, includes are bounded in depth and
// may not form a cycle, and a file under the downloaded-content folder
// ("net_content/") may include only files in its own folder or below it.

#include "DataLib/StringParser.h"
#include "DataLib/TextReader.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace Tando {

// Item types returned by ConfigParser::GetType.
enum ConfigItemType {
    CONFIG_NOTHING = 0,     // no item read yet
    CONFIG_GROUP_START = 1, // a group was opened; its type and name are innermost
    CONFIG_KEY_VALUE = 2,   // a key and its value were read
    CONFIG_GROUP_END = 3,   // the innermost group was closed
};

class ConfigParser {
public:
    // The opened file and at most this many - 1 nested includes.
    static constexpr size_t MAX_OPEN_FILES = 100;

    struct FileInfo {
        TextReader mReader;  // owns its own copy of the file
        std::string mName;   // last component of the path
        std::string mFolder; // ends in '/', or empty
        // Identity of the file, to refuse an include cycle.
        dev_t mDevice = 0;
        ino_t mInode = 0;
    };

    struct GroupInfo {
        std::wstring mType;
        std::wstring mName;
    };

    explicit ConfigParser(bool throwOnError);
    virtual ~ConfigParser();

    ConfigParser(const ConfigParser&) = delete;
    ConfigParser& operator=(const ConfigParser&) = delete;

    void SetThrowExceptions(bool throwOnError);
    // Opens the top file. On failure with reportMissing records "Unable to open
    // file: " and the path.
    [[nodiscard]] bool Open(const std::string& path, bool reportMissing);
    // The next item; false at the end of the input or after an error.
    bool ReadNext();
    int GetType() const { return mType; }
    const std::wstring& GetKey() const { return mKey; }
    bool KeyIs(const wchar_t* key) const;
    const std::wstring& GetGroupName() const;
    // With depth >= 0, a group at another nesting depth is reported as an
    // unexpected group (false).
    bool GroupTypeIs(const wchar_t* type, int depth);
    // Set to the current value; valid until the next ReadNext.
    StringParser& GetValParser();
    // Records the first error only, adding the file-and-line groups; throws
    // ParserException when throwing is on and mayThrow is set. Returns false.
    bool Error(const std::wstring& message, bool useKeyLine, bool mayThrow);
    bool ErrorNoException(const std::wstring& message, bool useKeyLine);
    bool ErrorUnexpectedKey();
    bool ErrorUnexpectedGroupType();
    // The recorded error; a value parser's error is first recorded with file
    // and line when the reader has none of its own.
    const std::wstring& GetError();

private:
    bool DoReadNext();
    void GetToken(std::wstring& out, bool lineMode);
    void GetCode(std::wstring& out);
    bool IncludeFile(const std::string& path);
    bool RecordError(const std::wstring& message, bool useKeyLine, bool mayThrow, bool stopsReading);
    void SetCurFile();

    std::vector<FileInfo> mFiles;
    TextReader* mCurFile;
    std::wstring mError;
    std::wstring mEmpty;
    int mKeyLine;
    std::vector<GroupInfo> mGroups;
    std::wstring mKey;
    std::wstring mValue;
    int mType;
    bool mThrowOnError;
    StringParser mValParser;
    // Set by an error of the reader or of its caller (not by a value error
    // copied in by GetError): reading ends there.
    bool mStopped;
};

} // namespace Tando
