/*
 * Tests the shared shader program cache, SHShaderProgram building and uniform lookup, and the
 * shared matrix stack. Lookups in the cache need no GL context, while every test that calls use()
 * first makes an offscreen one with ensureOffscreenGL. The cache and the stack are shared by the
 * whole process, so a program added here stays for later tests, and the stack test resets the
 * stack both before and after it runs.
 */
#include "rendering/SHShaderCache.hpp"

#include "SceneHostTestSupport.hpp"
#include "rendering/SHMatrixStack.hpp"
#include "support/TestHome.hpp"

#include <gtest/gtest.h>

namespace {

// A single attribute, bound to location 0 where the tests build a program from it.
const char* kVertex = R"(
attribute vec4 a_position;
uniform mat4 u_MVPMatrix;
void main() { gl_Position = u_MVPMatrix * a_position; })";

// The colour feeds the output, which keeps u_color in use so it gets a location.
const char* kFragment = R"(
precision mediump float;
uniform vec4 u_color;
void main() { gl_FragColor = u_color + vec4(0.5, 0.0, 0.0, 0.0); })";

TEST(SHShaderCache, StandardProgramsAreThereAndCustomOnesCanBeAdded)
{
    SHShaderCache& cache = SHShaderCache::shared();
    for (const char* key : {SHShaderKey::PositionTexture, SHShaderKey::PositionColor, SHShaderKey::Position_uColor,
                            SHShaderKey::PositionTexture_uColor, SHShaderKey::PositionTextureColor})
        EXPECT_NE(cache.programForKey(key), nullptr) << key;

    auto custom = std::make_shared<SHShaderProgram>(kVertex, kFragment,
                                                    std::vector<std::pair<std::string, unsigned int>>{{"a_position", 0}});
    // Its key must not clash with another test's, as the shared cache keeps it.
    cache.addProgram(custom, "TestCustomAdd");
    EXPECT_EQ(cache.programForKey("TestCustomAdd"), custom);

    // An unknown key answers null and prints exactly one warning line.
    std::string out = captureStdout([&] { EXPECT_EQ(cache.programForKey("NoSuchProgram"), nullptr); });
    EXPECT_EQ(out, "WARNING: No shader program for key 'NoSuchProgram'.\n");
}

TEST(SHShaderCache, EveryStandardProgramBuildsWithItsInputs)
{
    ASSERT_TRUE(ensureOffscreenGL());
    // u_MVPMatrix must be found in every program, u_texture only in textured ones and u_color only
    // in those with a uniform colour.
    struct Row {
        const char* key;
        bool textured;
        bool uniformColour;
    } rows[] = {{SHShaderKey::PositionTexture, true, false},
                {SHShaderKey::PositionColor, false, false},
                {SHShaderKey::Position_uColor, false, true},
                {SHShaderKey::PositionTexture_uColor, true, true},
                {SHShaderKey::PositionTextureColor, true, false}};
    for (const Row& row : rows) {
        auto program = SHShaderCache::shared().programForKey(row.key);
        ASSERT_TRUE(program && program->use()) << row.key;
        EXPECT_GE(program->uniformLocation("u_MVPMatrix"), 0) << row.key;
        EXPECT_EQ(program->uniformLocation("u_texture") >= 0, row.textured) << row.key;
        EXPECT_EQ(program->uniformLocation("u_color") >= 0, row.uniformColour) << row.key;
    }
}

TEST(SHShaderCache, ProgramsBuildInsideAContextAndBrokenOnesSayWhy)
{
    ASSERT_TRUE(ensureOffscreenGL());
    auto good = std::make_shared<SHShaderProgram>(kVertex, kFragment, std::vector<std::pair<std::string, unsigned int>>{{"a_position", 0}});
    ASSERT_TRUE(good->use());
    EXPECT_GE(good->uniformLocation("u_color"), 0);
    // -1 is GL's answer for a uniform the program lacks.
    EXPECT_EQ(good->uniformLocation("u_missing"), -1);

    auto broken = std::make_shared<SHShaderProgram>(kVertex, "this is not GLSL", std::vector<std::pair<std::string, unsigned int>>{});
    std::string out = captureStdout([&] {
        EXPECT_FALSE(broken->use());
        EXPECT_FALSE(broken->use()); // tried once, refused quietly after
    });
    // rfind from position 0 returning 0 means the output begins with this prefix; the compiler's
    // message follows it.
    EXPECT_EQ(out.rfind("WARNING: Cannot compile shader program - ", 0), 0u) << out;
    EXPECT_TRUE(broken->failed());
}

TEST(SHMatrixStack, PushAndPopRestoreAndTheBaseCannotBePopped)
{
    SHMatrixStack& stack = SHMatrixStack::shared();
    stack.reset();
    stack.push();
    stack.translate(10, 20);
    stack.rotateZ(90); // degrees counter-clockwise
    double x = 0, y = 0;
    // Turning (1, 0) by 90 degrees gives (0, 1), and the translation then gives (10, 21).
    stack.top().transformPoint(1, 0, x, y);
    EXPECT_NEAR(x, 10, 1e-5);
    EXPECT_NEAR(y, 21, 1e-5);
    stack.pop();
    stack.top().transformPoint(1, 0, x, y);
    EXPECT_NEAR(x, 1, 1e-6);
    EXPECT_NEAR(y, 0, 1e-6);

    // Only the base matrix is left, so this pop is refused and the depth stays at 1.
    std::string out = captureStdout([&] { stack.pop(); });
    EXPECT_EQ(out, "WARNING: Matrix stack underflow - pop ignored.\n");
    EXPECT_EQ(stack.depth(), 1u);
    stack.reset();
}

} // namespace
