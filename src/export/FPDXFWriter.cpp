#include "export/FPDXFWriter.hpp"

#include "export/FPVectorNumbers.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cctype>
#include <cstdio>
#include <functional>
#include <map>
#include <numbers>
#include <set>

namespace {

using FPVectorNumbers::decimal;

// The file is in millimetres; the plan in metres.
constexpr double kMillimetresPerMetre = 1000;
// Axes of an ellipse that differ by less than this (mm) make a circle.
constexpr double kCircleTolerance = 1e-3;

std::string hex(std::uint32_t value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%X", value);
    return buffer;
}

std::int32_t trueColour(const QVColour& colour)
{
    auto channel = [&](int i) { return static_cast<std::int32_t>(std::lround(std::clamp(colour[i], 0.0, 1.0) * 255)); };
    return (channel(0) << 16) | (channel(1) << 8) | channel(2);
}

// A text value on one line: control characters become spaces, characters beyond ASCII \U+XXXX
// (a malformed byte a question mark).
std::string dxfText(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            out += byte < 0x20 ? ' ' : static_cast<char>(byte);
            ++i;
            continue;
        }
        const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 0;
        std::uint32_t codePoint = length == 4 ? byte & 0x07 : length == 3 ? byte & 0x0F : byte & 0x1F;
        bool valid = length > 0 && i + length <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        if (!valid) {
            out += '?';
            ++i;
            continue;
        }
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "\\U+%04X", codePoint);
        out += buffer;
        i += length;
    }
    return out;
}

class Writer {
public:
    std::string take() { return std::move(out_); }

    void group(int code, const std::string& value)
    {
        out_ += std::to_string(code);
        out_ += '\n';
        out_ += value;
        out_ += '\n';
    }
    void group(int code, const char* value) { group(code, std::string(value)); }
    void integer(int code, std::int64_t value) { group(code, std::to_string(value)); }
    void real(int code, double value) { group(code, decimal(value, 6)); }
    void point(int code, const QVVector2& planPoint)
    {
        real(code, planPoint.x * kMillimetresPerMetre);
        real(code + 10, planPoint.y * kMillimetresPerMetre);
    }
    std::string handle() { return hex(nextHandle_++); }
    std::uint32_t nextHandle() const { return nextHandle_; }

    // A symbol table and its records, each record written by the caller after its common part.
    std::string beginTable(const char* name, int entries)
    {
        group(0, "TABLE");
        group(2, name);
        const std::string own = handle();
        group(5, own);
        group(330, "0");
        group(100, "AcDbSymbolTable");
        integer(70, entries);
        return own;
    }
    void beginRecord(const char* type, const std::string& table, const char* subclass)
    {
        group(0, type);
        group(5, handle());
        group(330, table);
        group(100, "AcDbSymbolTableRecord");
        group(100, subclass);
    }
    void endTable() { group(0, "ENDTAB"); }

    // The common part of an entity in model space.
    // Without a colour the entity takes its layer's, or with colourByBlock the colour of the
    // insert it is drawn by.
    void beginEntity(const char* type, const std::string& owner, std::string_view layer,
                     const std::optional<QVColour>& colour, const char* subclass, bool colourByBlock = false)
    {
        group(0, type);
        group(5, handle());
        group(330, owner);
        group(100, "AcDbEntity");
        group(8, std::string(layer));
        if (colourByBlock)
            integer(62, 0);
        if (colour)
            integer(420, trueColour(*colour));
        group(100, subclass);
    }

private:
    std::string out_;
    // Handles 1 to F are left to readers that add their own objects.
    std::uint32_t nextHandle_ = 0x10;
};

void writeLineTypes(Writer& w)
{
    const std::string table = w.beginTable("LTYPE", 3);
    for (const char* name : {"ByBlock", "ByLayer", "Continuous"}) {
        w.beginRecord("LTYPE", table, "AcDbLinetypeTableRecord");
        w.group(2, name);
        w.integer(70, 0);
        w.group(3, std::string(name) == "Continuous" ? "Solid line" : "");
        w.integer(72, 65);
        w.integer(73, 0);
        w.real(40, 0);
    }
    w.endTable();
}

