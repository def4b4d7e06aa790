// Printing of events: the Action menu's "Print &Setup" and "&Print". The printout
// is the heading and the edited event's fields (Event page) or the rows of the
// event list (All Events page), as lines of text in Arial.
#include "unmain.h"

#include "EventPrintout.h"

#include "core/AppGlobalWin.h"

#include "win/Printers.h"

using namespace vcl;

namespace {

// A null control reads as empty text, so ReadPrintFields can read fields whose controls the form
// may not have created.
std::string TextOf(const TControl* control) {
    return control ? control->Text() : std::string();
}

// A null radio button gives the caller's fallback instead. ReadPrintFields passes true for each of
// its five radios, so a missing radio prints as if it were checked.
bool CheckedOr(const TRadioButton* radio, bool missing) {
    return radio ? radio->Checked() : missing;
}

// Copies the memo's lines in order. A null memo gives an empty vector.
std::vector<std::string> LinesOf(TMemo* memo) {
    std::vector<std::string> lines;
    if (memo)
        for (int i = 0; i < memo->Lines().Count(); ++i)
            lines.push_back(memo->Lines()[i]);
    return lines;
}

// Gathers the Event page's controls into the record that EventPrintLines formats. Edit1 and
// ComboBox9 are read directly, so they must exist. Every other field goes through TextOf, LinesOf
// or CheckedOr, and a null control there gives empty text or the fallback.
scheduler::TEventPrintFields ReadPrintFields(const TfmReminder& form) {
    scheduler::TEventPrintFields f;
    f.Title = form.Edit1->Text();
    f.ScheduleType = form.ComboBox9->Text();
    f.ReminderLines = LinesOf(form.colormemo1);
    f.Application = TextOf(form.Edit3);
    f.Parameters = TextOf(form.Edit4);
    f.WorkingFolder = TextOf(form.Edit21);
    f.Keys = TextOf(form.Edit5);
    f.WindowState = TextOf(form.ComboBox7);
    f.WindowCaption = TextOf(form.Edit7);
    f.WindowAction = TextOf(form.ComboBox2);
    f.WindowRunEvent = TextOf(form.Edit58);
    f.WatchedFile = TextOf(form.Edit6);
    f.FileCriteria = TextOf(form.ComboBox1);
    f.FileRunEvent = TextOf(form.Edit56);
    f.Process = TextOf(form.Edit37);
    f.ProcessCriteria = TextOf(form.ComboBox18);
    f.ProcessAction = TextOf(form.ComboBox16);
    f.ProcessRunEvent = TextOf(form.Edit57);
    f.Service = TextOf(form.Edit61);
    f.ServiceCriteria = TextOf(form.ComboBox4);
    f.ServiceAction = TextOf(form.ComboBox3);
    f.ServiceRunEvent = TextOf(form.Edit62);
    f.FromName = TextOf(form.Edit13);
    f.FromAddress = TextOf(form.Edit45);
    f.ToAddress = TextOf(form.Edit53);
    f.Subject = TextOf(form.Edit54);
    f.Message = TextOf(form.Memo7);
    f.Attachment = TextOf(form.Edit46);
    f.WakeupLocal = CheckedOr(form.RadioButton23, true);
    f.WakeupComputers = TextOf(form.Edit55);
    f.ShutdownLocal = CheckedOr(form.RadioButton15, true);
    f.ShutdownComputers = TextOf(form.Edit20);
    f.Logoff = CheckedOr(form.RadioButton19, true);
    f.LogonUser = TextOf(form.Edit24);
    f.Lock = CheckedOr(form.RadioButton21, true);
    f.UnlockUser = TextOf(form.Edit27);
    f.EnableEvent = CheckedOr(form.RadioButton31, true);
    return f;
}

// Builds one row per list item, in list order, from the caption and the first three subitems. A
// null list gives no rows.
std::vector<scheduler::TListPrintRow> ReadListRows(TListView* list) {
    std::vector<scheduler::TListPrintRow> rows;
    if (!list) return rows;
    for (int i = 0; i < list->Items().Count(); ++i) {
        TListItem* item = list->Items()[i];
        TStrings& sub = item->SubItems();
        // A short row is padded with empty strings. For example, an item with a single subitem
        // gives {caption, sub[0], "", ""}.
        auto field = [&](int n) { return n < sub.Count() ? sub[n] : std::string(); };
        rows.push_back({item->Caption(), field(0), field(1), field(2)});
    }
    return rows;
}

// Sets the printer canvas font that later Write and Writeln calls use. A bold flag of false sets
// the style to 0, which also clears italic and underline.
void SetPrintFont(int size, bool bold) {
    TFont& font = Printer()->Canvas().Font();
    font.SetName("Arial");
    font.SetSize(size);
    font.SetStyle(bold ? fsBold : 0);
}

// Replays the ops in order on a single printer text file. Font ops change the canvas font for the
// text that follows. Line writes its value and ends the line. Text writes its value and stays on
// the same line. Rewrite starts the job and Close ends it.
void Print(const std::vector<scheduler::TPrintOp>& ops) {
    TPrinterTextFile prn;
    prn.Rewrite();
    for (const scheduler::TPrintOp& op : ops) {
        switch (op.Kind) {
        case scheduler::TPrintOp::HeadingFont:
            SetPrintFont(12, true);
            break;
        case scheduler::TPrintOp::BoldFont:
            SetPrintFont(10, true);
            break;
        case scheduler::TPrintOp::RegularFont:
            SetPrintFont(10, false);
            break;
        case scheduler::TPrintOp::Line:
            prn.Writeln(op.Value);
            break;
        case scheduler::TPrintOp::Text:
            prn.Write(op.Value);
            break;
        }
    }
    prn.Close();
}

} // namespace

