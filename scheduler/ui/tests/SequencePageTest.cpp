// The sequence page and printing of TfmReminder, created in the test process
// (not shown) over a sandbox's Events folder: the steps from a record and back,
// the limit, the pickers, the keys; the printout through a recording device.
#include "unmain.h"

#include "Harness.h"
#include "untasklist.h"

#include "win/MessageBox.h"
#include "win/Printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace vcl;

namespace {

// Every test starts with a fresh sandbox whose Events folder holds 1.INI and 2.INI of type 1 and
// 4.INI of type 7, all with RepeatType 8.
class SequencePage : public ::testing::Test {
  protected:
    void SetUp() override {
        CreateDirectoryA(box.Path("Events").c_str(), nullptr);
        WriteEvent("1.INI", "Backup", "1");
        WriteEvent("2.INI", "Copy logs", "1");
        WriteEvent("4.INI", "Nightly", "7");
    }
    // Clears the modal hook so that a picker answer installed by one test cannot answer a dialog
    // in the next.
    void TearDown() override { SetModalHook(nullptr); }

    // Points ProgramFile into the sandbox after the arguments are parsed, so the form resolves its
    // folders there.
    FormPtr<TfmReminder> Make(const std::vector<std::string>& args) {
        TStartRequest request = ReadStartRequest(args, true);
        request.ProgramFile = box.Path("scheduler.exe");
        return MakeForm<TfmReminder>(nullptr, request);
    }
    // The CronID ends in the file name's first character, which gives 1.INI, 2.INI and 4.INI
    // distinct IDs.
    void WriteEvent(const std::string& file, const std::string& title, const std::string& type) {
        harness::WriteFile(box.Path("Events\\" + file),
                           "[EventInfo]\r\nCronID=05/01/26 09:30:0" + file.substr(0, 1) + "\r\nCronType=" +
                               type + "\r\nRepeatType=8\r\nTaskName=" + title + "\r\nEnabled=1\r\n");
    }
    // Flattens each item into its caption followed by its sub-items, joined with "|". This is the
    // form the expected vectors are written in.
    static std::vector<std::string> Rows(TfmReminder& form) {
        std::vector<std::string> rows;
        for (int i = 0; i < form.ListView2->Items().Count(); ++i) {
            TListItem* item = form.ListView2->Items()[i];
            std::string row = item->Caption();
            for (int n = 0; n < item->SubItems().Count(); ++n)
                row += "|" + item->SubItems()[n];
            rows.push_back(row);
        }
        return rows;
    }
    // Clears the selection first so that exactly one item is selected afterwards.
    static void Select(TfmReminder& form, int index) {
        form.ListView2->ClearSelection();
        form.ListView2->Items()[index]->SetSelected(true);
    }
    // Answers the next picker with the row whose sub-item 0 is the text.
    void PickRow(const std::string& sub0, const std::string& value = "") {
        // Captures by value because the hook runs later, once the picker is shown. Each matching
        // row clears the selection before selecting itself, so the last match stays selected.
        // Edit1 is set only for a non-empty value, and the answer is always OK.
        SetModalHook([sub0, value](TForm& form) {
            auto& picker = dynamic_cast<scheduler::TfmTaskList&>(form);
            for (int i = 0; i < picker.ListView1->Items().Count(); ++i) {
                TListItem* row = picker.ListView1->Items()[i];
                if (row->SubItems()[0] == sub0) {
                    picker.ListView1->ClearSelection();
                    row->SetSelected(true);
                }
            }
            if (!value.empty()) picker.Edit1->SetText(value);
            picker.SetModalResult(mrOk);
        });
    }
    harness::Sandbox box;
};

// The caption prefix of a wait step. The linked event's title follows it in parentheses.
const std::string Wait = "Wait until previous application closes";

TEST_F(SequencePage, TheListFilledFromARecordGivesTheSameSequenceBack) {
    auto editor = Make({"N"});
    // Steps are separated by "~~". "sss" marks a command step followed by its code and value.
    // 9.INI is absent from the sandbox, so its row has an empty caption but keeps "x,y".
    const std::string key = "1.INI,1,~~sss,1002,1.INI~~sss,1001,5~~9.INI,0,x,y~~sss,1100,%{F4}~~4.INI,7,~~";
    editor->FEventKeys.Sequence = scheduler::TextToSequenceList(key);
    editor->SequenceToControls();
    EXPECT_EQ(Rows(*editor), (std::vector<std::string>{
                                 "Application: Backup|1.INI|1|", Wait + "(Backup)|sss|1002|1.INI",
                                 "Wait for x Seconds(5)|sss|1001|5", "|9.INI|0|x,y",
                                 "Send Keypresses(%{F4})|sss|1100|%{F4}", "Sequence: Nightly|4.INI|7|"}));
    EXPECT_EQ(editor->ListView2->Columns()[0]->Caption(), "Events / Commands");
    EXPECT_FALSE(editor->FRecordChanged);

    // Empties the sequence so that ControlsToSequence has to rebuild the key from the list rows
    // alone.
    editor->FEventKeys.Sequence.clear();
    ASSERT_TRUE(editor->ControlsToSequence());
    EXPECT_EQ(scheduler::SequenceListToText(editor->FEventKeys.Sequence), key);

    // Enter edits a command in its place: the picker opens on it with its value.
    std::string preselect, preset;
    PickRow("1005", "Station log");
    // SetModalHook returns the hook it replaces, which lets the wrapper record what the picker was
    // opened with and then pass the form on to PickRow's answer.
    auto answer = SetModalHook(nullptr);
    SetModalHook([&](TForm& form) {
        auto& picker = dynamic_cast<scheduler::TfmTaskList&>(form);
        preselect = picker.FPreselect;
        preset = picker.FPresetValue;
        answer(form);
    });
    Select(*editor, 2);
    // The key is passed by reference, and the handler sets it to 0 when it consumes Enter itself.
    WORD enter = VK_RETURN;
    editor->ListView2KeyDown(editor->ListView2, enter, 0);
    EXPECT_EQ(enter, 0);
    // The picker opened on the step's code and value, and the answer replaced row 2 in place with
    // code 1005.
    EXPECT_EQ(preselect, "1001");
    EXPECT_EQ(preset, "5");
    EXPECT_EQ(Rows(*editor)[2], "Bring Window to front(Station log)|sss|1005|Station log");
    EXPECT_TRUE(editor->FRecordChanged);
}

TEST_F(SequencePage, TheTwentyFirstStepIsRefusedForEventsAndCommands) {
    auto editor = Make({"N"});
    std::string key;
    // Twenty wait steps with values 0 to 19 fill the list to its limit.
    for (int i = 0; i < 20; ++i)
        key += "sss,1001," + std::to_string(i) + "~~";
    editor->FEventKeys.Sequence = scheduler::TextToSequenceList(key);
    editor->SequenceToControls();
    bool pickerShown = false;
    SetModalHook([&](TForm& form) {
        pickerShown = true;
        form.SetModalResult(mrCancel);
    });
    // The scripted boxes answer OK twice and record each call. Both add buttons refuse before any
    // picker opens.
    ScriptedMessageBoxes boxes({IDOK, IDOK});
    editor->Button17Click(nullptr);
    editor->Button18Click(nullptr);
    EXPECT_FALSE(pickerShown);
    ASSERT_EQ(boxes.Calls().size(), 2u);
    for (const auto& call : boxes.Calls()) {
        EXPECT_EQ(call.Text, "Maximum 20 Events in sequence.");
        EXPECT_EQ(call.Caption, "Information");
    }
    EXPECT_EQ(editor->ListView2->Items().Count(), 20);

    // One less, and a command fits again, right after the selected step.
    Select(*editor, 0);
    editor->BitBtn3Click(nullptr);
    Select(*editor, 4);
    PickRow("1003", "Station log");
    editor->Button18Click(nullptr);
    EXPECT_EQ(editor->ListView2->Items().Count(), 20);
    EXPECT_EQ(Rows(*editor)[5], "Wait until Window opens(Station log)|sss|1003|Station log");
    EXPECT_TRUE(editor->ListView2->Items()[5]->Selected());
    EXPECT_TRUE(editor->FRecordChanged);
}

TEST_F(SequencePage, AddedEventsAndMovedStepsRelinkTheWaitAtOnce) {
    auto editor = Make({"N"});
    editor->FEventKeys.Sequence = scheduler::TextToSequenceList("1.INI,1,~~sss,1002,1.INI~~");
    editor->SequenceToControls();

    // An application added after the wait, then moved above it with Ctrl+Up.
    Select(*editor, 1);
    PickRow("2.INI");
    editor->Button17Click(nullptr);
    ASSERT_EQ(Rows(*editor)[2], "Application: Copy logs|2.INI|0|");
    WORD key = VK_UP;
    editor->ListView2KeyDown(editor->ListView2, key, ssCtrl);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(Rows(*editor),
              (std::vector<std::string>{"Application: Backup|1.INI|1|", "Application: Copy logs|2.INI|0|",
                                        Wait + "(Copy logs)|sss|1002|2.INI"}));
    EXPECT_TRUE(editor->ListView2->Items()[1]->Selected());
    key = VK_UP;
    editor->ListView2KeyDown(editor->ListView2, key, 0); // without Ctrl: the list's own
    // The handler leaves the key unchanged when it does not act on it, so the list view handles
    // plain Up itself.
    EXPECT_EQ(key, VK_UP);

    // Deleted with Del: the wait goes back to "Backup".
    key = VK_DELETE;
    editor->ListView2KeyDown(editor->ListView2, key, 0);
    EXPECT_EQ(Rows(*editor)[1], Wait + "(Backup)|sss|1002|1.INI");
    EXPECT_TRUE(editor->ListView2->Items()[0]->Selected());

    // A nested sequence is added with its caution.
    ScriptedMessageBoxes boxes({IDOK});
    Select(*editor, 1);
    PickRow("4.INI");
    editor->Button17Click(nullptr);
    EXPECT_EQ(Rows(*editor)[2], "Sequence: Nightly|4.INI|0|");
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].Text,
              "Caution: Nesting one Sequence of Events inside another Sequence of Events can cause a loop");
}

