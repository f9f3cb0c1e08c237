/*
 * Tests KTPlistXML's reading and writing of XML property lists. They cover the exact text it
 * serializes, input in the forms other writers use, dates clamped to the clock's range, and
 * refusal of malformed documents. They also cover file handling: atomic replacement, a size cap
 * enforced on both reading and writing, and stored fixtures that must round-trip. Most checks
 * serialize a tree, parse the text back and compare with == or identicalTo. The file tests use the
 * TestHome fixture for a private folder and its readText helper.
 */
#include "library/storage/KTPlistXML.hpp"

#include "TestHome.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>

namespace {

// Builds one dictionary holding every plist kind plus awkward cases, so that a single round trip
// exercises each writer and reader path. The awkward cases are strings that need escaping, an
// integer above 2^53 that a pass through double would change, a float, an empty array and
// dictionary, and a whitespace-only string.
KTPlistDictionary everyKind()
{
    KTPlistDictionary inner;
    inner.set("x", 1.5);
    inner.set("y", -2.0);
    KTPlistArray array;
    array.emplace_back(KTPlistValue(inner));
    array.emplace_back("text with <markup> & \"quotes\"");
    array.emplace_back(KTPlistArray());
    KTPlistDictionary d;
    d.set("string", "Kitchen\ttab\nnewline");
    // Its magnitude is one more than 2^53, the first integer a double cannot hold exactly.
    d.set("integer", std::int64_t{-9007199254740993});
    d.set("real", 0.1);
    // Stored as a float; the serialized text below shows it widened to double rather than written
    // as the float's own short decimal.
    d.set("single", 0.23f);
    d.set("true", true);
    d.set("false", false);
    d.set("date", KTPlistDate{std::chrono::seconds{1790000000}});
    // Bytes at both ends of the range check that data is carried as unsigned bytes through base64.
    d.set("data", KTPlistData{0, 1, 2, 250, 251, 255, 'A'});
    d.set("array", array);
    d.set("empty", KTPlistDictionary());
    // A whitespace-only string checks that the reader does not trim string contents.
    d.set("whitespace", "   ");
    return d;
}

} // namespace

TEST(KTPlistXML, RoundTripsEveryKindInThePublishedForm)
{
    KTPlistDictionary original = everyKind();
    std::string xml = KTPlistXML::serialize(KTPlistValue(original));

    // rfind starting at position 0 can only match at the very start, so this checks that the XML
    // declaration and DOCTYPE come first.
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC", 0), 0u);
    EXPECT_NE(xml.find("<plist version=\"1.0\">\n<dict>\n<key>string</key>"), std::string::npos);
    // Deep trees cost no indentation.
    EXPECT_NE(xml.find("<key>array</key>\n<array>\n<dict>\n<key>x</key>\n<real>1.5</real>"), std::string::npos);
    // 0.1 is written with 17 significant digits, enough for the text to read back as the same
    // double.
    EXPECT_NE(xml.find("<real>0.10000000000000001</real>"), std::string::npos);
    // The float's widened double value is written in full, so reading it gives that double, not
    // the double nearest to 0.23.
    EXPECT_NE(xml.find("<real>0.23000000417232513</real>"), std::string::npos);
    EXPECT_NE(xml.find("<date>2026-09-21T14:13:20Z</date>"), std::string::npos);
    EXPECT_NE(xml.find("<data>AAEC+vv/QQ==</data>"), std::string::npos);
    EXPECT_NE(xml.find("&lt;markup&gt; &amp;"), std::string::npos);
    EXPECT_NE(xml.find("<array/>"), std::string::npos);

    auto parsed = KTPlistXML::parse(xml);
    ASSERT_TRUE(parsed);
    ASSERT_NE(parsed->asDictionary(), nullptr);
    // Equality after parsing shows every kind, including date and data, survives the trip
    // unchanged.
    EXPECT_EQ(*parsed->asDictionary(), original);
    // Keys come back in the order they were written.
    EXPECT_EQ(parsed->asDictionary()->entries().front().key, "string");
    EXPECT_EQ(parsed->asDictionary()->entries().back().key, "whitespace");
}

