/*
 * Tests KTStorage, the layer over files and user defaults. It resolves directory and file paths
 * under the test home and refuses file names that could leave their folder. It copies and moves
 * without overwriting, puts files aside under unused names, and reads plists, copying a template
 * from the app bundle on first read. It also keeps a unique counter and defaults in
 * UserDefaults.plist. A second group checks typed save and load helpers on a plain
 * KTPlistDictionary, including the text forms of points, sizes and rects, decimals, and objects
 * rebuilt from dictionaries by class name. Warnings go to stdout, so tests capture it with
 * captureStdout to check their exact text.
 */
#include "library/storage/KTStorage.hpp"

#include "library/storage/KTPlistXML.hpp"
#include "library/storage/KTUserDefaults.hpp"

#include "TestHome.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// A small dictionary-writable class for the object encodings.
class TestCounter : public KTDictionaryWritableObject {
public:
    TestCounter() = default;
    explicit TestCounter(int count) : count(count) {}
    TestCounter(const KTPlistDictionary* dictionary, void* parent)
        : count(static_cast<int>(KTStorage::loadIntegerFromDictionary(dictionary, "count", 7))), parent(parent)
    {
    }
    KTPlistDictionary dictionaryCopy() const override
    {
        KTPlistDictionary d;
        KTStorage::saveInteger(count, d, "count");
        return d;
    }
    std::string className() const override { return "TestCounter"; }

    // 7 matches the dictionary constructor's default, so a default-built counter and one loaded
    // from nothing agree.
    int count = 7;
    void* parent = nullptr;
};

} // namespace

// Registering the class lets the class-string loader in the last test build a TestCounter from the
// name "TestCounter".
KT_REGISTER_DICTIONARY_WRITABLE_CLASS(TestCounter)

class KTStorageTest : public TestHome {};

TEST_F(KTStorageTest, DirectoriesLiveUnderTheHome)
{
    EXPECT_EQ(KTStorage::pathOfDirectory(KTStorageDirectoryDocuments), home() + "/Documents");
    EXPECT_EQ(KTStorage::pathOfDirectory(KTStorageDirectoryTemporary), home() + "/tmp");
    EXPECT_EQ(KTStorage::pathOfDirectory(KTStorageDirectoryDocuments, "ExportWorkspace"),
              home() + "/Documents/ExportWorkspace");
    EXPECT_EQ(KTStorage::pathOfFilename("a.png", KTStorageDirectoryDocuments, "ExportWorkspace"),
              home() + "/Documents/ExportWorkspace/a.png");

    // Private documents are created each time their path is asked for.
    auto privatePath = KTStorage::pathOfDirectory(KTStorageDirectoryPrivateDocuments);
    EXPECT_EQ(privatePath, home() + "/Library/Private Documents");
    EXPECT_TRUE(fs::is_directory(*privatePath));

    // Without fake resources there is no app bundle path, and 99 is outside the enum; each case
    // prints its own warning and answers none.
    std::string out = captureStdout([] {
        EXPECT_FALSE(KTStorage::pathOfDirectory(KTStorageDirectoryAppBundle));
        EXPECT_FALSE(KTStorage::pathOfDirectory(static_cast<KTStorageDirectory>(99)));
    });
    EXPECT_EQ(out, "WARNING: Cannot get path of the app bundle.\n"
                   "WARNING: Cannot get path - unknown KTStorageDirectory enum value.\n");
}

TEST_F(KTStorageTest, FileNamesFromFilesCannotLeaveTheirFolder)
{
    // Names holding a separator, a parent or current-directory reference, an absolute path or
    // nothing at all are each refused by all three calls, with a warning.
    for (const char* name : {"../escape.png", "/etc/passwd", "a/b.png", "..", ".", ""}) {
        std::string out = captureStdout([&] {
            EXPECT_FALSE(KTStorage::pathOfFilename(name, KTStorageDirectoryDocuments)) << name;
            EXPECT_FALSE(KTStorage::removeFileWithFilename(name, KTStorageDirectoryDocuments)) << name;
            EXPECT_FALSE(KTStorage::fileExistsAtAnyPathWithFilename(name)) << name;
        });
        EXPECT_NE(out.find("WARNING: Refusing file name"), std::string::npos) << name;
    }
    EXPECT_TRUE(fs::exists(home())); // nothing was deleted
}

