/*
 * Checks how a command line becomes a start request: the mode, the window role, whether an event
 * file is loaded and whether no arguments were given. It also checks the S flag of the preferences
 * letter, the event type of each editor letter, the editor caption and the help topic of each
 * event type. The first test runs a table of argument lists through ReadStartRequest and labels
 * each failure with the arguments in brackets.
 */
#include "ModeLetters.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    std::vector<std::string> Args;
    // Passed as ReadStartRequest's second argument; in the table only "/UNINSTALL" with this true
    // gives the Uninstall mode, and with false it opens the list.
    bool RunnerBeside;
    TStartMode Mode;
    TWindowRole Role;
    // In every row of the table this is true exactly when there are two arguments, whatever the
    // first is: {"t", "2025.INI"} and {"/UNINSTALL", "x"} load, while three arguments, as in {"R",
    // "a", "b"}, do not.
    bool LoadEvent;
};

TEST(ModeLetters, EveryCommandLineGetsItsModeAndRole) {
    using M = TStartMode;
    using R = TWindowRole;
    // Letters are case-sensitive ("install" and "t" open the list), and unknown or longer words
    // such as "Q" and "Bx" also fall back to Window and List.
    const Case cases[] = {
        {{}, true, M::Window, R::List, false},
        {{""}, true, M::Window, R::List, false},
        {{"0"}, true, M::Window, R::List, false},
        {{"T", "2025.INI"}, true, M::Window, R::Editor, true},
        {{"C", "x"}, true, M::Window, R::Editor, true},
        {{"T", "2025.INI", "extra"}, true, M::Window, R::List, false},
        {{"N"}, true, M::Window, R::NewEvent, false},
        {{"N", "1001"}, true, M::Window, R::NewEvent, true},
        {{"P"}, true, M::Window, R::Preferences, false},
        {{"A"}, true, M::Window, R::AllPages, false},
        {{"R", "2025.INI"}, true, M::Reminder, R::ReminderEditor, true},
        {{"R", "a", "b"}, true, M::Window, R::List, false},
        {{"B"}, true, M::About, R::List, false},
        {{"B", "Tickrun"}, true, M::About, R::List, true},
        {{"B", "x", "y"}, true, M::About, R::List, false},
        {{"O"}, true, M::Overdue, R::List, false},
        {{"INSTALL"}, true, M::Install, R::List, false},
        {{"INSTALL", "a", "b"}, true, M::Install, R::List, false},
        {{"install"}, true, M::Window, R::List, false},
        {{"/UNINSTALL"}, true, M::Uninstall, R::List, false},
        {{"/UNINSTALL"}, false, M::Window, R::List, false},
        {{"/UNINSTALL", "x"}, true, M::Window, R::List, true},
        {{"Bx"}, true, M::Window, R::List, false},
        {{"Q"}, true, M::Window, R::List, false},
        {{"t", "2025.INI"}, true, M::Window, R::List, true},
    };
    for (const Case& c : cases) {
        std::string line;
        // Brackets keep an empty argument visible, so {""} prints as "[]" and is not confused with
        // no arguments at all.
        for (const auto& a : c.Args) line += "[" + a + "]";
        TStartRequest request = ReadStartRequest(c.Args, c.RunnerBeside);
        EXPECT_EQ(request.Mode, c.Mode) << line;
        EXPECT_EQ(request.Role, c.Role) << line;
        EXPECT_EQ(request.LoadEvent, c.LoadEvent) << line;
        // Only a truly empty list counts; {""} opens the list like {} but still has one argument,
        // so NoArguments is false.
        EXPECT_EQ(request.NoArguments, c.Args.empty()) << line;
    }
}

TEST(ModeLetters, PreferencesOpenOnServicesOnlyWithS) {
    // Only an upper-case S second argument selects the Services page; "s" does not, and neither
    // does a missing second argument.
    EXPECT_TRUE(ReadStartRequest({"P", "S"}, true).ServicesPage);
    EXPECT_FALSE(ReadStartRequest({"P", "s"}, true).ServicesPage);
    EXPECT_FALSE(ReadStartRequest({"P"}, true).ServicesPage);
}

TEST(ModeLetters, EditorLettersSelectTheirEventType) {
    EXPECT_EQ(EventTypeOfLetter('E'), "Popup Reminder");
    EXPECT_EQ(EventTypeOfLetter('5'), "Logoff/Logon Computer");
    EXPECT_EQ(EventTypeOfLetter('C'), "Service Watcher");
    EXPECT_EQ(EventTypeOfLetter('N'), "Run Application");
    EXPECT_EQ(EventTypeOfLetter('R'), "Popup Reminder");
    // The preferences letter has no event type, so it gets the empty string.
    EXPECT_EQ(EventTypeOfLetter('P'), "");
}

TEST(ModeLetters, EditorCaptionIsTheBaseNameWithoutIni) {
    EXPECT_EQ(EditorCaption("Vantick", "2025312120000.INI"), "Vantick - Event 2025312120000");
    EXPECT_EQ(EditorCaption("Vantick", "2025312120000.ini"), "Vantick - Event 2025312120000");
    EXPECT_EQ(EditorCaption("Vantick", "2025312120000"), "Vantick - Event 2025312120000");
    EXPECT_EQ(EditorCaption("Vantick", "C:\\x\\Events\\7.INI"), "Vantick - Event 7");
    EXPECT_EQ(EditorCaption("Vantick", "name.txt"), "Vantick - Event name.txt");
}

TEST(ModeLetters, HelpTopicsOfEventTypes) {
    EXPECT_EQ(HelpTopicOfEventType("Popup Reminder"), "Reminder");
    EXPECT_EQ(HelpTopicOfEventType("Service Watcher"), "Service_Watcher");
    // An empty event type gives an empty topic.
    EXPECT_EQ(HelpTopicOfEventType(""), "");
}

} // namespace
