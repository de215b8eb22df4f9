#include "engine/data/RegularFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace slicefall {
namespace {

// What a file given on the command line may be, checked before it is opened: a FIFO would
// block the open until a writer comes, a device would be read for ever.
TEST(RegularFileTest, OnlySmallEnoughRegularFilesPass) {
    const std::filesystem::path folder =
        std::filesystem::path(testing::TempDir()) / "regular_file_test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "ten.txt";
    std::ofstream(file) << "0123456789";
    const std::filesystem::path fifo = folder / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path link = folder / "link";
    std::filesystem::create_symlink(file, link);

    const struct {
        std::filesystem::path path;
        std::uintmax_t maxBytes;
        std::string problem;
    } rows[] = {
        {file, 10, ""},
        {link, 10, ""},
        {file, 16 * 1024 * 1024, ""},
        {file, 9, "is larger than 9 bytes"},
        {folder / "absent.txt", 10, "cannot be opened"},
        {folder, 10, "cannot be opened"},
        {fifo, 10, "is not a regular file"},
        {"/dev/zero", 10, "is not a regular file"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(RegularFile::Problem(row.path, row.maxBytes), row.problem) << row.path;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace slicefall