TEST_F(KTStorageTest, AppBundleFilesAreFoundByName)
{
    // useFakeResources returns the folder that now stands for the app bundle.
    std::string bundle = useFakeResources();
    writeText(bundle + "/shipped.plist", "x");
    writeText(documentsPath("mine.txt"), "x");
    EXPECT_EQ(KTStorage::pathOfFilename("shipped.plist", KTStorageDirectoryAppBundle), bundle + "/shipped.plist");
    EXPECT_FALSE(KTStorage::pathOfFilename("missing.plist", KTStorageDirectoryAppBundle));
    // The lookup finds a file whether it lies in the bundle or in Documents.
    EXPECT_EQ(KTStorage::pathOfFileInAnyDirectoryItExistsWithFilename("shipped.plist"), bundle + "/shipped.plist");
    EXPECT_EQ(KTStorage::pathOfFileInAnyDirectoryItExistsWithFilename("mine.txt"), documentsPath("mine.txt"));
    EXPECT_FALSE(KTStorage::fileExistsAtAnyPathWithFilename("nowhere.txt"));
}

TEST_F(KTStorageTest, FileOperationsNeverOverwrite)
{
    std::string a = documentsPath("a.txt"), b = documentsPath("b.txt"), c = documentsPath("c.txt");
    writeText(a, "A");
    writeText(b, "B");
    std::string out = captureStdout([&] {
        // b already exists, so both the copy and the move refuse, and b keeps its text "B".
        EXPECT_FALSE(KTStorage::copyItemAtPath(a, b));
        EXPECT_FALSE(KTStorage::moveItemAtPath(a, b));
        // Copying from an http URL fails with a warning here; the file URL copy below succeeds.
        EXPECT_FALSE(KTStorage::copyItemAtURL("http://example.invalid/a", "file://" + c));
    });
    EXPECT_NE(out.find("WARNING: Error copying item at path (" + a + ") to path (" + b + ") - "), std::string::npos);
    EXPECT_NE(out.find("WARNING: Error moving item at path (" + a + ") to path (" + b + ") - "), std::string::npos);
    EXPECT_NE(out.find("WARNING: Error copying URL - "), std::string::npos);
    EXPECT_EQ(readText(b), "B");

    EXPECT_TRUE(KTStorage::copyItemAtURL("file://" + a, "file://" + c));
    EXPECT_EQ(readText(c), "A");
    EXPECT_TRUE(KTStorage::moveItemAtPath(c, documentsPath("d.txt")));
    EXPECT_FALSE(KTStorage::fileExistsAtPath(c));

    // Relative names in Documents: c.txt was moved to d.txt, so a, b and d remain, expected in
    // this order.
    auto subpaths = KTStorage::subpathsOfDirector(KTStorageDirectoryDocuments);
    ASSERT_TRUE(subpaths);
    EXPECT_EQ(*subpaths, (std::vector<std::string>{"a.txt", "b.txt", "d.txt"}));

    // Removing what does not exist answers false and prints nothing.
    EXPECT_EQ(captureStdout([] { EXPECT_FALSE(KTStorage::removeItemAtPath("/nonexistent/tessaly/file")); }), "");
    EXPECT_TRUE(KTStorage::removeFileWithFilename("a.txt", KTStorageDirectoryDocuments));
    EXPECT_FALSE(KTStorage::fileExistsWithFilename("a.txt", KTStorageDirectoryDocuments));
}