// ---- printing ----

struct Line {
    // One drawn text run, together with the face, height and weight of the font that was selected
    // when it was drawn.
    std::string text, face;
    int height, weight;
};

// The buffer allows two bytes per character plus one for multibyte code pages. A failed conversion
// returns 0, which yields an empty string.
std::string Narrow(const wchar_t* text, int length) {
    std::string out(static_cast<size_t>(length) * 2 + 1, '\0');
    int n = WideCharToMultiByte(CP_ACP, 0, text, length, out.data(), static_cast<int>(out.size()), nullptr,
                                nullptr);
    out.resize(static_cast<size_t>(std::max(n, 0)));
    return out;
}

// Fonts are keyed by their handle-table index, because select records name an object only by that
// index.
struct PageReader {
    std::map<DWORD, LOGFONTW> fonts;
    LOGFONTW current{};
    std::vector<Line>* lines;
};

// Each font-creation record is remembered. A select record changes the current font only when its
// index is a remembered font, so other objects leave it as it was. Each text-out record appends
// its text with the current font. Returning 1 keeps the enumeration going.
int CALLBACK ReadRecord(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
    auto& s = *reinterpret_cast<PageReader*>(data);
    if (record->iType == EMR_EXTCREATEFONTINDIRECTW) {
        auto* font = reinterpret_cast<const EMREXTCREATEFONTINDIRECTW*>(record);
        s.fonts[font->ihFont] = font->elfw.elfLogFont;
    } else if (record->iType == EMR_SELECTOBJECT) {
        auto it = s.fonts.find(reinterpret_cast<const EMRSELECTOBJECT*>(record)->ihObject);
        if (it != s.fonts.end()) s.current = it->second;
    } else if (record->iType == EMR_EXTTEXTOUTW) {
        auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
        // offString counts bytes from the start of the record, not from the emrtext member.
        auto* chars =
            reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(record) + text->emrtext.offString);
        s.lines->push_back({Narrow(chars, static_cast<int>(text->emrtext.nChars)),
                            Narrow(s.current.lfFaceName, static_cast<int>(wcslen(s.current.lfFaceName))),
                            static_cast<int>(s.current.lfHeight), static_cast<int>(s.current.lfWeight)});
    }
    return 1;
}