void TfmReminder::BindPrintCommands() {
    // Both print items call back into this form. The rest of the print path runs from Print1Click.
    PrintSetup1->OnClick = Bind(this, &TfmReminder::PrintSetup1Click);
    Print1->OnClick = Bind(this, &TfmReminder::Print1Click);
    // The editor window hides the item; its shortcut still prints the edited event.
    Print1->SetShortCut(ShortCut('P', ssCtrl));
}

// Shows the printer setup dialog. Its result is not checked, and nothing else happens here.
void TfmReminder::PrintSetup1Click(TObject*) {
    TPrinterSetupDialog dialog(nullptr);
    dialog.Execute();
}

// Prints the heading for the selected event type, followed by the Event page's fields or the All
// Events rows. The Schedule and Advanced pages get no body, so they print the heading alone.
void TfmReminder::Print1Click(TObject*) {
    TTabSheet* page = PageControl1->ActivePage();
    if (page == TabSheet5) {
        scheduler::ShowInfoMessage("Can not print Preferences page.", "Information", MB_OK, Handle());
        return;
    }
    TPrintDialog dialog(nullptr);
    // Cancelling the print dialog ends here, before anything is read or sent to the printer.
    if (!dialog.Execute()) return;
    try {
        const std::string eventType = ComboBox8->Text();
        // The heading ops come first. The body ops are appended after them, so the heading's font
        // ops apply before any body op changes them.
        std::vector<scheduler::TPrintOp> ops = scheduler::PrintHeading(eventType);
        std::vector<scheduler::TPrintOp> body;
        if (page == TabSheet1)
            body = scheduler::EventPrintLines(eventType, ReadPrintFields(*this));
        else if (page == TabSheet4)
            body = scheduler::ListPrintLines(ReadListRows(ListView1));
        ops.insert(ops.end(), body.begin(), body.end());
        // The job title is set before Print starts the job with Rewrite.
        Printer()->Title = FTitle;
        Print(ops);
    } catch (const std::exception&) {
        // Any std::exception raised while gathering the fields or printing ends in this single
        // message.
        scheduler::ShowInfoMessage("Error Printing.", "Information", MB_OK, Handle());
    }
}