// Every file put aside keeps a name of its own: the second, third... go beside the first.
TEST_F(KTStorageTest, FilesPutAsideNeverReplaceEarlierOnes)
{
    const std::string plan = documentsPath("p_block.plist");
    std::vector<std::string> kept;
    for (const char* content : {"first", "second", "third"}) {
        writeText(plan, content);
        // unusedPathBesidePath predicts the path that moveItemAsideAtPath takes when nothing
        // claims it in between.
        auto predicted = KTStorage::unusedPathBesidePath(plan, ".unreadable");
        ASSERT_TRUE(predicted);
        auto aside = KTStorage::moveItemAsideAtPath(plan, *predicted, ".unreadable");
        ASSERT_TRUE(aside) << content;
        EXPECT_EQ(*aside, *predicted);
        EXPECT_EQ(readText(*aside), content);
        kept.push_back(*aside);
    }
    // The first file aside gets the bare suffix; later ones put .2, .3 before the suffix.
    EXPECT_EQ(kept, (std::vector<std::string>{plan + ".unreadable", plan + ".2.unreadable", plan + ".3.unreadable"}));
    EXPECT_FALSE(KTStorage::fileExistsAtPath(plan));

    // A predicted name taken meanwhile: the next free one is used, and the earlier file stays.
    writeText(plan, "fourth");
    // kept[0] is already taken, so the prediction is passed over. .2 and .3 are taken as well,
    // leaving .4 as the first free name.
    auto aside = KTStorage::moveItemAsideAtPath(plan, kept[0], ".unreadable");
    ASSERT_TRUE(aside);
    EXPECT_EQ(*aside, plan + ".4.unreadable");
    EXPECT_EQ(readText(kept[0]), "first");
    // Nothing to move: none, with a warning.
    std::string out = captureStdout([&] { EXPECT_FALSE(KTStorage::moveItemAsideAtPath(plan, "", ".unreadable")); });
    EXPECT_NE(out.find("WARNING: Error moving item at path (" + plan + ") aside"), std::string::npos);
}

TEST_F(KTStorageTest, TemplateIsCopiedOnFirstReadAndTheCopyReadAfter)
{
    std::string bundle = useFakeResources();
    writeText(bundle + "/List.plist",
              "<plist><dict><key>AllProjects</key><array><string>from template</string></array></dict></plist>");

    // The true flag copies List.plist from the bundle into Documents when it is missing there,
    // then reads the copy.
    auto first = KTStorage::readPlistWithFilename("List.plist", KTStorageDirectoryDocuments, true);
    ASSERT_TRUE(first);
    EXPECT_TRUE(fs::exists(documentsPath("List.plist")));

    // The copy is now the file read: changing it changes what is read, the template stays.
    KTPlistDictionary changed;
    changed.set("AllProjects", KTPlistArray());
    ASSERT_TRUE(KTStorage::writePlistWithFilename("List.plist", KTStorageDirectoryDocuments, changed));
    auto second = KTStorage::readPlistWithFilename("List.plist", KTStorageDirectoryDocuments, true);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->array("AllProjects")->empty());

    // Without the flag, or without a template, a missing file is a warning and none.
    std::string missing = documentsPath("Other.plist");
    std::string out = captureStdout([] {
        // Other.plist has no template in the bundle, so the flag cannot help. In the second call
        // the flag is off, so the Temporary copy is not made.
        EXPECT_FALSE(KTStorage::readPlistWithFilename("Other.plist", KTStorageDirectoryDocuments, true));
        EXPECT_FALSE(KTStorage::readPlistWithFilename("List.plist", KTStorageDirectoryTemporary));
    });
    EXPECT_EQ(out, "WARNING: Cannot read plist at path '" + missing + "' - file does not exist.\n"
                   "WARNING: Cannot read plist at path '" + home() + "/tmp/List.plist' - file does not exist.\n");
}

TEST_F(KTStorageTest, UnreadablePlistFilesAnswerNone)
{
    struct Row {
        const char* name;
        std::string content;
    } rows[] = {
        {"empty", ""},
        {"truncated", "<plist><dict><key>a</key>"},
        {"not a plist", "\x89PNG\r\n\x1a\n binary"},
        {"array at the top", "<plist><array><string>a</string></array></plist>"},
        {"string at the top", "<plist><string>a</string></plist>"},
    };
    // Each row gives the same warning, whether the content is not a plist at all or a valid plist
    // whose top value is not a dictionary.
    for (const Row& row : rows) {
        writeText(documentsPath("bad.plist"), row.content);
        std::string out = captureStdout(
            [] { EXPECT_FALSE(KTStorage::readPlistWithFilename("bad.plist", KTStorageDirectoryDocuments)); });
        EXPECT_EQ(out, "WARNING: Cannot read plist at path '" + documentsPath("bad.plist") +
                           "' - failed to retrieve dictionary from disk.\n")
            << row.name;
    }
}