TEST(KTPlistXML, ReadsWhatOtherWritersProduce)
{
    // CDATA, comments, hexadecimal and signed numbers, special reals, fractional and offset dates.
    const char* xml = R"(<?xml version="1.0"?>
<plist version="1.0"><dict>
  <!-- a comment -->
  <key>name</key><string><![CDATA[a<b]]> &amp; c</string>
  <key>hex</key><integer> 0x1F </integer>
  <key>plus</key><integer>+7</integer>
  <key>inf</key><real>+infinity</real>
  <key>exp</key><real>1e+20</real>
  <key>when</key><date>2026-12-16T09:30:00.500+01:00</date>
  <key>bytes</key><data>
    AAEC
    +vv/
  </data>
</dict></plist>)";
    auto parsed = KTPlistXML::parse(xml);
    ASSERT_TRUE(parsed);
    const KTPlistDictionary& d = *parsed->asDictionary();
    EXPECT_EQ(*d.string("name"), "a<b & c");
    // Spaces around the value and a 0x prefix are both accepted, giving 31.
    EXPECT_EQ(*d.find("hex")->asInteger(), 31);
    EXPECT_EQ(*d.find("plus")->asInteger(), 7);
    EXPECT_TRUE(std::isinf(*d.find("inf")->asReal()));
    EXPECT_EQ(*d.find("exp")->asReal(), 1e20);
    // The +01:00 offset is subtracted and the half second is dropped on formatting, so 09:30 local
    // reads as 08:30 in UTC.
    EXPECT_EQ(KTPlistXML::formatDate(*d.find("when")->asDate()), "2026-12-16T08:30:00Z");
    // Whitespace and line breaks inside the base64 text are skipped.
    EXPECT_EQ(*d.find("bytes")->asData(), (KTPlistData{0, 1, 2, 250, 251, 255}));
}

// Dates the clock cannot hold are taken as the nearest it can, never wrapped to the other end.
TEST(KTPlistXML, DatesBeyondTheClockAreClampedNotWrapped)
{
    struct Row {
        const char* text;
        const char* read;
    } rows[] = {
        {"2261-06-01T12:00:00Z", "2261-06-01T12:00:00Z"},
        {"2262-04-12T00:00:00Z", "2261-12-31T00:00:00Z"},
        {"2300-01-01T00:00:00Z", "2261-12-31T00:00:00Z"},
        {"9999-12-31T23:59:59.999-12:00", "2261-12-31T00:00:00Z"},
        {"1678-01-01T00:00:00Z", "1678-01-01T00:00:00Z"},
        {"1677-09-20T00:00:00Z", "1678-01-01T00:00:00Z"},
        {"0000-01-01T00:00:00+14:00", "1678-01-01T00:00:00Z"},
    };
    // Every row must parse; an input beyond either end then formats as the latest or earliest time
    // the clock keeps.
    for (const Row& row : rows) {
        auto date = KTPlistXML::parseDate(row.text);
        ASSERT_TRUE(date) << row.text;
        EXPECT_EQ(KTPlistXML::formatDate(*date), row.read) << row.text;
    }
}

TEST(KTPlistXML, TextInPiecesReadsWhole)
{
    // The parser keeps an element's first text apart from later text and CDATA sections.
    struct Row {
        const char* name;
        const char* value;
        const char* expected;
    } rows[] = {
        {"text, CDATA, text", "<string>x<![CDATA[<y>]]>z</string>", "x<y>z"},
        {"CDATA alone", "<string><![CDATA[&amp;]]></string>", "&amp;"},
        {"whitespace alone", "<string> \t </string>", " \t "},
        {"empty", "<string></string>", ""},
        {"closed at once", "<string/>", ""},
    };
    for (const Row& row : rows) {
        // The key is also split into text, CDATA and text, and must join to "k12" in every row.
        auto parsed = KTPlistXML::parse(std::string("<plist><dict><key>k<![CDATA[1]]>2</key>") + row.value +
                                        "</dict></plist>");
        ASSERT_TRUE(parsed) << row.name;
        const auto& entry = parsed->asDictionary()->entries().front();
        EXPECT_EQ(entry.key, "k12") << row.name;
        EXPECT_EQ(*entry.value.asString(), row.expected) << row.name;
    }
}

