/*
 * Draws a chart to PNG by way of a temporary SVG next to the target file. Write saves the SVG, has
 * Run start rsvg-convert on it and wait for the exit status, then deletes it whether or not the
 * drawing worked.
 */
#include "lab/PngPlot.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Escaped.h"
#include "lab/SvgPlot.h"

extern char** environ;

namespace slicefall {

namespace {

// The program's exit status; each argument reaches it as one word, with no shell between.
int Run(const std::vector<std::string>& arguments) {
    // argv borrows the strings' own buffers, so arguments must outlive the spawn; the list has to
    // end in a null pointer.
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    // posix_spawn returns its error number instead of setting errno, and it doesn't search PATH.
    const int error = posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        throw std::runtime_error("cannot start " + Escaped(arguments[0]) + ": " +
                                 std::strerror(error));
    }
    int status = 0;
    // A signal can interrupt the wait before the child ends; only then is it repeated.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            throw std::system_error(errno, std::generic_category(), "waitpid");
        }
    }
    // Follows the shell's convention: a child killed by signal 9 gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

void PngPlot::Write(const LabChart& chart, const std::filesystem::path& file) {
    // Absolute, so no path can read as one of rsvg-convert's options.
    const std::filesystem::path png = std::filesystem::absolute(file);
    std::filesystem::path svg = png;
    svg += ".svg";
    {
        // The inner block closes the file before rsvg-convert opens it.
        std::ofstream out(svg, std::ios::binary);
        out << SvgPlot::Standalone(chart);
        if (!out.flush()) {
            throw std::runtime_error("cannot write " + Escaped(svg.string()));
        }
    }
    int status = 0;
    try {
        status = Run({SLICEFALL_RSVG_CONVERT, "--format", "png", "--background-color", "white",
                      "--output", png.string(), svg.string()});
    } catch (...) {
        std::filesystem::remove(svg);
        throw;
    }
    std::filesystem::remove(svg);
    if (status != 0) {
        throw std::runtime_error("rsvg-convert could not draw " + Escaped(png.string()) +
                                 " (exit status " + std::to_string(status) + ")");
    }
}

}  // namespace slicefall
