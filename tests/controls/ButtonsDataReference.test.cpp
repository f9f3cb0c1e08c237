#include "controls/FPButtonManager.hpp"
#include "library/device/KTDevice.hpp"
#include "library/storage/KTPlistValue.hpp"
#include "library/storage/KTStorage.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

// resources/ButtonsData.md is a reference of the button trees, written from ButtonsData.plist so
// that the interface can be read without running it. This test checks that it is up to date;
// run it with TESSALY_UPDATE_BUTTONS_REFERENCE=1 to rewrite the file after changing the trees:
//   TESSALY_UPDATE_BUTTONS_REFERENCE=1 build/dev/tests/tessaly_editing_tests --gtest_filter='ButtonsDataReference.*'

namespace {

std::string oneLine(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string(" / ") : c == '|' ? std::string("\\|") : std::string(1, c);
    return out;
}

std::string stringOr(const KTPlistDictionary& d, const char* key, const std::string& absent)
{
    const std::string* value = d.string(key);
    return value ? *value : absent;
}

std::int64_t integerOr(const KTPlistDictionary& d, const char* key, std::int64_t absent)
{
    std::int64_t value = absent;
    if (const KTPlistValue* v = d.find(key))
        v->numberAsInteger(value);
    return value;
}

bool flag(const KTPlistDictionary& d, const char* key)
{
    const std::string* value = d.string(key);
    return value && *value == "yes";
}

std::string methodName(std::int64_t method)
{
    static const std::map<std::int64_t, std::string> names = {
        {0, "off screen"},           {1, "home corners"},          {2, "left edge"},
        {3, "bottom edge"},          {4, "column above"},          {5, "row to the right"},
        {6, "top edge"},             {8, "stack to the right"},    {9, "row to the left"},
        {11, "centred column"},      {12, "centred column, top down"}, {20, "row from the top left"},
        {23, "row from the bottom right"}, {32, "grid of cells"}};
    auto found = names.find(method);
    return found == names.end() ? "unknown (" + std::to_string(method) + ")" : found->second;
}

void writeRows(const KTPlistDictionary& button, const std::string& parent, std::int64_t parentMethod,
               std::ostringstream& out)
{
    std::int64_t id = integerOr(button, "ButtonID", 0);
    const KTPlistArray* children = button.array("ChildrenButtons");
    std::string notes;
    auto note = [&](const std::string& text) { notes += (notes.empty() ? "" : ", ") + text; };
    if (button.string("Activated") && *button.string("Activated") == "no")
        note("starts deactivated");
    if (flag(button, "Pannable"))
        note("drag out");
    if (flag(button, "DisableSiblings"))
        note("hides its siblings");
    if (flag(button, "SpecialDistributionMethod"))
        note("placed by its own rule");
    if (parentMethod == 32)
        note("cell " + std::to_string(integerOr(button, "GridX", 0)) + ", " + std::to_string(integerOr(button, "GridY", 0)));
    if (button.string("FontSizeType"))
        note(*button.string("FontSizeType") + " text");
    out << "| " << id << " | " << oneLine(stringOr(button, "LabelText", "")) << " | "
        << oneLine(stringOr(button, "AlternateText", "")) << " | " << parent << " | "
        << stringOr(button, "ButtonType", "popup") << " | "
        << (children && !children->empty() ? methodName(integerOr(button, "ChildrenDistributionMethod", 0)) : "")
        << " | " << notes << " |\n";
    if (!children)
        return;
    for (const KTPlistValue& child : *children)
        if (const KTPlistDictionary* d = child.asDictionary())
            writeRows(*d, std::to_string(id), integerOr(button, "ChildrenDistributionMethod", 0), out);
}

std::string reference(const KTPlistDictionary& data)
{
    std::ostringstream out;
    out << "# The editor's buttons\n\n"
        << "Written from `ButtonsData.plist` by `tests/controls/ButtonsDataReference.test.cpp` (run it with\n"
        << "`TESSALY_UPDATE_BUTTONS_REFERENCE=1` after changing the trees in `tools/buttons/buttons_data.py`).\n"
        << "Do not edit by hand. Each tree is listed depth first; a button shows while its parent is selected.\n"
        << "The roots have ID 0.\n";
    for (const char* root : {"MasterButton", "MasterFloorEditButton", "MasterUndoRedoButton"}) {
        out << "\n## " << root << "\n\n"
            << "| ID | Label | Alternate label | Parent | Type | Children laid out by | Notes |\n"
            << "|---|---|---|---|---|---|---|\n";
        if (const KTPlistDictionary* d = data.dictionary(root))
            writeRows(*d, "-", -1, out);
    }
    return out.str();
}

} // namespace

TEST(ButtonsDataReference, IsUpToDateWithTheTrees)
{
    auto data = KTStorage::readPlistWithFilename(FPButtonManager::kButtonsDataFilename, KTStorageDirectoryAppBundle);
    ASSERT_TRUE(data);
    std::optional<std::string> resources = KTDevice::resourcesDirectoryPath();
    ASSERT_TRUE(resources);
    std::string path = *resources + "/ButtonsData.md";
    std::string expected = reference(*data);
    if (const char* update = std::getenv("TESSALY_UPDATE_BUTTONS_REFERENCE"); update && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << expected;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream written;
    written << in.rdbuf();
    EXPECT_TRUE(written.str() == expected) << path << " is out of date: rewrite it (see the top of this test)";
}
