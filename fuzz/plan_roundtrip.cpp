// Fuzzes plan loading: any bytes are read as `tessaly info` reads a plan file (the property-list
// reader, then the block built from its dictionary), must load without harm, and must save the same
// way twice: the plan saved, loaded again and saved again gives the same text.
#include "library/storage/KTPlistXML.hpp"
#include "plan/FPBlock.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string savedText(const FPBlock& block) { return KTPlistXML::serialize(KTPlistValue(block.dictionaryCopy())); }

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Loading prints a warning for everything it leaves out; thousands a second say nothing here.
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string input(reinterpret_cast<const char*>(data), size);
    auto root = KTPlistXML::parseInPlace(input);
    const KTPlistDictionary* dictionary = root ? root->asDictionary() : nullptr;
    if (!dictionary)
        return 0;
    FPBlock loaded(*dictionary, nullptr);
    std::string first = savedText(loaded);
    auto reread = KTPlistXML::parse(first);
    if (!reread || !reread->asDictionary())
        std::abort(); // a saved plan must always read back
    FPBlock again(*reread->asDictionary(), nullptr);
    if (savedText(again) != first)
        std::abort(); // and save again the same
    return 0;
}