TEST_F(KTStorageTest, UniqueIntegersAndNames)
{
    // In a fresh home the counter starts at 0, and each call answers the stored value and then
    // stores the next one.
    EXPECT_EQ(KTStorage::generateUniqueInteger(), 0);
    EXPECT_EQ(KTStorage::generateUniqueInteger(), 1);
    EXPECT_EQ(KTStorage::generateUniqueInteger(), 2);
    // The counter is on disk at once.
    auto defaults = KTPlistXML::readFile(home() + "/UserDefaults.plist");
    ASSERT_TRUE(defaults);
    // After three calls the stored value is 3, the next integer to hand out.
    EXPECT_EQ(*defaults->asDictionary()->find("KTStorage_UniqueIntegerKey")->asInteger(), 3);

    // Resetting to 0 makes the names predictable. Filename and directory calls share the counter,
    // so they take 0, 1 and 2 in turn, and an empty extension leaves out the dot.
    KTStorage::saveIntegerValue(0, "KTStorage_UniqueIntegerKey");
    EXPECT_EQ(KTStorage::generateUniqueAppFilenameWithPrefix("img", "png"), "img_0.png");
    EXPECT_EQ(KTStorage::generateUniqueAppFilenameWithPrefix("img", ""), "img_1");
    EXPECT_EQ(KTStorage::generateUniqueAppDirectoryWithPrefix("dir"), "dir_2");
}

TEST_F(KTStorageTest, UserDefaultsStoreTheDefaultOnFirstRead)
{
    // The key is absent, so the default 1 is answered and stored; the second read finds 1 and
    // ignores its own default 0.
    EXPECT_EQ(KTStorage::loadIntegerFromUserDefaultsWithKey("units", 1), 1);
    EXPECT_EQ(KTStorage::loadIntegerFromUserDefaultsWithKey("units", 0), 1); // the stored default wins
    EXPECT_EQ(KTStorage::loadStringFromUserDefaultsWithKey("name", "a"), "a");
    EXPECT_FLOAT_EQ(KTStorage::loadFloatFromUserDefaultsWithKey("scale", 0.5f), 0.5f);
    KTStorage::saveBoolValue(true, "flag");
    KTStorage::saveDoubleValue(2.25, "size");
    EXPECT_TRUE(KTStorage::loadBoolFromUserDefaultsWithKey("flag", false));
    EXPECT_EQ(KTStorage::loadDoubleFromUserDefaultsWithKey("size", 0), 2.25);

    // Nothing is stored under "counter" yet, so the given default object, with count 3, is
    // answered.
    auto object = KTStorage::loadKTDictionaryWritableObjectOfClass<TestCounter>("counter",
                                                                                std::make_shared<TestCounter>(3));
    EXPECT_EQ(object->count, 3);
    KTStorage::saveKTDictionaryWritableObject(TestCounter(9), "counter");
    // Once saved, the stored object wins even though no default object is given.
    EXPECT_EQ(KTStorage::loadKTDictionaryWritableObjectOfClass<TestCounter>("counter", nullptr)->count, 9);

    // Everything reached the file: a fresh read of it sees the same values.
    auto file = KTStorage::readPlistAtFilePath(home() + "/UserDefaults.plist");
    ASSERT_TRUE(file);
    // The counter object was stored as a nested dictionary, so its count is read from there.
    EXPECT_EQ(KTStorage::loadIntegerFromDictionary(&*file, "units", -1), 1);
    EXPECT_EQ(KTStorage::loadIntegerFromDictionary(file->dictionary("counter"), "count", -1), 9);
}

TEST_F(KTStorageTest, ACorruptDefaultsFileStartsEmptyWithAWarning)
{
    // The file stops partway, so it cannot be read; the defaults start empty and the counter
    // starts again at 0.
    writeText(home() + "/UserDefaults.plist", "<plist><dict><key>x</key>");
    std::string out = captureStdout([] { EXPECT_EQ(KTStorage::generateUniqueInteger(), 0); });
    EXPECT_NE(out.find("WARNING: Cannot read the user defaults"), std::string::npos);
}