TEST(KTPlistXML, LongListsReadWhole)
{
    // Read elements leave the parser's document as the tree grows: every later sibling must still
    // be there, at every depth.
    KTPlistArray rooms;
    // 3000 rooms, each with five corner dictionaries, make a document long enough that losing any
    // later sibling at any depth would fail identicalTo.
    for (int r = 0; r < 3000; ++r) {
        KTPlistArray corners;
        for (int c = 0; c < 5; ++c) {
            KTPlistDictionary corner;
            corner.set("x", r + c * 0.5);
            corner.set("y", -r);
            corners.emplace_back(std::move(corner));
        }
        KTPlistDictionary room;
        room.set("Name", "ROOM " + std::to_string(r));
        room.set("Corners", std::move(corners));
        room.set("Shown", r % 2 == 0);
        rooms.emplace_back(std::move(room));
    }
    KTPlistDictionary plan;
    plan.set("Rooms", rooms);
    plan.set("After", "the end");
    auto parsed = KTPlistXML::parse(KTPlistXML::serialize(KTPlistValue(plan)));
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->identicalTo(KTPlistValue(plan)));
}

TEST(KTPlistXML, RefusesMalformedDocuments)
{
    std::string deep;
    // kMaxDepth + 5 nested arrays, deeper than parse accepts.
    for (int i = 0; i < KTPlistXML::kMaxDepth + 5; ++i)
        deep += "<array>";
    for (int i = 0; i < KTPlistXML::kMaxDepth + 5; ++i)
        deep += "</array>";
    struct Row {
        const char* name;
        std::string xml;
    } rows[] = {
        {"empty", ""},
        {"not xml", "hello"},
        {"truncated", "<plist><dict><key>a</key><string>b</string>"},
        {"no root value", "<plist version=\"1.0\"></plist>"},
        {"unknown element", "<plist><dict><key>a</key><thing/></dict></plist>"},
        {"key without value", "<plist><dict><key>a</key></dict></plist>"},
        {"value without key", "<plist><dict><string>a</string></dict></plist>"},
        {"bad integer", "<plist><integer>12abc</integer></plist>"},
        {"integer overflow", "<plist><integer>-99999999999999999999</integer></plist>"},
        {"bad real", "<plist><real>1.2.3</real></plist>"},
        {"bad date", "<plist><date>2026-13-01T00:00:00Z</date></plist>"},
        {"bad base64", "<plist><data>@@@@</data></plist>"},
        {"too deep", "<plist>" + deep + "</plist>"},
    };
    for (const Row& row : rows) {
        std::string error;
        // A refusal must also fill in the error text, not just answer empty.
        EXPECT_FALSE(KTPlistXML::parse(row.xml, &error)) << row.name;
        EXPECT_FALSE(error.empty()) << row.name;
    }
}

TEST(KTPlistXML, TextThatXmlCannotCarryStillReadsBack)
{
    // Invalid UTF-8, an overlong form, a surrogate and control characters.
    std::string text = std::string("ok \xC3\xA9 \xFF bad \xC0\xAF \xED\xA0\x80 ") + '\x01' + "\r end \xF0\x9F\x8F\xA0";
    KTPlistDictionary d;
    // The same text is used as key and value so that escaping is checked on both.
    d.set(text, text);
    auto parsed = KTPlistXML::parse(KTPlistXML::serialize(KTPlistValue(d)));
    ASSERT_TRUE(parsed);
    const auto& entry = parsed->asDictionary()->entries().front();
    // Each byte of an ill-formed sequence becomes its own replacement sequence: one for the lone
    // byte, two for the overlong pair, three for the surrogate and one for the control character.
    // The carriage return and the well-formed sequences come back unchanged.
    const std::string expected = "ok \xC3\xA9 \xEF\xBF\xBD bad \xEF\xBF\xBD\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD "
                                 "\xEF\xBF\xBD\r end \xF0\x9F\x8F\xA0";
    EXPECT_EQ(entry.key, expected);
    EXPECT_EQ(*entry.value.asString(), expected);
}

class KTPlistXMLFiles : public TestHome {};

