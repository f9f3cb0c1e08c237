// Loading and saving a large plan file: our property-list reader and writer against pugixml's own
// parse and write of the same document, measured in the same run and reported as ratios.
#include "library/storage/KTPlistXML.hpp"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdio>
#include <map>
#include <random>
#include <sstream>

namespace {

// A plan shaped like a real one: floors of rooms, each with its outline, labels and furniture.
KTPlistDictionary makePlan(std::size_t targetBytes)
{
    // A fixed seed makes every run build the same plan, so the document's size and content match
    // from run to run.
    std::mt19937 random(42);
    std::uniform_real_distribution<float> coordinate(-50.f, 50.f);
    KTPlistArray floors;
    KTPlistDictionary plan;
    std::size_t roomCount = 0;
    // Floors of 200 rooms are added until the written plan reaches targetBytes; each room carries
    // 8 corners and 3 fitouts, and at least one floor is always made.
    while (true) {
        KTPlistArray rooms;
        for (int r = 0; r < 200; ++r, ++roomCount) {
            KTPlistArray vertices;
            for (int v = 0; v < 8; ++v) {
                KTPlistDictionary vertex;
                vertex.set("x", coordinate(random));
                vertex.set("y", coordinate(random));
                vertices.emplace_back(std::move(vertex));
            }
            KTPlistArray fitouts;
            for (int f = 0; f < 3; ++f) {
                KTPlistDictionary fitout;
                fitout.set("ClassString", "FPFitout");
                fitout.set("ReferenceID", "ref_" + std::to_string(roomCount * 10 + f));
                fitout.set("TextureFilename", "bedroom-kingBed.png");
                fitout.set("Rotation", coordinate(random));
                fitout.set("Colour", std::int64_t{f});
                fitouts.emplace_back(std::move(fitout));
            }
            KTPlistDictionary room;
            room.set("ClassString", "FPRoom");
            room.set("Name", "Bedroom " + std::to_string(roomCount));
            room.set("CeilingHeight", 2.4f);
            room.set("WallsVisible", true);
            room.set("Vertices", std::move(vertices));
            room.set("Fitouts", std::move(fitouts));
            rooms.emplace_back(std::move(room));
        }
        KTPlistDictionary floor;
        floor.set("FloorSlot", std::int64_t{2});
        floor.set("Rooms", std::move(rooms));
        floors.emplace_back(std::move(floor));
        // The floor array is set again after each new floor, so the size check below sees every
        // floor built so far.
        plan.set("FloorArray", floors);
        // The whole plan is written out on each pass, so the check costs more as floors
        // accumulate; planXML runs it only once.
        if (KTPlistXML::serialize(KTPlistValue(plan)).size() >= targetBytes)
            return plan;
    }
}

const std::string& planXML()
{
    // A function-local static, built on the first call and shared by all four benchmarks, so
    // making the plan is never timed. The target is 10 MiB (10485760 bytes), and the document ends
    // at or just past it.
    static const std::string xml = KTPlistXML::serialize(KTPlistValue(makePlan(10u * 1024u * 1024u)));
    return xml;
}

// Gathers pugixml's output in memory, so the write benchmark measures formatting without any file
// I/O.
struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

void BM_PugiParse(benchmark::State& state)
{
    const std::string& xml = planXML();
    for (auto _ : state) {
        // In-place parsing alters its buffer, so each iteration parses a fresh copy; BM_OurLoad
        // copies the same way, so the two timings stay comparable.
        std::string buffer = xml;
        pugi::xml_document doc;
        // parse_ws_pcdata_single also keeps whitespace-only text when it is an element's only
        // child.
        benchmark::DoNotOptimize(doc.load_buffer_inplace(buffer.data(), buffer.size(),
                                                         pugi::parse_default | pugi::parse_ws_pcdata_single));
    }
    // Each iteration counts the whole document, so the report shows throughput in bytes per
    // second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}

void BM_OurLoad(benchmark::State& state)
{
    const std::string& xml = planXML();
    for (auto _ : state) {
        std::string buffer = xml;
        auto plan = KTPlistXML::parseInPlace(buffer);
        if (!plan)
            state.SkipWithError("plan did not parse");
        benchmark::DoNotOptimize(plan);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}

void BM_PugiWrite(benchmark::State& state)
{
    std::string buffer = planXML();
    pugi::xml_document doc;
    // Parsed once, outside the loop; in-place parsing points into buffer, so buffer must outlive
    // doc.
    doc.load_buffer_inplace(buffer.data(), buffer.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    for (auto _ : state) {
        StringWriter writer;
        // Reserving the source's size keeps the string's regrowth out of most of the timed write.
        writer.out.reserve(planXML().size());
        doc.save(writer, "\t", pugi::format_default, pugi::encoding_utf8);
        benchmark::DoNotOptimize(writer.out);
    }
}

void BM_OurSave(benchmark::State& state)
{
    // This parse is not in place, since planXML's string is const, and it is dereferenced on the
    // next line without a check.
    auto plan = KTPlistXML::parse(planXML());
    for (auto _ : state) {
        std::string xml = KTPlistXML::serialize(*plan);
        benchmark::DoNotOptimize(xml);
    }
}

BENCHMARK(BM_PugiParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OurLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugiWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OurSave)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration so the ratios can be printed after the run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // This first call builds the document before any benchmark starts.
    std::printf("plan document: %.1f MB of XML\n", static_cast<double>(planXML().size()) / (1024.0 * 1024.0));
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char* ours, const char* theirs) {
        auto a = reporter.times.find(ours), b = reporter.times.find(theirs);
        // Gives 0.0 when either benchmark did not run or the reference time is zero. For example,
        // 120 ms against 40 ms prints 3.00.
        return a != reporter.times.end() && b != reporter.times.end() && b->second > 0 ? a->second / b->second : 0.0;
    };
    std::printf("load / pugixml parse: %.2f\n", ratio("BM_OurLoad", "BM_PugiParse"));
    std::printf("save / pugixml write: %.2f\n", ratio("BM_OurSave", "BM_PugiWrite"));
    benchmark::Shutdown();
    return 0;
}