TEST(KTStorageValues, NumbersBoolsAndStrings)
{
    KTPlistDictionary d;
    KTStorage::saveCGFloat(1.25, d, "real");
    KTStorage::saveInteger(-3, d, "int");
    KTStorage::saveUnsignedInteger(18446744073709551615ull, d, "unsigned");
    KTStorage::saveBool(true, d, "bool");
    KTStorage::saveBoolAsStringToDictionary(false, d, "boolText");
    KTStorage::saveString("hello", d, "string");
    d.set("negativeReal", -2.75);
    d.set("TRUE", "TRUE");
    d.set("maybe", "maybe");

    EXPECT_EQ(KTStorage::loadCGFloatFromDictionary(&d, "real", 0), 1.25);
    EXPECT_EQ(KTStorage::loadCGFloatFromDictionary(&d, "int", 0), -3.0);
    EXPECT_EQ(KTStorage::loadIntegerFromDictionary(&d, "negativeReal", 0), -2); // truncated toward zero
    EXPECT_EQ(KTStorage::loadUnsignedIntegerFromDictionary(&d, "unsigned", 0), 18446744073709551615ull);
    EXPECT_TRUE(KTStorage::loadBoolFromDictionary(&d, "int", false)); // non-zero is true
    EXPECT_EQ(*d.string("boolText"), "no");
    EXPECT_FALSE(KTStorage::loadBoolAsStringFromDictionary(&d, "boolText", true));
    // "TRUE" reads as true. "maybe" is not recognised, so the next two lines answer whichever
    // default is given.
    EXPECT_TRUE(KTStorage::loadBoolAsStringFromDictionary(&d, "TRUE", false));
    EXPECT_TRUE(KTStorage::loadBoolAsStringFromDictionary(&d, "maybe", true));
    EXPECT_FALSE(KTStorage::loadBoolAsStringFromDictionary(&d, "maybe", false));
    EXPECT_EQ(KTStorage::loadStringFromDictionary(&d, "string", ""), "hello");

    // Absent dictionary, absent key, or a value of another kind: the default.
    EXPECT_EQ(KTStorage::loadCGFloatFromDictionary(nullptr, "real", 4.5), 4.5);
    EXPECT_EQ(KTStorage::loadIntegerFromDictionary(&d, "missing", 8), 8);
    EXPECT_EQ(KTStorage::loadIntegerFromDictionary(&d, "string", 8), 8);
    EXPECT_EQ(KTStorage::loadStringFromDictionary(&d, "int", "dflt"), "dflt");
}

TEST(KTStorageValues, SinglePrecisionPlanRealsReadBackWidened)
{
    KTPlistDictionary d;
    d.set("width", 0.23f);
    auto parsed = KTPlistXML::parse(KTPlistXML::serialize(KTPlistValue(d)));
    ASSERT_TRUE(parsed);
    // The float comes back as its exact widened double, the same digits the XML test expects in
    // the serialized text.
    EXPECT_EQ(KTStorage::cgFloatFromNumber(parsed->asDictionary()->find("width"), 0), 0.23000000417232513);
}

TEST(KTStorageValues, PointSizeAndRectTextForms)
{
    KTPlistDictionary d;
    KTStorage::saveCGPoint({1.5, -2}, d, "point");
    KTStorage::saveCGSize({0.1, 3}, d, "size");
    KTStorage::saveCGRect({{1, 2}, {3, 4.25}}, d, "rect");
    // The text forms wrap numbers in braces and use the shortest text that reads back: 1.5 and -2,
    // not 1.50 or -2.0.
    EXPECT_EQ(*d.string("point"), "{1.5, -2}");
    EXPECT_EQ(*d.string("size"), "{0.1, 3}");
    EXPECT_EQ(*d.string("rect"), "{{1, 2}, {3, 4.25}}");

    EXPECT_EQ(KTStorage::loadCGPointFromDictionary(&d, "point", {9, 9}), (CGPoint{1.5, -2}));
    EXPECT_EQ(KTStorage::loadCGSizeFromDictionary(&d, "size", {}), (CGSize{0.1, 3}));
    EXPECT_EQ(KTStorage::loadCGRectFromDictionary(&d, "rect", {}), (CGRect{{1, 2}, {3, 4.25}}));

    // Every double survives the text form.
    CGPoint awkward{0.1 + 0.2, -1e-300};
    KTStorage::saveCGPoint(awkward, d, "awkward");
    EXPECT_EQ(KTStorage::loadCGPointFromDictionary(&d, "awkward", {}), awkward);

    d.set("garbage", "abc");
    // Unparseable text gives zeros, not the default; only a missing key gives the default.
    EXPECT_EQ(KTStorage::loadCGPointFromDictionary(&d, "garbage", {9, 9}), (CGPoint{0, 0}));
    EXPECT_EQ(KTStorage::loadCGRectFromDictionary(&d, "garbage", {{9, 9}, {9, 9}}), (CGRect{}));
    EXPECT_EQ(KTStorage::loadCGPointFromDictionary(&d, "missing", {9, 9}), (CGPoint{9, 9}));
}