// Every line of every page, in order; an unprinted job has none.
class RecordingDevice : public TPrintDevice {
  public:
    explicit RecordingDevice(std::vector<Line>& lines) : lines_(lines) {}
    void BeginDoc(const std::string&) override {}
    // Each page is drawn into a fresh in-memory enhanced metafile. EndPage closes that metafile,
    // replays it through ReadRecord into the shared lines and deletes it, so lines gather in page
    // order.
    HDC BeginPage() override { return dc_ = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr); }
    void EndPage() override {
        HENHMETAFILE page = CloseEnhMetaFile(dc_);
        dc_ = nullptr;
        PageReader reader{{}, {}, &lines_};
        EnumEnhMetaFile(nullptr, page, &ReadRecord, &reader, nullptr);
        DeleteEnhMetaFile(page);
    }
    void EndDoc() override {}
    void Abort() override {
        // Discards an open page without replaying it, so an aborted page adds no lines.
        if (dc_) DeleteEnhMetaFile(CloseEnhMetaFile(dc_));
        dc_ = nullptr;
    }
    // Reports the screen resolution, so printed font heights can be compared with Height().
    int PixelsPerInch() override { return ScreenPixelsPerInch(); }
    SIZE PageSize() override { return SIZE{2000, 3000}; }

  private:
    std::vector<Line>& lines_;
    HDC dc_ = nullptr;
};

