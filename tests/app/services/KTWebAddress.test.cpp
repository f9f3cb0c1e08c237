/*
 * Replaces the desktop opener with one that records each address, then sends allowed and refused
 * addresses through openWebAddress. Each accepted address is passed on and prints nothing; each
 * refused one returns false and prints a message. An opener that answers false yields the exact
 * refusal warning.
 */
#include "app/services/KTWebAddress.hpp"

#include "support/TestHome.hpp"

#include <gtest/gtest.h>

namespace {

TEST(KTWebAddress, OnlyWebAndMailAddressesReachTheDesktop)
{
    std::vector<std::string> opened;
    KTWebAddress::setOpenerForTesting([&](const std::string& address) {
        opened.push_back(address);
        return true;
    });
    struct Row {
        const char* address;
        bool accepted;
    } rows[] = {{"https://example.org/tutorial", true}, {"HTTP://example.org", true}, {"mailto:support@example.org", true},
                {"file:///etc/passwd", false},          {"/usr/bin/xterm", false},    {"javascript:alert(1)", false},
                {"https://", false},                    {"https://exa mple.org", false}, {"", false}};
    for (const Row& row : rows) {
        bool result = true;
        std::string out = captureStdout([&] { result = KTWebAddress::openWebAddress(row.address); });
        EXPECT_EQ(result, row.accepted) << row.address;
        // The output is empty exactly when the address was accepted: refusals print a message and
        // successful opens print nothing.
        EXPECT_EQ(out.empty(), row.accepted) << row.address << ": " << out;
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/tutorial", "HTTP://example.org", "mailto:support@example.org"}));

    KTWebAddress::setOpenerForTesting([](const std::string&) { return false; });
    std::string out = captureStdout([] { EXPECT_FALSE(KTWebAddress::openWebAddress("https://example.org")); });
    EXPECT_EQ(out, "WARNING: Cannot open web address 'https://example.org' - the desktop refused it.\n");
    // Clears the recording opener so it does not remain in place for other tests.
    KTWebAddress::setOpenerForTesting(nullptr);
}

} // namespace
