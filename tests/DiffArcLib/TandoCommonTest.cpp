/*
 * Exercises the path, string and folder helpers of TandoCommon. The path and string tests compare
 * results with fixed expectations, mostly from tables. The folder tests build a real tree under
 * the scratch folder, call a helper on it, and then look at the disk through std::filesystem, so a
 * helper's return value and its actual effect are both checked. Several of them place files
 * outside the tree being worked on, to show that links are not followed.
 */
#include "DiffArcLib/TandoCommon.h"

#include "support/TestScratchDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>

using namespace TandoCommon;
namespace fs = std::filesystem;

namespace {

fs::path ScratchDir()
{
    return TandoTest::TestScratchDir("/tmp/zindle-tandocommon-test");
}

void CommonWriteFile(const fs::path& path, const std::string& bytes)
{
    // Binary mode stores the bytes unchanged. The stream closes when the function returns, so the
    // file is complete before the test goes on.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

TEST(TandoCommonTest, ClearDirDeletesEverythingInsideAndKeepsTheFolder)
{
    const fs::path dir = ScratchDir() / "content";
    fs::create_directories(dir / "sub" / "deeper");
    fs::create_directories(dir / ".hidden");
    CommonWriteFile(dir / "a.txt", "a");
    CommonWriteFile(dir / ".dot", "d");
    CommonWriteFile(dir / "sub" / "b.txt", "b");
    CommonWriteFile(dir / "sub" / "deeper" / "c.txt", "c");
    CommonWriteFile(dir / "ro.txt", "r");
    // On POSIX, deleting a file needs write permission on its folder, not on the file, so a
    // read-only file must not stop the clearing.
    chmod((dir / "ro.txt").c_str(), 0444);

    EXPECT_TRUE(ClearDir(dir.string()));
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_TRUE(fs::is_empty(dir));

    // A trailing separator is accepted too; an empty folder clears fine.
    CommonWriteFile(dir / "again", "x");
    EXPECT_TRUE(ClearDir(dir.string() + "/"));
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_TRUE(ClearDir(dir.string()));
}

TEST(TandoCommonTest, ClearDirRefusesShortAndMissingPaths)
{
    const fs::path dir = ScratchDir();
    EXPECT_FALSE(ClearDir(""));
    // The root is an existing folder, so a check for existence alone would not refuse it.
    EXPECT_FALSE(ClearDir("/"));
    EXPECT_FALSE(ClearDir((dir / "missing").string()));
}

TEST(TandoCommonTest, ClearDirRemovesLinksWithoutFollowingThem)
{
    const fs::path root = ScratchDir();
    const fs::path outside = root / "outside";
    const fs::path dir = root / "content";
    fs::create_directories(outside);
    fs::create_directories(dir);
    CommonWriteFile(outside / "keep.txt", "precious");
    CommonWriteFile(outside / "file.txt", "precious too");
    // One link leads to a folder and one to a file. Both must go as plain entries of dir; walking
    // into linkdir would delete the files in outside.
    fs::create_directory_symlink(outside, dir / "linkdir");
    fs::create_symlink(outside / "file.txt", dir / "linkfile");

    EXPECT_TRUE(ClearDir(dir.string()));
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_TRUE(fs::exists(outside / "keep.txt"));
    EXPECT_TRUE(fs::exists(outside / "file.txt"));
}

TEST(TandoCommonTest, GetPathFromResolvesLeadingSegmentsOnly)
{
    // Leading ".." segments each take one folder off the base, so "../a" on "/x/y" gives "/x/a",
    // while a later ".." stays as written. With "../../a" on "/x/" the base runs out and only "a"
    // is left. A path with its own drive or "//" start ignores the base, but "/a" keeps the base's
    // drive. A backslash in the path, or a drive base, makes the result use backslashes.
    const struct {
        const char* path;
        const char* base;
        const char* result;
    } cases[] = {
        {"a/b.txt", "/x/y", "/x/y/a/b.txt"},
        {"a/b.txt", "/x/y/", "/x/y/a/b.txt"},
        {"../a", "/x/y", "/x/a"},
        {"./a", "/x", "/x/a"},
        {"a/../b", "/x", "/x/a/../b"},
        {"../../a", "/x/", "a"},
        {"a", "C:\\dir", "C:\\dir\\a"},
        {"/a", "C:\\dir", "C:\\a"},
        {"C:\\z", "/x", "C:\\z"},
        {"//s/t", "/x", "//s/t"},
        {"x", "//server/share/dir", "//server/share/dir/x"},
        {"", "/x", "/x/"},
        {"a/b", "", "a/b"},
        {"a\\b", "/x/y", "\\x\\y\\a\\b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetPathFrom(std::string(c.path), std::string(c.base)), c.result) << c.path << " | " << c.base;
        // The wide overload must agree with the narrow one on each row; the rows are plain ASCII,
        // so widening them loses nothing.
        EXPECT_EQ(GetPathFrom(StringToWString(c.path), StringToWString(c.base)), StringToWString(c.result));
    }
}

TEST(TandoCommonTest, GetFileDirIsEverythingBeforeTheLastSeparator)
{
    // Either kind of separator counts, whichever comes last. With a trailing separator the name
    // after it is empty, so the result is the folder itself.
    EXPECT_EQ(GetFileDir(L"a/b\\c.txt"), L"a/b");
    EXPECT_EQ(GetFileDir(L"c.txt"), L"");
    EXPECT_EQ(GetFileDir(L"/x/y/"), L"/x/y");
}

TEST(TandoCommonTest, NarrowingKeepsLowBitsAndReportsLoss)
{
    bool exact = false;
    EXPECT_EQ(WStringToString(L"abc", &exact), "abc");
    EXPECT_TRUE(exact);
    std::wstring euro = L"a";
    // 0x20AC does not fit in one byte: its low byte 0xAC is kept and the flag turns false.
    euro += wchar_t(0x20AC);
    EXPECT_EQ(WStringToString(euro, &exact), std::string("a\xAC"));
    EXPECT_FALSE(exact);
    // The flag is optional; passing null gives the same text without the report.
    EXPECT_EQ(WStringToString(euro, nullptr), std::string("a\xAC"));
    // Where char is signed, the byte 0xE9 is negative; it must widen to 0xE9 and not to a
    // sign-extended value.
    EXPECT_EQ(StringToWString("\xE9"), std::wstring(1, wchar_t(0xE9)));
    EXPECT_EQ(StringToUpper(L"net_Content/a.TXT"), L"NET_CONTENT/A.TXT");
}

TEST(TandoCommonTest, StrFormatGrowsPastItsLocalBuffer)
{
    // The value has seven hex digits, so %08X puts one zero in front.
    EXPECT_EQ(StrFormat(L"tmp%08X", 0x1ABCDEFu), L"tmp01ABCDEF");
    // With the two brackets the result is 502 characters long and must come back whole, not cut
    // off.
    const std::wstring longText(500, L'q');
    EXPECT_EQ(StrFormat(L"<%ls>", longText.c_str()), L"<" + longText + L">");
}

TEST(TandoCommonTest, SafeRelativePathsOnly)
{
    // Dots are fine as part of a longer segment, as in "..a" or "b..", but a segment that is just
    // "." or ".." is refused, and so is an empty one, which covers "a//b" and "a/". Backslashes,
    // drive prefixes and control characters are refused anywhere. 0x110000 is one past the last
    // Unicode code point, so that row is refused, while the surrogate pair is accepted.
    const struct {
        std::wstring name;
        bool safe;
    } cases[] = {
        {L"a.txt", true},
        {L"images/a b.png", true},
        {L"..a/b..", true},
        {std::wstring(L"x") + wchar_t(0xD83D) + wchar_t(0xDE00), true},
        {L"", false},
        {L"/etc/passwd", false},
        {L"../a", false},
        {L"a/../../b", false},
        {L"a/./b", false},
        {L".", false},
        {L"a//b", false},
        {L"a/", false},
        {L"a\\b", false},
        {L"..\\a", false},
        {L"C:a", false},
        {L"c:/windows", false},
        {L"\\\\server\\share", false},
        {std::wstring(L"a") + wchar_t(0x0A) + L"b", false},
        {std::wstring(L"a") + wchar_t(0x7F), false},
        {std::wstring(L".") + wchar_t(0x110000) + L".", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSafeRelativePath(c.name), c.safe) << WStringToUTF8String(c.name);

    // A bare prefix comparison is not enough: "/w/tmp10/a" starts with "/w/tmp1" yet lies outside
    // it. The folder does not count as inside itself, and a trailing separator on it makes no
    // difference.
    EXPECT_TRUE(IsInsideFolder(L"/w/tmp1/a/b", L"/w/tmp1"));
    EXPECT_TRUE(IsInsideFolder(L"/w/tmp1/a", L"/w/tmp1/"));
    EXPECT_FALSE(IsInsideFolder(L"/w/tmp1", L"/w/tmp1"));
    EXPECT_FALSE(IsInsideFolder(L"/w/tmp10/a", L"/w/tmp1"));
    EXPECT_FALSE(IsInsideFolder(L"/w/a", L"/w/tmp1"));
}

TEST(TandoCommonTest, MkDirCreatesEveryFolderOfThePath)
{
    const fs::path root = ScratchDir();
    EXPECT_TRUE(MkDir((root / "a" / "b" / "c").string()));
    EXPECT_TRUE(fs::is_directory(root / "a" / "b" / "c"));
    // The folders exist by now, so this shows that a repeated call succeeds, here through the wide
    // overload.
    EXPECT_TRUE(MkDir((root / "a" / "b" / "c").wstring()));
    struct stat st;
    ASSERT_EQ(stat((root / "a" / "b").c_str(), &st), 0);
    // The mask drops the file type bits. The folder checked is b, made on the way to c, so the
    // owner-only mode must hold for intermediate folders too.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(TandoCommonTest, CopyDirectoryCopiesTheTreeAndRefusesLinks)
{
    const fs::path root = ScratchDir();
    fs::create_directories(root / "src" / "sub");
    CommonWriteFile(root / "src" / "a.txt", "A");
    CommonWriteFile(root / "src" / "sub" / "b.txt", "B");
    fs::create_directories(root / "dst");
    // a.txt is in both trees and only.txt just in the target: the copy must overwrite the first
    // and leave the second, merging the trees.
    CommonWriteFile(root / "dst" / "a.txt", "old");
    CommonWriteFile(root / "dst" / "only.txt", "kept");

    EXPECT_TRUE(CopyDirectory((root / "src").wstring(), (root / "dst").wstring()));
    std::ifstream a(root / "dst" / "a.txt");
    std::string text;
    a >> text;
    EXPECT_EQ(text, "A");
    EXPECT_TRUE(fs::exists(root / "dst" / "sub" / "b.txt"));
    EXPECT_TRUE(fs::exists(root / "dst" / "only.txt"));

    EXPECT_FALSE(CopyDirectory((root / "missing").string(), (root / "never").string()));
    // A failed copy from a missing source must not leave an empty target behind.
    EXPECT_FALSE(fs::exists(root / "never"));

    fs::create_directories(root / "outside");
    CommonWriteFile(root / "outside" / "secret", "s");
    // The link sits inside the source but leads out of it, so following it would bring a file from
    // elsewhere into the copy.
    fs::create_directory_symlink(root / "outside", root / "src" / "link");
    EXPECT_FALSE(CopyDirectory((root / "src").string(), (root / "dst2").string()));
    EXPECT_FALSE(fs::exists(root / "dst2" / "link" / "secret"));
}

// A backslash is an ordinary character of a folder's name here, as in a
// documents folder under a home folder named with one.
TEST(TandoCommonTest, FolderOperationsTakeABackslashAsPartOfAName)
{
    const fs::path root = ScratchDir() / "my\\docs";
    fs::create_directories(root / "live" / "sub");
    CommonWriteFile(root / "live" / "a.txt", "A");
    CommonWriteFile(root / "live" / "sub" / "b\\c.txt", "BC");

    EXPECT_TRUE(MkDir((root / "made\\here" / "x").string()));
    EXPECT_TRUE(fs::is_directory(root / "made\\here" / "x"));
    // Had the backslash been taken as a separator, this folder would exist with "here" inside it.
    EXPECT_FALSE(fs::exists(root / "made"));

    ASSERT_TRUE(CopyDirectory((root / "live").string(), (root / "staging").string()));
    EXPECT_TRUE(fs::exists(root / "staging" / "a.txt"));
    EXPECT_TRUE(fs::exists(root / "staging" / "sub" / "b\\c.txt"));

    // The last argument asks for a move, which is why staging is gone below.
    ASSERT_TRUE(ReplaceDirectory((root / "staging").string(), (root / "li\\ve").string(), true));
    EXPECT_TRUE(fs::exists(root / "li\\ve" / "sub" / "b\\c.txt"));
    EXPECT_FALSE(fs::exists(root / "staging"));

    EXPECT_TRUE(ClearDir((root / "li\\ve").string()));
    EXPECT_TRUE(fs::is_empty(root / "li\\ve"));
    // Nothing strayed outside the scratch folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(root.parent_path()), fs::directory_iterator()), 1);
}

TEST(TandoCommonTest, ReplaceDirectorySwapsInACompleteCopy)
{
    const fs::path root = ScratchDir();
    fs::create_directories(root / "new" / "sub");
    CommonWriteFile(root / "new" / "sub" / "n.txt", "n");
    fs::create_directories(root / "live");
    CommonWriteFile(root / "live" / "old.txt", "o");

    // With false the source is copied and stays. Unlike CopyDirectory, nothing of the old target
    // survives, so old.txt must be gone.
    EXPECT_TRUE(ReplaceDirectory((root / "new").string(), (root / "live").string(), false));
    EXPECT_TRUE(fs::exists(root / "live" / "sub" / "n.txt"));
    EXPECT_FALSE(fs::exists(root / "live" / "old.txt"));
    EXPECT_TRUE(fs::exists(root / "new" / "sub" / "n.txt"));

    // Moving: the source is gone afterwards; a missing target is fine.
    EXPECT_TRUE(ReplaceDirectory((root / "new").string(), (root / "fresh/").string(), true));
    EXPECT_TRUE(fs::exists(root / "fresh" / "sub" / "n.txt"));
    EXPECT_FALSE(fs::exists(root / "new"));

    // A source that cannot be copied leaves the target as it was, and no
    // half-built folder beside it.
    EXPECT_FALSE(ReplaceDirectory((root / "missing").string(), (root / "live").string(), false));
    EXPECT_TRUE(fs::exists(root / "live" / "sub" / "n.txt"));
    // new was moved away, so two folders remain; a leftover work folder beside the target would
    // make three.
    size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(root)) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 2u); // live and fresh
}

TEST(TandoCommonTest, RemoveTreeDoesNotFollowLinks)
{
    const fs::path root = ScratchDir();
    fs::create_directories(root / "outside");
    CommonWriteFile(root / "outside" / "keep", "k");
    fs::create_directories(root / "tree" / "sub");
    CommonWriteFile(root / "tree" / "sub" / "x", "x");
    fs::create_directory_symlink(root / "outside", root / "tree" / "link");

    EXPECT_TRUE(RemoveTree((root / "tree").string()));
    EXPECT_FALSE(fs::exists(root / "tree"));
    EXPECT_TRUE(fs::exists(root / "outside" / "keep"));
    // The tree is already gone, and removing a missing tree counts as success. The root is still
    // refused.
    EXPECT_TRUE(RemoveTree((root / "tree").string()));
    EXPECT_FALSE(RemoveTree("/"));
}

} // namespace
