/*
 * Each test writes a shell script into the temporary home's bin directory, clears the shared
 * chooser, and asks it for a file through choose(). choose() keeps calling pollForAnswer until the
 * callback stores an answer. The script saves its arguments to a file that the test reads back,
 * which shows how the name and folder reached the program. The script's exit status picks the
 * outcome: 0 gives chosen, 1 gives cancelled, and 5 gives unavailable.
 */
#include "app/services/KTFileChooser.hpp"

#include "support/TestHome.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace {

// The desktop's chooser where no portal answers (the session bus points nowhere): it runs
// whichever dialog program is on the search path. The programs here are scripts standing in for
// zenity and kdialog, which write their arguments down and answer as told.
class DialogPrograms : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        bin_ = home() + "/bin";
        std::filesystem::create_directories(bin_);
        // PATH holds only the test's bin directory, so only the scripts written here can be found.
        // The scripts start with an absolute /bin/sh, so they run without PATH.
        environment_.set("PATH", bin_);
        environment_.set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home() + "/no-bus");
        // Clears the shared chooser so no instance from an earlier test carries over into this
        // one.
        KTFileChooser::setShared(nullptr);
    }
    void TearDown() override
    {
        KTFileChooser::setShared(nullptr);
        TestHome::TearDown();
    }

    // A program that saves its arguments, one a line, prints the answer and exits with the status.
    void program(const std::string& name, const std::string& answer, int status)
    {
        const std::string path = bin_ + "/" + name;
        // The answer is placed between single quotes in the script text, so a path with spaces is
        // printed exactly as written.
        writeText(path, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + home() +
                            "/arguments\"\nprintf '%s\\n' '" + answer + "'\nexit " + std::to_string(status) + "\n");
        ::chmod(path.c_str(), 0755);
    }

    KTFileChooser::Answer choose(KTFileChooser::Request request)
    {
        std::optional<KTFileChooser::Answer> answer;
        KTFileChooser& chooser = KTFileChooser::shared();
        chooser.chooseFile(request, [&](const KTFileChooser::Answer& given) { answer = given; });
        // Tries up to 500 times at 10 ms apart, about five seconds in all. The callback is
        // expected to fire from pollForAnswer, which is called here on the test's thread.
        for (int i = 0; i < 500 && !answer; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            chooser.pollForAnswer();
        }
        EXPECT_TRUE(answer.has_value()) << "the dialog was never answered";
        EXPECT_FALSE(chooser.isChoosing());
        // When no answer came, the expectation above has already failed. Returning a default
        // Answer lets the caller's checks run instead of reading an empty optional.
        return answer.value_or(KTFileChooser::Answer{});
    }

    std::string bin_;
    ScopedEnvironment environment_;
};

TEST_F(DialogPrograms, TheDialogsAnswerIsThePersonsChoice)
{
    struct Row {
        const char* name;
        const char* programName;
        int status;
        KTFileChooser::Outcome outcome;
        std::string path;
    };
    const Row rows[] = {
        {"zenity: a file chosen", "zenity", 0, KTFileChooser::Outcome::chosen, "/home/someone/Plan scan.jpg"},
        {"zenity: cancelled", "zenity", 1, KTFileChooser::Outcome::cancelled, ""},
        {"zenity: broken", "zenity", 5, KTFileChooser::Outcome::unavailable, ""},
        {"kdialog: a file chosen", "kdialog", 0, KTFileChooser::Outcome::chosen, "/home/someone/sketch.png"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Empties bin before each row, so a program from an earlier row cannot be found in place
        // of this row's program. For example, zenity must be gone for the kdialog row.
        std::filesystem::remove_all(bin_);
        std::filesystem::create_directories(bin_);
        program(row.programName, row.path, row.status);
        KTFileChooser::setShared(nullptr);
        const KTFileChooser::Answer answer = choose({KTFileChooser::Purpose::openImage, "Choose a Picture", "", ""});
        EXPECT_EQ(answer.outcome, row.outcome);
        // The path must stay empty unless the outcome is chosen, so printed text from a cancelled
        // or failed dialog is not taken as a path.
        EXPECT_EQ(answer.path, row.outcome == KTFileChooser::Outcome::chosen ? row.path : "");
    }
}

TEST_F(DialogPrograms, NamesReachTheDialogAsTheyAreAndNoDialogIsSaid)
{
    program("zenity", home() + "/copy.pdf", 0);
    // A name that a shell would run something for.
    const std::string name = "plan $(touch " + home() + "/ran).pdf";
    const KTFileChooser::Answer answer =
        choose({KTFileChooser::Purpose::saveCopy, "Save a Copy", name, home() + "/Exports"});
    EXPECT_EQ(answer.outcome, KTFileChooser::Outcome::chosen);
    EXPECT_FALSE(std::filesystem::exists(home() + "/ran"));
    const std::string arguments = readText(home() + "/arguments");
    EXPECT_NE(arguments.find("--save\n"), std::string::npos) << arguments;
    // The folder and name are expected to arrive joined with '/' into one --filename argument,
    // with the $(...) part left as it is.
    EXPECT_NE(arguments.find("--filename=" + home() + "/Exports/" + name + "\n"), std::string::npos) << arguments;

    // No dialog program anywhere.
    std::filesystem::remove_all(bin_);
    KTFileChooser::setShared(nullptr);
    const KTFileChooser::Answer none = choose({KTFileChooser::Purpose::openImage, "Choose a Picture", "", ""});
    EXPECT_EQ(none.outcome, KTFileChooser::Outcome::unavailable);
    EXPECT_FALSE(none.reason.empty());
}

} // namespace
