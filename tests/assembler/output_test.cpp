// The story file is replaced only when it is whole, and never over the listing being read.
#include <gtest/gtest.h>

#include <filesystem>

#include "faults.h"
#include "helpers.h"

namespace {

namespace fs = std::filesystem;

const std::string small_listing = read_file(BRX_TEST_DIR "/fixtures/small.ula");

size_t entries(const temp_dir& dir) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()));
}

TEST(StoryOutput, FaultsKeepTheOldStoryFileWhole) {
    for (const faults::fault_case& c : faults::cases()) {
        SCOPED_TRACE(c.name);
        temp_dir dir;
        std::string listing = dir.file("a.ula"), story = dir.file("a.ulx");
        write_file(listing, small_listing);
        write_file(story, "old story");
        std::ostringstream out;
        EXPECT_EQ(run_brxasm({"brxasm", "-i", listing, "-o", story}, out, c.calls), -1);
        EXPECT_TRUE(out.str().ends_with("\nFATAL - Unable to write output file " + story + " - " + c.reason + "\n"))
            << out.str();
        EXPECT_EQ(read_file(story), "old story");
        EXPECT_EQ(entries(dir), 2u);
    }
}

TEST(StoryOutput, TheListingIsNeverItsOwnStoryFile) {
    temp_dir dir;
    std::string listing = dir.file("a.ula");
    write_file(listing, small_listing);
    fs::create_symlink(listing, dir.file("enlace.ulx"));
    for (const std::string& story : {listing, dir.path.string() + "/./a.ula", dir.file("enlace.ulx")}) {
        SCOPED_TRACE(story);
        run_output run = run_with({"brxasm", "-i", listing, "-o", story});
        EXPECT_EQ(run.status, -1);
        EXPECT_EQ(run.output, "Brxasm 0.51\nFATAL - Unable to open output file " + story + " - it is the input file\n");
        EXPECT_EQ(read_file(listing), small_listing);
    }
}

}  // namespace
