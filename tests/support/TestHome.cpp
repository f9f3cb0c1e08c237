/*
 * Gives each test a fresh temporary folder as TESSALY_HOME and runs the registered extensions once
 * it exists. On teardown it tears the extensions down in reverse order, restores the environment
 * and deletes the folder. Also provides file read and write helpers and the capture of standard
 * output and standard error.
 */
#include "TestHome.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Built on first use, so addExtension works even when it is called during another file's static
// initialisation.
std::vector<TestHome::Extension>& extensions()
{
    static std::vector<TestHome::Extension> added;
    return added;
}

} // namespace

void TestHome::addExtension(Extension extension) { extensions().push_back(std::move(extension)); }

void TestHome::SetUp()
{
    std::string pattern = (fs::temp_directory_path() / "tessaly-test-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place and creates the directory; if it fails, the
    // ASSERT returns from SetUp before home_ is set.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    home_ = pattern;
    environment_.set("TESSALY_HOME", home_);
    // Extensions run in registration order, after the home exists, and each is given the Trash
    // path.
    for (const Extension& extension : extensions())
        if (extension.setUp)
            extension.setUp(trashPath());
}

void TestHome::TearDown()
{
    // Reverse of the setup order, while the home still exists.
    for (auto extension = extensions().rbegin(); extension != extensions().rend(); ++extension)
        if (extension->tearDown)
            extension->tearDown();
    environment_.restore();
    std::error_code ec;
    // Owner permissions are added back throughout, since a test may leave files or folders
    // unwritable, which would stop remove_all; errors go into ec and are ignored.
    fs::permissions(home_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto& entry : fs::recursive_directory_iterator(home_, ec))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(home_, ec);
}

std::string TestHome::documentsPath(const std::string& filename) const
{
    std::string folder = home_ + "/Documents";
    // An empty name gives the Documents folder itself.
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
    // Binary mode keeps the bytes exact, such as the \r\n in a fake PNG header.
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