TEST(KTStorageValues, NumberObjectsAndDecimals)
{
    KTPlistDictionary d;
    KTStorage::saveNSNumber(KTPlistValue(2.5), d, "number");
    // A value that is not a number is not saved at all.
    KTStorage::saveNSNumber(KTPlistValue("not a number"), d, "text");
    EXPECT_FALSE(d.contains("text"));
    EXPECT_EQ(KTStorage::loadNSNumberFromDictionary(&d, "number", KTPlistValue(0)), KTPlistValue(2.5));
    EXPECT_EQ(KTStorage::loadNSNumberFromDictionary(&d, "missing", KTPlistValue(7)), KTPlistValue(7));

    struct Row {
        const char* text;
        const char* plain;
    } rows[] = {{"12.50", "12.5"}, {"-0.001", "-0.001"}, {"1.2e3", "1200"}, {"5E-3", "0.005"}, {"000", "0"}, {"+7", "7"}};
    for (const Row& row : rows) {
        auto number = KTDecimalNumber::fromString(row.text);
        ASSERT_TRUE(number) << row.text;
        KTStorage::saveNSDecimalNumber(*number, d, "decimal");
        EXPECT_EQ(*d.string("decimal"), row.plain) << row.text;
        // Reading the plain text back gives a number equal to the one parsed from the original
        // text.
        EXPECT_EQ(KTStorage::loadNSDecimalNumberFromDictionary(&d, "decimal", {}), *number) << row.text;
    }
    EXPECT_FALSE(KTDecimalNumber::fromString("1.2.3"));
    EXPECT_FALSE(KTDecimalNumber::fromString("abc"));
}

TEST(KTStorageValues, DictionaryWritableObjects)
{
    int owner = 0;
    KTPlistDictionary d;
    KTStorage::saveDictionaryWritableObject(TestCounter(4), d, "one");
    EXPECT_EQ(KTStorage::loadDictionaryWritableObjectOfClass<TestCounter>(&d, "one", &owner).count, 4);
    // A missing dictionary gives every default, with the parent given.
    TestCounter fresh = KTStorage::loadDictionaryWritableObjectOfClass<TestCounter>(&d, "missing", &owner);
    EXPECT_EQ(fresh.count, 7);
    EXPECT_EQ(fresh.parent, &owner);

    std::vector<TestCounter> counters{TestCounter(1), TestCounter(2)};
    // The array keeps its order, so the second loaded element has count 2.
    KTStorage::saveArrayOfDictionaryWritableObjects(counters, d, "many");
    auto loaded = KTStorage::loadArrayOfDictionaryWritableObjectsOfClass<TestCounter>(&d, "many", nullptr);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[1].count, 2);
    // A missing key gives an empty vector rather than an error.
    EXPECT_TRUE(KTStorage::loadArrayOfDictionaryWritableObjectsOfClass<TestCounter>(&d, "none", nullptr).empty());
}

TEST(KTStorageValues, MixedClassArraysSkipUnknownClassesWithOneWarning)
{
    TestCounter a(1), c(3);
    KTPlistDictionary d;
    // Each element is saved as a dictionary that also records its class name under "ClassString".
    KTStorage::saveArrayOfClassStringStoredDictionaryWritableObjects({&a, &c}, d, "items");
    EXPECT_EQ(*(*d.array("items"))[0].asDictionary()->string("ClassString"), "TestCounter");

    // Put an element naming no class between the two.
    KTPlistDictionary stranger;
    stranger.set("ClassString", "NoSuchClass");
    // The stranger goes at index 1, between the two counters.
    d.array("items")->insert(d.array("items")->begin() + 1, KTPlistValue(stranger));

    std::vector<std::unique_ptr<KTDictionaryWritableObject>> loaded;
    std::string out = captureStdout(
        [&] { loaded = KTStorage::loadArrayOfClassStringStoredDictionaryWritableObjectsFromDictionary(&d, "items", nullptr); });
    // The unknown class is skipped with one warning. The two counters keep their order, so their
    // counts are 1 and 3.
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(static_cast<TestCounter&>(*loaded[0]).count, 1);
    EXPECT_EQ(static_cast<TestCounter&>(*loaded[1]).count, 3);
    EXPECT_EQ(out, "WARNING: Class string (NoSuchClass) represents a class that does not conform to the "
                   "KTDictionaryWritableObject protocol - cannot load object.\n");
}