void writeLayers(Writer& w)
{
    const std::string table = w.beginTable("LAYER", static_cast<int>(kAllDrawingLayers.size()) + 1);
    auto layer = [&](std::string_view name) {
        w.beginRecord("LAYER", table, "AcDbLayerTableRecord");
        w.group(2, std::string(name));
        w.integer(70, 0);
        w.integer(62, 7);
        w.group(6, "Continuous");
    };
    layer("0");
    for (FPDrawingLayer each : kAllDrawingLayers)
        layer(drawingLayerName(each));
    w.endTable();
}

void writeTextStyles(Writer& w)
{
    const std::string table = w.beginTable("STYLE", 1);
    w.beginRecord("STYLE", table, "AcDbTextStyleTableRecord");
    w.group(2, "Standard");
    w.integer(70, 0);
    w.real(40, 0);
    w.real(41, 1);
    w.real(50, 0);
    w.integer(71, 0);
    w.real(42, 2.5);
    w.group(3, "arial.ttf");
    w.group(4, "");
    w.endTable();
}

void writeApplications(Writer& w)
{
    const std::string table = w.beginTable("APPID", 1);
    w.beginRecord("APPID", table, "AcDbRegAppTableRecord");
    w.group(2, "ACAD");
    w.integer(70, 0);
    w.endTable();
}

// An opening or a fitout stands as an insert of the block named after its picture: a square of
// side 1 centred on the origin, which the insert stretches to the item's width and depth and turns
// to its angle. Its outline takes the insert's layer and colour.
struct NamedRectangle {
    std::string blockName;
    QVVector2 centre;
    double width = 0;
    double depth = 0;
    double angle = 0;
};

// A picture's name as a block name: letters, digits, '-' and '_' (others become '_'), lower case,
// since readers take block names without regard to case.
std::string blockNameOf(const std::string& name)
{
    std::string result;
    for (char c : name)
        result += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'
                      ? static_cast<char>(std::tolower(static_cast<unsigned char>(c)))
                      : '_';
    return result;
}

// A named closed path of four corners at right angles, on the openings or furniture layer.
std::optional<NamedRectangle> namedRectangle(const FPDrawingPath& path)
{
    if (path.name.empty() || !path.closed || path.points.size() != 4 ||
        (path.layer != FPDrawingLayer::Openings && path.layer != FPDrawingLayer::Furniture))
        return std::nullopt;
    const QVVector2 along = path.points[1] - path.points[0];
    const QVVector2 across = path.points[2] - path.points[1];
    const double width = std::hypot(along.x, along.y);
    const double depth = std::hypot(across.x, across.y);
    const QVVector2 closing = path.points[3] + along - path.points[2];
    if (width <= 0 || depth <= 0 || std::fabs(dot(along, across)) > 1e-6 * width * depth ||
        std::hypot(closing.x, closing.y) > 1e-6 * (width + depth))
        return std::nullopt;
    // Corners running clockwise turn the square over: the depth then runs the other way.
    const double turn = cross(along, across) >= 0 ? 1 : -1;
    return NamedRectangle {blockNameOf(path.name), (path.points[0] + path.points[2]) / 2, width, turn * depth,
                           std::atan2(along.y, along.x)};
}

struct BlockRecords {
    std::string modelSpace;
    std::string paperSpace;
    // The named blocks, each with its record.
    std::map<std::string, std::string> named;
};

BlockRecords writeBlockRecords(Writer& w, const std::set<std::string>& blockNames)
{
    const std::string table = w.beginTable("BLOCK_RECORD", 2 + static_cast<int>(blockNames.size()));
    auto record = [&](const std::string& name) {
        w.group(0, "BLOCK_RECORD");
        const std::string own = w.handle();
        w.group(5, own);
        w.group(330, table);
        w.group(100, "AcDbSymbolTableRecord");
        w.group(100, "AcDbBlockTableRecord");
        w.group(2, name);
        return own;
    };
    BlockRecords records;
    records.modelSpace = record("*Model_Space");
    records.paperSpace = record("*Paper_Space");
    for (const std::string& name : blockNames)
        records.named[name] = record(name);
    w.endTable();
    return records;
}

