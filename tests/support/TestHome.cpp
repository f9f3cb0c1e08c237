#include "TestHome.hpp"

#include "app/services/KTDesktop.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

void TestHome::SetUp()
{
    std::string pattern = (fs::temp_directory_path() / "tessaly-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    home_ = pattern;
    environment_.set("TESSALY_HOME", home_);
    // The desktop's Trash is the person's own: deleted files go to a Trash inside the test's home.
    KTDesktop::setTrashHandler([trash = trashPath()](const std::string& path) {
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(path, ec)))
            return KTDesktop::Removal::deleted;
        fs::create_directories(trash, ec);
        fs::rename(path, trash + "/" + fs::path(path).filename().string(), ec);
        return ec ? KTDesktop::Removal::failed : KTDesktop::Removal::trashed;
    });
}

void TestHome::TearDown()
{
    KTDesktop::setTrashHandler(nullptr);
    environment_.restore();
    std::error_code ec;
    fs::permissions(home_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto& entry : fs::recursive_directory_iterator(home_, ec))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(home_, ec);
}

std::string TestHome::documentsPath(const std::string& filename) const
{
    std::string folder = home_ + "/Documents";
    return filename.empty() ? folder : folder + "/" + filename;
}

std::string TestHome::trashPath() const { return home_ + "/Trash"; }

std::string TestHome::useFakeResources()
{
    std::string folder = home_ + "/FakeResources";
    fs::create_directories(folder);
    environment_.set("TESSALY_RESOURCES", folder);
    return folder;
}

void TestHome::writeText(const std::string& path, const std::string& text)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string TestHome::readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string captureStdout(const std::function<void()>& body)
{
    ::testing::internal::CaptureStdout();
    body();
    return ::testing::internal::GetCapturedStdout();
}

std::string captureStderr(const std::function<void()>& body)
{
    ::testing::internal::CaptureStderr();
    body();
    return ::testing::internal::GetCapturedStderr();
}
