#include "brx/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "faults.h"

namespace fs = std::filesystem;

namespace {

struct scratch_folder {
    fs::path path = fs::temp_directory_path() / ("brx-files-" + std::to_string(::getpid()));
    scratch_folder() { fs::create_directories(path); }
    ~scratch_folder() { fs::remove_all(path); }
    std::size_t entries() const { return std::distance(fs::directory_iterator(path), fs::directory_iterator()); }
};

void write_plain(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

}  // namespace

TEST(AtomicFile, FaultsKeepTheOldFileWholeAndLeaveNoTemporary) {
    for (const faults::fault_case& c : faults::cases()) {
        SCOPED_TRACE(c.name);
        scratch_folder folder;
        fs::path target = folder.path / "juego.ula";
        write_plain(target, "old listing");
        std::string reason;
        EXPECT_FALSE(replace_file(target, std::string(3 << 20, 'x'), &reason, c.calls));
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(read_whole_file(target), "old listing");
        EXPECT_EQ(folder.entries(), 1u);
    }
}

// A device cannot be replaced by renaming a plain file over it: it is written in place.
TEST(AtomicFile, WritesADeviceInPlace) {
    struct stat status {};
    if (::stat("/dev/full", &status) != 0 || !S_ISCHR(status.st_mode)) GTEST_SKIP() << "no /dev/full";
    std::string reason;
    EXPECT_TRUE(replace_file("/dev/null", "bytes", &reason)) << reason;
    EXPECT_FALSE(replace_file("/dev/full", "bytes", &reason));
    EXPECT_EQ(reason, "No space left on device");
    ASSERT_EQ(::stat("/dev/full", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
}

TEST(AtomicFile, ReplacesKeepingModeAndLinks) {
    scratch_folder folder;
    fs::path target = folder.path / "juego.sce";
    write_plain(target, "old");
    ::chmod(target.c_str(), 0640);
    fs::create_symlink(target, folder.path / "enlace.sce");
    ASSERT_TRUE(replace_file(folder.path / "enlace.sce", "new"));
    EXPECT_EQ(read_whole_file(target), "new");
    EXPECT_TRUE(fs::is_symlink(folder.path / "enlace.sce"));
    struct stat status {};
    ::stat(target.c_str(), &status);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(folder.entries(), 2u);
}

TEST(AtomicFile, RefusesAFileNobodyMayWriteEvenForRoot) {
    scratch_folder folder;
    fs::path target = folder.path / "juego.bxs";
    write_plain(target, "kept");
    ::chmod(target.c_str(), 0444);
    std::string reason;
    EXPECT_FALSE(replace_file(target, "lost", &reason));
    EXPECT_EQ(reason, "Permission denied");
    EXPECT_EQ(read_whole_file(target), "kept");
}

TEST(AtomicFile, NothingIsWrittenUntilCommitAndAnAbandonedFileVanishes) {
    scratch_folder folder;
    fs::path target = folder.path / "juego.ulx";
    {
        atomic_file file(target);
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write("half"));
        EXPECT_FALSE(fs::exists(target));
    }
    EXPECT_EQ(folder.entries(), 0u);
}

TEST(ReadWholeFile, ReadsBytesAndNamesTheReason) {
    scratch_folder folder;
    std::string bytes("a\0b\r\n\xe1", 6);
    write_plain(folder.path / "f", bytes);
    EXPECT_EQ(read_whole_file(folder.path / "f"), bytes);
    std::string reason;
    EXPECT_FALSE(read_whole_file(folder.path, &reason));
    EXPECT_EQ(reason, "Is a directory");
    EXPECT_FALSE(read_whole_file(folder.path / "missing", &reason));
    EXPECT_EQ(reason, "No such file or directory");
    EXPECT_TRUE(same_file(folder.path / "f", folder.path / "." / "f"));
}