// A block and what the body writes into it.
void writeBlock(Writer& w, const std::string& record, const std::string& name, bool paperSpace,
                const std::function<void()>& body = {})
{
    w.group(0, "BLOCK");
    w.group(5, w.handle());
    w.group(330, record);
    w.group(100, "AcDbEntity");
    if (paperSpace)
        w.integer(67, 1);
    w.group(8, "0");
    w.group(100, "AcDbBlockBegin");
    w.group(2, name);
    w.integer(70, 0);
    w.point(10, {0, 0});
    w.real(30, 0);
    w.group(3, name);
    w.group(1, "");
    if (body)
        body();
    w.group(0, "ENDBLK");
    w.group(5, w.handle());
    w.group(330, record);
    w.group(100, "AcDbEntity");
    if (paperSpace)
        w.integer(67, 1);
    w.group(8, "0");
    w.group(100, "AcDbBlockEnd");
}

// The unit square, in the block's own units (the insert's scale makes them millimetres).
void writeUnitSquare(Writer& w, const std::string& record)
{
    w.beginEntity("LWPOLYLINE", record, "0", std::nullopt, "AcDbPolyline", true);
    w.integer(90, 4);
    w.integer(70, 1);
    for (const QVVector2& corner : {QVVector2 {-0.5, -0.5}, QVVector2 {0.5, -0.5}, QVVector2 {0.5, 0.5}, QVVector2 {-0.5, 0.5}}) {
        w.real(10, corner.x);
        w.real(20, corner.y);
    }
}

void writeInsert(Writer& w, const std::string& owner, const FPDrawingPath& path, const NamedRectangle& rectangle)
{
    w.beginEntity("INSERT", owner, drawingLayerName(path.layer), path.stroke ? path.stroke : path.fill,
                  "AcDbBlockReference");
    w.group(2, rectangle.blockName);
    w.point(10, rectangle.centre);
    w.real(30, 0);
    w.real(41, rectangle.width * kMillimetresPerMetre);
    w.real(42, rectangle.depth * kMillimetresPerMetre);
    w.real(43, 1);
    w.real(50, rectangle.angle * 180 / std::numbers::pi);
}

void writePath(Writer& w, const std::string& owner, const FPDrawingPath& path)
{
    if (path.points.size() < 2)
        return;
    if (const auto rectangle = namedRectangle(path)) {
        writeInsert(w, owner, path, *rectangle);
        return;
    }
    const std::string_view layer = drawingLayerName(path.layer);
    const std::optional<QVColour> colour = path.stroke ? path.stroke : path.fill;
    if (path.ellipse && path.closed) {
        const KTEllipse& ellipse = *path.ellipse;
        const double major = ellipse.semiMajorAxis() * kMillimetresPerMetre;
        const double minor = ellipse.semiMinorAxis() * kMillimetresPerMetre;
        if (std::fabs(major - minor) <= kCircleTolerance) {
            w.beginEntity("CIRCLE", owner, layer, colour, "AcDbCircle");
            w.point(10, ellipse.centre());
            w.real(30, 0);
            w.real(40, major);
            return;
        }
        // The major axis is the longer one, as a vector from the centre; the ratio is at most 1.
        const bool firstIsMajor = major >= minor;
        const double angle = ellipse.rotationAngle() + (firstIsMajor ? 0 : std::numbers::pi / 2);
        const double length = std::max(major, minor);
        w.beginEntity("ELLIPSE", owner, layer, colour, "AcDbEllipse");
        w.point(10, ellipse.centre());
        w.real(30, 0);
        w.real(11, length * std::cos(angle));
        w.real(21, length * std::sin(angle));
        w.real(31, 0);
        w.real(40, length > 0 ? std::min(major, minor) / length : 1);
        w.real(41, 0);
        w.real(42, 2 * std::numbers::pi);
        return;
    }
    w.beginEntity("LWPOLYLINE", owner, layer, colour, "AcDbPolyline");
    w.integer(90, static_cast<std::int64_t>(path.points.size()));
    w.integer(70, path.closed ? 1 : 0);
    w.real(43, path.stroke ? path.strokeWidth * kMillimetresPerMetre : 0);
    for (const QVVector2& point : path.points)
        w.point(10, point);
}

