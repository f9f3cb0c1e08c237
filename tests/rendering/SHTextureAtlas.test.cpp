// The shared atlas gives the place of a picture back once no texture of it is left, and only then.
#include "SceneHostTestSupport.hpp"

#include "rendering/SHImage.hpp"
#include "rendering/SHTexture.hpp"
#include "rendering/SHTextureAtlas.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A picture big enough that four fill a page, told apart from the others by its colour.
std::shared_ptr<SHTexture> bigPicture(int index)
{
    constexpr int kSide = 1000;
    std::vector<SHPixel> pixels(static_cast<std::size_t>(kSide) * kSide,
                                SHPixel{static_cast<std::uint8_t>(index * 7), static_cast<std::uint8_t>(index * 13), 90, 255});
    return std::make_shared<SHTexture>(std::make_shared<SHImage>(kSide, kSide, std::move(pixels)));
}

bool samePlace(const SHTextureAtlas::Placement& a, const SHTextureAtlas::Placement& b)
{
    return a.page == b.page && a.u0 == b.u0 && a.v0 == b.v0;
}

TEST(SHTextureAtlasTest, APlaceIsGivenBackOnlyWhenEveryTextureOfItsPictureIsGone)
{
    TESSALY_NEED_OFFSCREEN_GL();
    SHTextureAtlas& atlas = SHTextureAtlas::shared();
    atlas.forgetLostContext();
    ASSERT_LT(atlas.pageCount(), static_cast<std::size_t>(SHTextureAtlas::kMaxPages - 3)) << "room for this test";
    const std::uint64_t generation = atlas.generation();
    const std::size_t pagesBefore = atlas.pageCount();
    // Pictures until one opens a page, then three more that fill that page.
    std::vector<std::shared_ptr<SHTexture>> kept;
    std::vector<SHTextureAtlas::Placement> places;
    int index = 0;
    auto placeAnother = [&] {
        kept.push_back(bigPicture(++index));
        auto place = atlas.placementOf(*kept.back());
        places.push_back(place.value_or(SHTextureAtlas::Placement{-1, 0, 0, 0, 0}));
        return place.has_value();
    };
    while (atlas.pageCount() == pagesBefore && index < 8)
        ASSERT_TRUE(placeAnother());
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(placeAnother());
    const std::size_t pagesFull = atlas.pageCount();
    // A second texture of the same picture shares its place and keeps it alive.
    auto twin = std::make_shared<SHTexture>(kept.back()->image());
    ASSERT_TRUE(atlas.placementOf(*twin));
    EXPECT_TRUE(samePlace(*atlas.placementOf(*twin), places.back()));
    const SHTextureAtlas::Placement twinsPlace = places.back();
    const SHTextureAtlas::Placement freedPlace = places[places.size() - 2];
    kept.back().reset();
    kept[kept.size() - 2].reset();

    auto later = bigPicture(++index);
    auto laterPlace = atlas.placementOf(*later);
    ASSERT_TRUE(laterPlace);
    EXPECT_TRUE(samePlace(*laterPlace, freedPlace)) << "the place of the picture without textures";
    EXPECT_EQ(atlas.pageCount(), pagesFull);
    auto another = bigPicture(++index);
    auto anotherPlace = atlas.placementOf(*another);
    ASSERT_TRUE(anotherPlace);
    EXPECT_FALSE(samePlace(*anotherPlace, twinsPlace)) << "the twin still uses its picture";
    EXPECT_EQ(atlas.generation(), generation) << "nothing was emptied";
}

} // namespace
