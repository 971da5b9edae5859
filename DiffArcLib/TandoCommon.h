#pragma once

// Path, folder, text and formatting helpers of the differential-archive and
// content-update code. Paths may use '\\' or '/' as separators; narrow paths
// are UTF-8, wide paths are converted to UTF-8 for the file system.

#include "Win32Fakery/Utf8Codec.h"

#include <cstdarg>
#include <string>

namespace TandoCommon {

// Resolves a relative path against a base folder. Only leading "." and ".."
// segments are resolved; a path with a drive or network prefix is returned
// unchanged. The result uses '\\' when either input has one, else '/'.
std::string GetPathFrom(const std::string& path, const std::string& base);
std::wstring GetPathFrom(const std::wstring& path, const std::wstring& base);

// Everything before the last separator; empty without one.
std::wstring GetFileDir(const std::wstring& path);

// Creates every folder of the path (mode 0700), ignoring failures; always true.
bool MkDir(const std::string& path);
bool MkDir(const std::wstring& path);

// Copies the tree below source into target (created when missing), replacing
// files the target has. Stops at the first failure. Links and devices are
// refused rather than followed: a link could pull files from outside the
// tree into the copy. False when the source cannot be searched.
bool CopyDirectory(const std::string& source, const std::string& target);
bool CopyDirectory(const std::wstring& source, const std::wstring& target);

// Deletes everything inside the folder and keeps the folder. Goes on past
// failures and reports any in its result; false at once for a path shorter
// than two characters. A symbolic link inside is removed, never followed.
bool ClearDir(const std::string& path);

// Removes the folder and everything in it without following links; a missing
// path counts as removed. A path shorter than two characters is refused.
bool RemoveTree(const std::string& path);

// Puts a complete copy of source in target's place: the copy is built beside
// target (or source is moved there when moveSource and the rename works), the
// old target is renamed aside, the new tree renamed in, and the old one
// removed. On any failure target is left as it was (and a moved source is
// moved back). Target may be missing. False on failure.
bool ReplaceDirectory(const std::string& source, const std::string& target, bool moveSource);

// Whether a file or folder exists at the path.
bool FileExists(const std::wstring& path);

// Suspends the calling thread.
void Sleep(unsigned long milliseconds);

// Each byte becomes the wide character of the same value.
std::wstring StringToWString(const std::string& text);
// Keeps the low 8 bits of each character; *exact (when given) becomes false
// when any character is above 0xFF.
std::string WStringToString(const std::wstring& text, bool* exact);

// The C library's upper case of each character.
std::wstring StringToUpper(const std::wstring& text);

// Whether a name read from a server may name a file below a folder: not
// empty, relative, '/' separated, without empty, "." or ".." parts, without
// backslashes, control characters, a drive prefix or values that UTF-8 cannot
// carry.
bool IsSafeRelativePath(const std::wstring& name);

// Whether path lies strictly inside folder (textually, after both are
// resolved the way GetPathFrom joins them).
bool IsInsideFolder(const std::wstring& path, const std::wstring& folder);

// printf-style formatting of wide text into a buffer of its own (no shared
// state, so any thread may call it).
std::wstring vformat(const wchar_t* format, va_list arguments);
std::wstring StrFormat(const wchar_t* format, ...);

} // namespace TandoCommon
