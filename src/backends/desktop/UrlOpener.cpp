/*
 * Checks that a string is an http or https address and starts a separate program with it. Open
 * does the check and hands the address to an Exec, by default Spawn. Spawn forks twice, runs the
 * program in the grandchild, and learns through a pipe whether the exec worked.
 */
#include "backends/desktop/UrlOpener.h"

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

namespace slicefall {

namespace {

// The prefix must already be lower case, as the text alone is folded. The unsigned cast matters:
// tolower is undefined for negative values.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool UrlOpener::IsWebAddress(std::string_view url) {
    std::size_t schemeLength = 0;
    if (StartsWithNoCase(url, "https://")) {
        schemeLength = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        schemeLength = 7;
    } else {
        return false;
    }
    if (url.size() == schemeLength) {
        return false;
    }
    // No host, or white space and control characters anywhere: not an address a browser
    // should be handed.
    if (url[schemeLength] == '/') {
        return false;
    }
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) {
            return false;
        }
    }
    return true;
}

bool UrlOpener::Open(const std::string& url, const Exec& exec) {
    if (!IsWebAddress(url) || !exec) {
        return false;
    }
    return exec(OPENER, {url});
}

bool UrlOpener::Spawn(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> owned;
    owned.reserve(args.size() + 1);
    owned.push_back(program);
    owned.insert(owned.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings of owned, which must stay alive and unchanged until execvp.
    for (std::string& arg : owned) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    // The grandchild reports a failed exec through this pipe; a successful exec closes it.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        return false;
    }
    const pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (child == 0) {
        // A second fork, so the browser is not left to this process to reap.
        close(report[0]);
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            execvp(argv[0], argv.data());
            const int error = errno;
            [[maybe_unused]] const auto written = write(report[1], &error, sizeof error);
            // _exit, not exit, so the parent's exit handlers and buffered output are not run a
            // second time here.
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    // This copy of the write end must go first, or the read below would never reach end of file.
    close(report[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got = 0;
    do {
        got = read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    // Success needs a clean exit from the child, so the second fork worked, and zero bytes read,
    // so the exec closed the pipe.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == 0;
}

}  // namespace slicefall
