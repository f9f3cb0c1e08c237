// Fuzzes the property-list reader: any input must either be refused or give a tree whose written
// form reads back and writes again to the same text.
#include "library/storage/KTPlistXML.hpp"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string input(reinterpret_cast<const char*>(data), size);
    auto tree = KTPlistXML::parseInPlace(input);
    if (!tree)
        return 0;
    std::string written = KTPlistXML::serialize(*tree);
    auto again = KTPlistXML::parse(written);
    if (!again)
        std::abort(); // what we write must always read back
    if (KTPlistXML::serialize(*again) != written)
        std::abort(); // and write again the same
    return 0;
}
