#pragma once

// Scratch folders, raw file access and child processes for the tests of the
// settings store and the file helpers: a child process stands for the next
// run of the program, or for a run cut short.

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace PreferencesFixtures {

// A fresh, empty folder for one test, without a trailing '/'. Tests of one
// program may run in parallel, so each passes its own name.
inline std::string ScratchFolder(const std::string& name)
{
    const char* base = std::getenv("ZINDLE_TEST_TMP");
    std::string folder = std::string(base != nullptr && *base != 0 ? base : "/tmp/zindle-test") + "/" + name;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    return folder;
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

inline unsigned Mode(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 07777) : 0u;
}

// The names in the folder, sorted.
inline std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs body in a child process and answers its exit code; -1 when the child
// died of a signal. The child leaves with _exit, running no exit handlers.
inline int RunInChild(const std::function<int()>& body)
{
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        int code = body();
        std::fflush(stdout);
        _exit(code);
    }
    if (pid < 0)
        return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {}
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Removes the process's settings folder when the process ends normally.
// Forked children leave with _exit and never run it.
class ConfigFolderRemover {
public:
    void Set(const std::string& folder)
    {
        mFolder = folder;
        mOwner = getpid();
    }
    ~ConfigFolderRemover()
    {
        std::error_code ec;
        if (!mFolder.empty() && getpid() == mOwner)
            std::filesystem::remove_all(mFolder, ec);
    }

private:
    std::string mFolder;
    pid_t mOwner = 0;
};

// Points XDG_CONFIG_HOME, where the application's settings live, at a fresh
// folder of this process's own: no test ever reads or clears the user's
// settings whatever the environment says, and tests of one program that run
// at the same time (each in its own process) never share settings. Call
// before the settings store is first used (a namespace-scope initialiser does).
inline bool RedirectConfigHome(const char* program)
{
    static ConfigFolderRemover remover;
    const char* base = std::getenv("ZINDLE_TEST_TMP");
    std::string folder =
        (base != nullptr && base[0] == '/' ? std::string(base)
                                           : "/tmp/zindle-test-" + std::to_string(getuid()) + "/" + program) +
        "/config-" + std::to_string(getpid());
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    remover.Set(folder);
    return setenv("XDG_CONFIG_HOME", folder.c_str(), 1) == 0;
}

// For a child process: files may grow to at most bytes; a write beyond fails
// with EFBIG instead of killing the process, as a full disk would fail it.
inline void LimitFileSize(rlim_t bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit;
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

} // namespace PreferencesFixtures
