#pragma once

#include "ScopedEnvironment.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// Every test that touches storage runs in its own temporary home: TESSALY_HOME points at a fresh
// folder for the test's lifetime, and the folder is removed afterwards. No test touches the real
// home directory, nor its Trash.
class TestHome : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::string& home() const { return home_; }
    std::string documentsPath(const std::string& filename = "") const;
    // Where files sent to the desktop's Trash go while the test runs (made on first use).
    std::string trashPath() const;
    // A folder that stands in for the application's resources, for tests of the template rule.
    std::string useFakeResources();

public:
    // What a layer above the library adds to every test's home (the application sends deleted
    // files to the home's Trash, trashPath): set up once the home exists, torn down before it goes.
    struct Extension {
        std::function<void(const std::string& trashPath)> setUp;
        std::function<void()> tearDown;
    };
    static void addExtension(Extension extension);

    static void writeText(const std::string& path, const std::string& text);
    static std::string readText(const std::string& path);

private:
    std::string home_;
    ScopedEnvironment environment_;
};

// Captures what a block of code prints to standard output (where the system's warnings go).
std::string captureStdout(const std::function<void()>& body);
std::string captureStderr(const std::function<void()>& body);