class Printing : public SequencePage {
  protected:
    // Every print job goes to a RecordingDevice writing into printed. The dialog handler counts
    // print and setup dialogs separately and always accepts.
    void SetUp() override {
        SequencePage::SetUp();
        SetPrintDeviceFactory([this] { return std::make_unique<RecordingDevice>(printed); });
        SetPrintDialogHandler([this](bool setup) {
            ++(setup ? setups : dialogs);
            return true;
        });
    }
    void TearDown() override {
        SetPrintDeviceFactory(nullptr);
        SetPrintDialogHandler(nullptr);
        SequencePage::TearDown();
    }
    // The control is created with TabSheet1 as owner and carries the given name. The first
    // printing test shows its text appearing in the printout.
    template <class T> T* Field(TfmReminder& form, const std::string& name) {
        auto* control = new T(form.TabSheet1);
        control->SetName(name);
        return control;
    }
    // A negative height requests the character height in logical units. At 96 pixels per inch, 10
    // points gives -MulDiv(10, 96, 72) = -13 and 12 points gives -16.
    static int Height(int points) { return -MulDiv(points, ScreenPixelsPerInch(), 72); }
    void ExpectLine(size_t index, const std::string& text, int points, bool bold) {
        // ASSERT_LT returns only from this helper, so the calling test continues to the later
        // checks.
        ASSERT_LT(index, printed.size());
        SCOPED_TRACE(text);
        EXPECT_EQ(printed[index].text, text);
        EXPECT_EQ(printed[index].face, "Arial");
        EXPECT_EQ(printed[index].height, Height(points));
        EXPECT_EQ(printed[index].weight, bold ? FW_BOLD : FW_NORMAL);
    }
    std::vector<Line> printed;
    int dialogs = 0, setups = 0;
};