void writeText(Writer& w, const std::string& owner, const FPDrawingText& text)
{
    if (text.text.empty())
        return;
    w.beginEntity("TEXT", owner, drawingLayerName(text.layer), text.colour, "AcDbText");
    w.point(10, text.position);
    w.real(30, 0);
    w.real(40, text.height * kMillimetresPerMetre);
    w.group(1, dxfText(text.text));
    w.real(50, text.angle * 180 / std::numbers::pi);
    w.group(7, "Standard");
    // Centred on the baseline: the second alignment point is the one that counts.
    w.integer(72, 1);
    w.point(11, text.position);
    w.real(31, 0);
    w.group(100, "AcDbText");
    w.integer(73, 0);
}

} // namespace

std::optional<std::string> FPDXFWriter::dxfDocument(const FPDrawingList& drawing, std::string& error)
{
    if (auto reason = drawing.unwritableReason()) {
        error = *reason;
        return std::nullopt;
    }
    Writer body;
    body.group(0, "SECTION");
    body.group(2, "TABLES");
    {
        body.beginTable("VPORT", 0);
        body.endTable();
    }
    writeLineTypes(body);
    writeLayers(body);
    writeTextStyles(body);
    writeApplications(body);
    std::set<std::string> blockNames;
    for (const FPDrawingPath& path : drawing.paths())
        if (const auto rectangle = namedRectangle(path))
            blockNames.insert(rectangle->blockName);
    const BlockRecords records = writeBlockRecords(body, blockNames);
    body.group(0, "ENDSEC");

    body.group(0, "SECTION");
    body.group(2, "BLOCKS");
    writeBlock(body, records.modelSpace, "*Model_Space", false);
    writeBlock(body, records.paperSpace, "*Paper_Space", true);
    for (const auto& named : records.named) {
        // Named, not a structured binding: a lambda may not capture one before clang 16.
        const auto& record = named.second;
        writeBlock(body, record, named.first, false, [&] { writeUnitSquare(body, record); });
    }
    body.group(0, "ENDSEC");

    body.group(0, "SECTION");
    body.group(2, "ENTITIES");
    for (FPDrawingLayer layer : kAllDrawingLayers) {
        for (const FPDrawingPath& path : drawing.paths())
            if (path.layer == layer)
                writePath(body, records.modelSpace, path);
        for (const FPDrawingText& text : drawing.texts())
            if (text.layer == layer)
                writeText(body, records.modelSpace, text);
    }
    body.group(0, "ENDSEC");

    // The root dictionary, with the group dictionary every drawing has.
    body.group(0, "SECTION");
    body.group(2, "OBJECTS");
    const std::string root = body.handle();
    const std::string groups = body.handle();
    body.group(0, "DICTIONARY");
    body.group(5, root);
    body.group(330, "0");
    body.group(100, "AcDbDictionary");
    body.integer(281, 1);
    body.group(3, "ACAD_GROUP");
    body.group(350, groups);
    body.group(0, "DICTIONARY");
    body.group(5, groups);
    body.group(330, root);
    body.group(100, "AcDbDictionary");
    body.integer(281, 1);
    body.group(0, "ENDSEC");
    body.group(0, "EOF");

    // The header comes first but names the next free handle, known only now.
    const KTBoundingRect bounds = drawing.bounds();
    Writer header;
    header.group(0, "SECTION");
    header.group(2, "HEADER");
    header.group(9, "$ACADVER");
    header.group(1, "AC1015");
    header.group(9, "$DWGCODEPAGE");
    header.group(3, "ANSI_1252");
    header.group(9, "$INSBASE");
    header.point(10, {0, 0});
    header.real(30, 0);
    header.group(9, "$EXTMIN");
    header.point(10, {bounds.xMin(), bounds.yMin()});
    header.real(30, 0);
    header.group(9, "$EXTMAX");
    header.point(10, {bounds.xMax(), bounds.yMax()});
    header.real(30, 0);
    header.group(9, "$INSUNITS");
    header.integer(70, 4);
    header.group(9, "$MEASUREMENT");
    header.integer(70, 1);
    header.group(9, "$HANDSEED");
    header.group(5, hex(body.nextHandle()));
    header.group(0, "ENDSEC");
    return header.take() + body.take();
}
