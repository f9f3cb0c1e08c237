#include "library/storage/KTAtomicFile.hpp"

#include "library/storage/KTStorage.hpp"

#include "TestHome.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

class KTAtomicFileTest : public TestHome {
protected:
    static fs::file_type typeAt(const std::string& path) { return fs::symlink_status(path).type(); }
};

// Renaming over a node that is not a regular file would swap it for one of our files (a device
// node replaced by a PNG, a FIFO that a reader waits on gone): such targets are refused, whole.
TEST_F(KTAtomicFileTest, RefusesTargetsThatAreNotRegularFiles)
{
    const std::string fifo = home() + "/pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = home() + "/folder";
    fs::create_directory(folder);
    const std::string toDevice = home() + "/null-link";
    fs::create_symlink("/dev/null", toDevice);
    const std::string toNothing = home() + "/dangling";
    fs::create_symlink(home() + "/nowhere", toNothing);
    const struct {
        const char* name;
        std::string path;
        fs::file_type type;
        const char* reason;
    } rows[] = {
        {"FIFO", fifo, fs::file_type::fifo, "a FIFO"},
        {"folder", folder, fs::file_type::directory, "a folder"},
        {"link to a device", toDevice, fs::file_type::symlink, "a device"},
        {"link to nothing", toNothing, fs::file_type::symlink, "link to nothing"},
    };
    for (const auto& row : rows) {
        std::string error;
        EXPECT_FALSE(KTAtomicFile::isWritableTarget(row.path, &error)) << row.name;
        EXPECT_FALSE(KTAtomicFile::write(row.path, "bytes", &error)) << row.name;
        EXPECT_NE(error.find(row.reason), std::string::npos) << row.name << ": " << error;
        EXPECT_EQ(typeAt(row.path), row.type) << row.name;
    }
    EXPECT_EQ(typeAt("/dev/null"), fs::file_type::character);
    // Nothing was left beside the targets.
    for (const auto& entry : fs::directory_iterator(home()))
        EXPECT_FALSE(KTAtomicFile::isTemporaryFilename(entry.path().filename().string())) << entry.path();
}

TEST_F(KTAtomicFileTest, WritesThroughALinkToARegularFile)
{
    const std::string target = home() + "/real/plan.plist";
    writeText(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    const std::string link = home() + "/plan-link.plist";
    fs::create_symlink(target, link);

    ASSERT_TRUE(KTAtomicFile::isWritableTarget(link));
    ASSERT_TRUE(KTAtomicFile::write(link, "new"));
    EXPECT_EQ(typeAt(link), fs::file_type::symlink);
    EXPECT_EQ(fs::read_symlink(link), target);
    EXPECT_EQ(readText(target), "new");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Reading never waits for a writer that may not come.
TEST_F(KTAtomicFileTest, ReadingRefusesAFIFOWithoutWaiting)
{
    const std::string fifo = home() + "/pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string out, error;
    EXPECT_FALSE(KTAtomicFile::read(fifo, out, 1024, &error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

TEST(KTAtomicFile, KnowsItsOwnTemporaryNames)
{
    const std::pair<const char*, bool> rows[] = {
        {"plan.plist.tmp.a1B2c3", true},   {"UserDefaults.plist.tmp.XXXXXX", true}, {"p.tmp.12345", false},
        {"p.tmp.1234567", false},          {"p.tmp.12 456", false},                 {".tmp.abcdef", false},
        {"notes.tmp.txt", false},          {"plan.plist", false},                    {"p.tmpXabcdef", false},
    };
    for (const auto& [name, ours] : rows)
        EXPECT_EQ(KTAtomicFile::isTemporaryFilename(name), ours) << name;
}

// A save killed part way leaves its temporary file; a save still running holds a lock on it.
// Only the first kind is removed, only by our naming, and links are never followed.
TEST_F(KTAtomicFileTest, RemovesOnlyLeftOverTemporaryFilesOfOurOwn)
{
    const std::string docs = documentsPath();
    const std::string stale = docs + "/plan.plist.tmp.Ab12Cd";
    const std::string staleDeeper = docs + "/ExportWorkspace/page.png.tmp.zz99ZZ";
    const std::string live = docs + "/other.plist.tmp.Xy34Zw";
    const std::string notOurs = docs + "/notes.tmp.txt";
    const std::string outside = home() + "/outside.plist.tmp.Qq11Qq";
    const std::string link = docs + "/link.plist.tmp.Rr22Rr";
    for (const std::string& path : {stale, staleDeeper, live, notOurs, outside})
        writeText(path, "partial");
    fs::create_symlink(outside, link);
    int liveWriter = ::open(live.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(liveWriter, 0);
    ASSERT_EQ(::flock(liveWriter, LOCK_EX), 0);

    EXPECT_EQ(KTAtomicFile::removeStaleTemporaryFiles(docs, true), 2u);
    ::close(liveWriter);

    EXPECT_FALSE(fs::exists(stale));
    EXPECT_FALSE(fs::exists(staleDeeper));
    for (const std::string& path : {live, notOurs, outside})
        EXPECT_TRUE(fs::exists(path)) << path;
    EXPECT_EQ(typeAt(link), fs::file_type::symlink);
}

// The start-up clean-up covers the application's folders and leaves the shared temporary folder
// alone: files there of the same form may belong to anyone.
TEST_F(KTAtomicFileTest, StartUpCleansTheApplicationFoldersOnly)
{
    const std::string inDocuments = documentsPath("a.plist.tmp.AAAAAA");
    const std::string inLibrary = home() + "/Library/Private Documents/b.plist.tmp.BBBBBB";
    const std::string besideDefaults = home() + "/UserDefaults.plist.tmp.CCCCCC";
    const std::string inTemporary = home() + "/tmp/c.plist.tmp.DDDDDD";
    for (const std::string& path : {inDocuments, inLibrary, besideDefaults, inTemporary})
        writeText(path, "partial");
    EXPECT_EQ(KTStorage::removeStaleTemporaryFilesFromApplicationFolders(), 3u);
    EXPECT_TRUE(fs::exists(inTemporary));
}