TEST_F(Printing, TheEditedEventPrintsItsHeadingTitleAndFieldsInTheirFonts) {
    // Opens the editor on 1.INI. On TabSheet1 the printout is a 12-point bold heading, the title
    // in 10-point bold, and each field's text in 10-point normal type.
    auto editor = Make({"T", "1.INI"});
    editor->Edit1->SetText("Backup");
    editor->ComboBox9->SetText("Every Day / Week");
    Field<TEdit>(*editor, "Edit3")->SetText("C:\\Tools\\backup.exe");
    Field<TEdit>(*editor, "Edit4")->SetText("/all");
    auto* state = Field<TComboBox>(*editor, "ComboBox7");
    state->Items().Add("Normal");
    state->SetItemIndex(0);
    editor->PageControl1->SetActivePage(editor->TabSheet1);
    editor->Print1Click(nullptr);
    EXPECT_EQ(dialogs, 1);
    ASSERT_EQ(printed.size(), 6u);
    ExpectLine(0, "Vantick - Run Application", 12, true);
    ExpectLine(1, "Backup", 10, true);
    ExpectLine(2, "C:\\Tools\\backup.exe", 10, false);
    ExpectLine(3, "/all", 10, false);
    ExpectLine(4, "Normal", 10, false);
    ExpectLine(5, "Every Day / Week", 10, false);

    // A sequence prints its heading alone; the Schedule page too.
    printed.clear();
    editor->ComboBox8->SetText("Sequence of Events");
    editor->Print1Click(nullptr);
    ASSERT_EQ(printed.size(), 1u);
    ExpectLine(0, "Vantick - Sequence of Events", 12, true);
    printed.clear();
    editor->PageControl1->SetActivePage(editor->TabSheet3);
    editor->Print1Click(nullptr);
    EXPECT_EQ(printed.size(), 1u);

    // The setup command goes through the setup path of the dialog handler, so only setups grows.
    editor->PrintSetup1Click(nullptr);
    EXPECT_EQ(setups, 1);
}

TEST_F(Printing, TheListPrintsItsRowsAndThePreferencesAreRefused) {
    auto list = Make({"0"});
    ASSERT_NE(list->ListView1, nullptr);
    list->ListView1->Items().Clear();
    // Each printed row is the caption and its sub-items joined by single spaces. Empty sub-items
    // therefore leave a trailing space or two spaces together, as in "Tea  <Past".
    for (const auto& row : std::vector<std::vector<std::string>>{
             {"Application", "Backup", "05/01/2026 09:30:00", ""}, {"Reminder", "Tea", "", "<Past"}}) {
        TListItem* item = list->ListView1->Items().Add();
        item->SetCaption(row[0]);
        for (size_t i = 1; i < row.size(); ++i)
            item->SubItems().Add(row[i]);
    }
    list->PageControl1->SetActivePage(list->TabSheet4);
    list->Print1Click(nullptr);
    ASSERT_EQ(printed.size(), 3u);
    ExpectLine(0, "Vantick - " + list->ComboBox8->Text(), 12, true);
    ExpectLine(1, "Application Backup 05/01/2026 09:30:00 ", 10, false);
    ExpectLine(2, "Reminder Tea  <Past", 10, false);

    // Printing the Preferences page is refused with a message box. No print dialog opens, so
    // dialogs stays at the 1 from the list.
    ScriptedMessageBoxes boxes({IDOK, IDOK});
    auto prefs = Make({"P"});
    printed.clear();
    prefs->Print1Click(nullptr);
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(dialogs, 1);

    // A printer that cannot be opened.
    SetPrintDeviceFactory([]() -> std::unique_ptr<TPrintDevice> { throw EPrinter("no printer"); });
    list->Print1Click(nullptr);
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[0].Text, "Can not print Preferences page.");
    EXPECT_EQ(boxes.Calls()[1].Text, "Error Printing.");
    EXPECT_EQ(boxes.Calls()[1].Caption, "Information");
}

} // namespace