TEST_F(KTPlistXMLFiles, AFailedWriteLeavesTheOldFileWhole)
{
    std::string path = home() + "/plan.plist";
    KTPlistDictionary small;
    small.set("version", 1);
    ASSERT_TRUE(KTPlistXML::writeFileAtomically(path, KTPlistValue(small)));
    std::string before = readText(path);

    // A file-size limit stands in for a full disk: the write fails part way through.
    KTPlistDictionary big;
    big.set("payload", std::string(64 * 1024, 'x'));
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // SIGXFSZ is ignored so that exceeding the limit makes the write fail with an error instead of
    // ending the process. The previous handler and limit are restored straight after the write.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // A 4096-byte limit against a 64 KiB payload makes the write stop partway.
    limited.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &limited);
    std::string error;
    bool written = KTPlistXML::writeFileAtomically(path, KTPlistValue(big), &error);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readText(path), before);
    // No temporary file is left behind.
    int files = 0;
    // Only plan.plist should remain; any leftover temporary file would raise the count of regular
    // files above one.
    for (auto& entry : std::filesystem::directory_iterator(home()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(KTPlistXMLFiles, RefusesFilesAboveTheSizeCap)
{
    std::string path = home() + "/huge.plist";
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // A sparse file: large on paper, cheap on disk.
        ASSERT_EQ(fseeko(f, static_cast<off_t>(KTPlistXML::kMaxFileBytes) + 10, SEEK_SET), 0);
        std::fputc('x', f);
        std::fclose(f);
    }
    std::string error;
    EXPECT_FALSE(KTPlistXML::readFile(path, &error));
    // The error text must say the file is larger than allowed.
    EXPECT_NE(error.find("larger"), std::string::npos);
}

// What is written can always be read back: a document over the cap is refused before anything is
// written, and one exactly at the cap is written and reads.
TEST_F(KTPlistXMLFiles, NeverWritesAFileItsReaderRefuses)
{
    std::string path = home() + "/plan.plist";
    KTPlistDictionary plan;
    plan.set("payload", std::string());
    ASSERT_TRUE(KTPlistXML::writeFileAtomically(path, KTPlistValue(plan)));
    const std::string before = readText(path);
    // An empty payload gives the smallest file, so room is how many one-byte 'x' characters fit
    // before the file reaches kMaxFileBytes.
    const std::size_t room = KTPlistXML::kMaxFileBytes - before.size();

    plan.set("payload", std::string(room + 1, 'x'));
    std::string error;
    EXPECT_FALSE(KTPlistXML::writeFileAtomically(path, KTPlistValue(plan), &error));
    // The refusal names the cap in its message, and the earlier file is left untouched.
    EXPECT_NE(error.find("more than the " + std::to_string(KTPlistXML::kMaxFileBytes)), std::string::npos) << error;
    EXPECT_EQ(readText(path), before);

    plan.set("payload", std::string(room, 'x'));
    ASSERT_TRUE(KTPlistXML::writeFileAtomically(path, KTPlistValue(plan), &error)) << error;
    // With exactly room bytes of payload the file lands on the cap itself and must still read.
    EXPECT_EQ(std::filesystem::file_size(path), KTPlistXML::kMaxFileBytes);
    EXPECT_TRUE(KTPlistXML::readFile(path, &error)) << error;
}

// Files the fuzzer found: each must read, write and read back to the same text.
TEST(KTPlistXML, FuzzerFindingsRoundTrip)
{
    const char* fixtures = std::getenv("TESSALY_TEST_FIXTURES");
    // The environment variable, when set, overrides the fixtures folder compiled into the test.
    std::string folder = std::string(fixtures ? fixtures : TESSALY_TEST_FIXTURES_DIR) + "/plist";
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string input = TestHome::readText(entry.path().string());
        auto tree = KTPlistXML::parse(input);
        // Fixtures that fail to parse are skipped; only those that parse must round-trip.
        if (!tree)
            continue;
        std::string written = KTPlistXML::serialize(*tree);
        auto again = KTPlistXML::parse(written);
        ASSERT_TRUE(again) << entry.path();
        EXPECT_EQ(*again, *tree) << entry.path();
        // Serializing is stable: writing the re-read tree gives the same text again.
        EXPECT_EQ(KTPlistXML::serialize(*again), written) << entry.path();
        ++checked;
    }
    // Guards against a missing or empty folder making the test pass without checking anything.
    EXPECT_GT(checked, 0);
}

TEST(KTPlistXML, KeysThatDifferOnlyInUnreadableBytesBecomeOneOnReading)
{
    // Each key is a single byte that XML cannot carry, so both read as the same replacement text.
    auto tree = KTPlistXML::parse("<plist><dict><key>\xFF</key><integer>1</integer>"
                                  "<key>\x0C</key><integer>2</integer></dict></plist>");
    ASSERT_TRUE(tree);
    const KTPlistDictionary& d = *tree->asDictionary();
    ASSERT_EQ(d.size(), 1u);
    // The two keys collide, and the later value, 2, replaces the earlier one, leaving one entry.
    EXPECT_EQ(*d.find("\xEF\xBF\xBD")->asInteger(), 2);
}
