/*
 * Turns a stack of open text files into a stream of configuration items, one per ReadNext.
 * ReadNext retires a finished group and calls DoReadNext, which builds an item from tokens cut by
 * GetToken, with bracketed code gathered by GetCode. An include pushes a file on mFiles and
 * GetToken pops it once it runs out, so the caller sees one continuous input. Key, value, type and
 * group stack describe the latest item. The first error text is kept, and an error from the reader
 * or its caller sets mStopped, which ends reading until the next Open.
 */
#include "DataLib/ConfigParser.h"

#include "DataLib/DataCommon.h"
#include "DataLib/TextChars.h"

#include <climits>
#include <cstdlib>
#include <cwchar>
#include <sys/stat.h>

namespace Tando {

using TextChars::IsSpace;
using TextChars::Widen;

namespace {

// The folder part of a path with its trailing '/'; "" without one.
std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The part of a path after its last '/'.
std::string NameOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The lengths are compared first, so a string with an embedded null cannot match by the part
// before the null alone.
bool SameNoCase(const std::wstring& a, const wchar_t* b)
{
    return a.size() == std::wcslen(b) && TextChars::EqualNoCase(a.c_str(), b);
}

// Compares whole components: "a/../b" contains "..", while "a/..b" does not.
bool HasComponent(const std::string& path, const std::string& component)
{
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        size_t end = slash == std::string::npos ? path.size() : slash;
        if (path.compare(start, end - start, component) == 0 && end - start == component.size())
            return true;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return false;
}

// Files of the downloaded content live under a folder of this name.
bool IsDownloadedFolder(const std::string& folder)
{
    return HasComponent(folder, "net_content");
}

// An empty path stands for the current directory, as FolderOf gives "" for a bare file name. The
// result is "" when the path cannot be resolved, for example because it does not exist.
std::string RealPath(const std::string& path)
{
    char* resolved = ::realpath(path.empty() ? "." : path.c_str(), nullptr);
    if (resolved == nullptr)
        return std::string();
    std::string out(resolved);
    std::free(resolved);
    return out;
}

} // namespace

ConfigParser::ConfigParser(bool throwOnError)
    : mCurFile(nullptr),
      mKeyLine(0),
      mType(CONFIG_NOTHING),
      mThrowOnError(false),
      mStopped(false)
{
    // Room for the maximum is taken up front and IncludeFile refuses to go beyond it, so a push
    // never moves the readers that are already open.
    mFiles.reserve(MAX_OPEN_FILES);
    // Entry 0 belongs to the top file and is never removed; Open and SetCurFile rely on it being
    // there.
    mFiles.emplace_back();
    SetCurFile();
    SetThrowExceptions(throwOnError);
}

ConfigParser::~ConfigParser() = default;

// Has to follow every push to or pop from mFiles, since mCurFile points into the last entry.
void ConfigParser::SetCurFile()
{
    mCurFile = &mFiles.back().mReader;
}

void ConfigParser::SetThrowExceptions(bool throwOnError)
{
    mThrowOnError = throwOnError;
    mValParser.mThrowOnError = throwOnError;
}

bool ConfigParser::Open(const std::string& path, bool reportMissing)
{
    // Drops includes left over from an earlier run but keeps entry 0, which is filled again below.
    mFiles.erase(mFiles.begin() + 1, mFiles.end());
    FileInfo& top = mFiles[0];
    top.mName = NameOf(path);
    top.mFolder = FolderOf(path);
    SetCurFile();
    mError.clear();
    mKey.clear();
    mValue.clear();
    mGroups.clear();
    mType = CONFIG_NOTHING;
    mStopped = false;

    struct stat st;
    // The identity lets IncludeFile notice an include that leads back to the top file.
    if (::stat(path.c_str(), &st) == 0) {
        top.mDevice = st.st_dev;
        top.mInode = st.st_ino;
    }
    // With reportMissing off, a missing file leaves no error text and only the return value tells
    // of it.
    bool opened = mCurFile->Open(path);
    if (!opened && reportMissing)
        Error(L"Unable to open file: " + Widen(path), false, true);
    return opened;
}

bool ConfigParser::ReadNext()
{
    if (mStopped)
        return false;
    // A recorded text normally blocks further items. While the value parser has an error the text
    // may be GetError's copy of it, so reading goes on; real reader errors were caught by mStopped
    // above.
    if (!mError.empty() && !mValParser.HadError())
        return false;
    // The closed group is removed one call late, so that the caller can still ask for its type and
    // name while handling CONFIG_GROUP_END.
    if (mType == CONFIG_GROUP_END && !mGroups.empty())
        mGroups.pop_back();
    if (DoReadNext())
        return true;
    if (mStopped || mGroups.empty())
        return false;
    // After a group end the groups left open close one per call.
    if (mType == CONFIG_GROUP_END)
        return true;
    // The input ended inside a group after a key or a group start: the file
    // is cut short.
    Error(L"Expecting }", false, true);
    return false;
}

// The first word decides the item: a trailing ':' makes a key, "}" closes a group, and anything
// else is the type of a new group.
bool ConfigParser::DoReadNext()
{
    // Includes are followed in this loop rather than by recursion, so a long
    // run of include lines cannot exhaust the stack.
    for (;;) {
        std::wstring word;
        GetToken(word, false);
        // Word mode skips blanks and comments, so an empty word without an error means that the
        // outermost file has run out.
        if (mStopped || word.empty())
            return false;

        if (word.back() == L':') {
            mKey = word.substr(0, word.size() - 1);
            // Taken before the value is read, because a value can run over several lines and
            // errors about the key should name the line of the key.
            mKeyLine = mCurFile->GetLine();
            GetToken(mValue, true);
            mType = CONFIG_KEY_VALUE;
            if (mStopped)
                return false;
            // The include pair itself is not handed out; the loop goes on with the first item of
            // the included file.
            if (SameNoCase(mKey, L"IncludeFile")) {
                if (!IncludeFile(TextChars::NarrowAscii(mValue)))
                    return false;
                continue;
            }
            return true;
        }

        if (word == L"}") {
            if (mGroups.empty()) {
                Error(L"Unexpected }", false, true);
                return false;
            }
            mType = CONFIG_GROUP_END;
            return true;
        }

        // Line mode lets a name contain blanks. A token that is just "{" means a group without a
        // name.
        std::wstring token;
        GetToken(token, true);
        if (mStopped)
            return false;
        GroupInfo group;
        group.mType = word;
        if (token != L"{") {
            if (!token.empty() && token[0] == L'"') {
                // A bad escape in a quoted name is the reader's error, so that
                // it carries file and line.
                StringParser nameParser(token);
                if (!nameParser.ReadString(group.mName, false, true)) {
                    Error(nameParser.GetError(), false, true);
                    return false;
                }
            } else {
                group.mName = token;
            }
            // Read in word mode, so the brace may stand on a later line than the name.
            std::wstring brace;
            GetToken(brace, false);
            if (mStopped)
                return false;
            if (brace != L"{") {
                Error(L"Expecting {", false, true);
                return false;
            }
        }
        // Pushed only once the whole header has been accepted, so a failed header leaves the group
        // stack as it was.
        mGroups.push_back(std::move(group));
        mType = CONFIG_GROUP_START;
        return true;
    }
}

// Word mode ends a token at white space, after a ':' or at a brace; line mode ends it at a
// newline, a ';' or a brace. Thus "speed: 10; jump: 4", read in alternating modes, gives "speed:",
// "10", "jump:" and "4".
void ConfigParser::GetToken(std::wstring& out, bool lineMode)
{
    for (;;) {
        // Bound again on each pass, because the end of an included file changes mCurFile.
        TextReader& r = *mCurFile;
        r.SkipWhitespace();
        out.clear();
        bool trim = lineMode;

        for (;;) {
            if (r.EndOfFile())
                break;
            wchar_t c = r.NextChar();
            // A 0 counts as the end only when no input is left; otherwise it goes through the
            // tests below like other characters.
            if (c == 0 && r.EndOfFile())
                break;

            if (c == L'/') {
                wchar_t next = r.PeekChar();
                if (next == L'/') {
                    r.GotoChar(L'\n', false);
                    continue;
                }
                if (next == L'*') {
                    r.NextChar();
                    const int lineBefore = r.GetLine();
                    r.GotoString(L"*/", true);
                    // A block comment that crosses a line end also ends the value, just as the
                    // newline within it would have done.
                    if (lineMode && r.GetLine() != lineBefore)
                        break;
                    continue;
                }
                out.push_back(c);
            } else if (c == L'"') {
                // The quote marks stay in the token, which is how DoReadNext recognises a quoted
                // name. Up to the closing mark, braces, semicolons and comment signs are plain
                // text.
                out.push_back(c);
                bool broken = false;
                while (!r.EndOfFile()) {
                    wchar_t q = r.NextChar();
                    if (q == 0 && r.EndOfFile())
                        break;
                    if (q == L'\n') {
                        // When this does not throw, mStopped is set and the callers test it before
                        // they use the partial token.
                        Error(L"Carriage return found in quote", false, true);
                        broken = true;
                        break;
                    }
                    out.push_back(q);
                    if (q == L'"')
                        break;
                }
                if (broken)
                    break;
            } else if (IsSpace(static_cast<unsigned int>(c))) {
                // Blanks before the word, such as those after a comment, are skipped; the first
                // one after it ends it.
                if (!lineMode) {
                    if (out.empty())
                        continue;
                    break;
                }
                if (c == L'\n')
                    break;
                out.push_back(c);
            } else if (c == L';') {
                if (lineMode)
                    break;
                out.push_back(c);
            } else if (c == L'{' || c == L'}') {
                // A brace is a token of its own. In "Stage{" it is put back after "Stage" and
                // returned by the next call. Text before a brace is left untrimmed.
                if (out.empty())
                    out.push_back(c);
                else
                    r.UngetChar();
                trim = false;
                break;
            } else if (c == L'[') {
                GetCode(out);
            } else if (c == L'\\') {
                // A backslash at the line end joins the next line to this one; both characters are
                // dropped.
                if (r.PeekChar() == L'\n') {
                    r.NextChar();
                    continue;
                }
                out.push_back(c);
            } else {
                out.push_back(c);
                // The colon stays on the word as the mark by which DoReadNext knows a key.
                if (!lineMode && c == L':')
                    break;
            }
        }

        if (trim)
            TextChars::TrimBlanks(out);
        // An included file that has run out hands back to the file that
        // included it.
        if (out.empty() && r.EndOfFile() && mFiles.size() > 1) {
            // mCurFile dangles from here until SetCurFile has run. Each pass drops one file, so
            // nested includes that end together unwind one after another.
            mFiles.pop_back();
            SetCurFile();
            continue;
        }
        return;
    }
}

// Appends the text of a block whose '[' has already been read, leaving out comments. From "a[1] =
// 2]" at a line end it takes "a[1] = 2": the first ']' has more text after it and is kept.
void ConfigParser::GetCode(std::wstring& out)
{
    TextReader& r = *mCurFile;
    while (!r.EndOfFile()) {
        wchar_t c = r.NextChar();
        if (c == 0 && r.EndOfFile())
            break;
        if (c == L'/') {
            wchar_t next = r.PeekChar();
            if (next == L'/') {
                r.GotoChar(L'\n', false);
                continue;
            }
            if (next == L'*') {
                r.NextChar();
                r.GotoString(L"*/", true);
                continue;
            }
            out.push_back(c);
        } else if (c == L']') {
            // A ']' ends the block only when nothing but white space follows
            // it on its line.
            r.Mark();
            for (;;) {
                if (r.EndOfFile()) {
                    out.push_back(L']');
                    return;
                }
                wchar_t w = r.PeekChar();
                if (w == L'\n') {
                    r.NextChar();
                    return;
                }
                if (!IsSpace(static_cast<unsigned int>(w))) {
                    // Goes back to just after the ']' so that the blanks skipped while looking
                    // ahead are read again as part of the code.
                    r.RewindToMark();
                    out.push_back(L']');
                    break;
                }
                r.NextChar();
            }
        } else {
            out.push_back(c);
        }
    }
}

// The path is taken relative to the folder of the including file. On failure the error is recorded
// and the file stack is left as it was.
bool ConfigParser::IncludeFile(const std::string& path)
{
    const std::string folder = mFiles.back().mFolder;
    const std::wstring shown = Widen(path);
    if (mFiles.size() >= MAX_OPEN_FILES)
        return Error(L"Too many nested includes: " + shown, false, true);

    const std::string full = folder + path;
    if (path.empty())
        return Error(L"File not found: " + shown + L"\n", false, true);

    if (IsDownloadedFolder(folder)) {
        // Downloaded content may reach only its own folder and below, also
        // through links.
        if (path[0] == '/' || HasComponent(path, ".."))
            return Error(L"Include outside its folder: " + shown, false, true);
        const std::string realFolder = RealPath(folder);
        const std::string realFile = RealPath(full);
        if (realFolder.empty() || realFile.empty())
            return Error(L"File not found: " + shown + L"\n", false, true);
        // The closing slash makes the prefix match whole folder names: "/d/net_content/a/" does
        // not match "/d/net_content/ab/x.cfg".
        const std::string prefix = realFolder == "/" ? realFolder : realFolder + "/";
        if (realFile.compare(0, prefix.size(), prefix) != 0)
            return Error(L"Include outside its folder: " + shown, false, true);
    }

    struct stat st;
    // Files are compared by device and inode, as one file can be reached by several spellings of
    // its path.
    const bool known = ::stat(full.c_str(), &st) == 0;
    if (known) {
        for (const FileInfo& open : mFiles) {
            // An entry whose identity was never filled in holds 0 and 0 and must not count as a
            // match.
            if (open.mDevice == st.st_dev && open.mInode == st.st_ino && (open.mDevice != 0 || open.mInode != 0))
                return Error(L"Recursive include: " + shown, false, true);
        }
    }

    mFiles.emplace_back();
    SetCurFile();
    if (!mCurFile->Open(full)) {
        // Popped before the error is recorded, so the text lists only the files that are really
        // open.
        mFiles.pop_back();
        SetCurFile();
        return Error(L"File not found: " + shown + L"\n", false, true);
    }
    FileInfo& info = mFiles.back();
    info.mName = NameOf(path);
    info.mFolder = folder + FolderOf(path);
    // Folds "a/b/../" into "a/", so that includes which step up and down do not lengthen the
    // folder at each level.
    RemovePathDots(info.mFolder);
    if (known) {
        info.mDevice = st.st_dev;
        info.mInode = st.st_ino;
    }
    return true;
}

bool ConfigParser::KeyIs(const wchar_t* key) const
{
    return SameNoCase(mKey, key);
}

const std::wstring& ConfigParser::GetGroupName() const
{
    return mGroups.empty() ? mEmpty : mGroups.back().mName;
}

// A different type just gives false and reading can go on, while a wrong depth is recorded as an
// error and stops it. A negative depth skips that test.
bool ConfigParser::GroupTypeIs(const wchar_t* type, int depth)
{
    if (depth >= 0 && static_cast<size_t>(depth) != mGroups.size())
        return ErrorUnexpectedGroupType();
    return SameNoCase(mGroups.empty() ? mEmpty : mGroups.back().mType, type);
}

// One parser serves all values, so a reference kept from an earlier call also moves on to the new
// value.
StringParser& ConfigParser::GetValParser()
{
    mValParser.Set(mValue);
    return mValParser;
}

bool ConfigParser::RecordError(const std::wstring& message, bool useKeyLine, bool mayThrow, bool stopsReading)
{
    // Set before the test for an earlier text, so a second error still stops reading although its
    // message is dropped.
    if (stopsReading)
        mStopped = true;
    if (!mError.empty())
        return false;
    std::wstring text = message + L" ";
    for (size_t i = 0; i < mFiles.size(); ++i) {
        const bool innermost = i + 1 == mFiles.size();
        const int line = innermost && useKeyLine ? mKeyLine : mFiles[i].mReader.GetLine();
        text += L"(" + Widen(mFiles[i].mName) + L":" + std::to_wstring(line) + L")";
    }
    // Stored before the throw, so GetError still has the text after the exception was caught.
    mError = text;
    if (mThrowOnError && mayThrow)
        throw ParserException(mError);
    return false;
}

bool ConfigParser::Error(const std::wstring& message, bool useKeyLine, bool mayThrow)
{
    return RecordError(message, useKeyLine, mayThrow, true);
}

bool ConfigParser::ErrorNoException(const std::wstring& message, bool useKeyLine)
{
    return Error(message, useKeyLine, false);
}

bool ConfigParser::ErrorUnexpectedKey()
{
    // Uses the key line because the reader has already moved past the value.
    return Error(L"Unexpected Key - " + mKey, true, true);
}

bool ConfigParser::ErrorUnexpectedGroupType()
{
    return Error(L"Unexpected Group - " + (mGroups.empty() ? mEmpty : mGroups.back().mType), false, true);
}

const std::wstring& ConfigParser::GetError()
{
    // A value error is copied in with file and line; it does not end reading.
    if (mError.empty() && mValParser.HadError())
        RecordError(mValParser.GetError(), false, false, false);
    return mError;
}

} // namespace Tando
