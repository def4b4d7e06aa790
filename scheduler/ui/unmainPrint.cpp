// Printing of events: the Action menu's "Print &Setup" and "&Print". The printout
// is the heading and the edited event's fields (Event page) or the rows of the
// event list (All Events page), as lines of text in Arial.
#include "unmain.h"

#include "EventPrintout.h"

#include "core/AppGlobalWin.h"

#include "win/Printers.h"

using namespace vcl;

namespace {

// A control of the form by its name (the type pages name theirs); nullptr when
// there is none.
TComponent* FindNamed(const TComponent* root, const std::string& name) {
    for (int i = 0; i < root->ComponentCount(); ++i) {
        TComponent* component = root->Components(i);
        if (component->Name() == name) return component;
        if (TComponent* found = FindNamed(component, name)) return found;
    }
    return nullptr;
}

class TFieldReader {
  public:
    explicit TFieldReader(const TComponent& form) : form_(form) {}

    std::string Text(const char* name) const {
        auto* control = dynamic_cast<TControl*>(FindNamed(&form_, name));
        return control ? control->Text() : std::string();
    }
    bool Checked(const char* name, bool missing) const {
        auto* radio = dynamic_cast<TRadioButton*>(FindNamed(&form_, name));
        return radio ? radio->Checked() : missing;
    }
    std::vector<std::string> Lines(const char* name) const {
        std::vector<std::string> lines;
        TComponent* component = FindNamed(&form_, name);
        if (auto* memo = dynamic_cast<TMemo*>(component)) {
            for (int i = 0; i < memo->Lines().Count(); ++i)
                lines.push_back(memo->Lines()[i]);
        } else if (auto* control = dynamic_cast<TControl*>(component)) {
            TStringList text;
            text.SetText(control->Text());
            for (int i = 0; i < text.Count(); ++i)
                lines.push_back(text[i]);
        }
        return lines;
    }

  private:
    const TComponent& form_;
};

scheduler::TEventPrintFields ReadPrintFields(const TfmReminder& form) {
    const TFieldReader r(form);
    scheduler::TEventPrintFields f;
    f.Title = form.Edit1->Text();
    f.ScheduleType = form.ComboBox9->Text();
    f.ReminderLines = r.Lines("colormemo1");
    f.Application = r.Text("Edit3");
    f.Parameters = r.Text("Edit4");
    f.WorkingFolder = r.Text("Edit21");
    f.Keys = r.Text("Edit5");
    f.WindowState = r.Text("ComboBox7");
    f.WindowCaption = r.Text("Edit7");
    f.WindowAction = r.Text("ComboBox2");
    f.WindowRunEvent = r.Text("Edit58");
    f.WatchedFile = r.Text("Edit6");
    f.FileCriteria = r.Text("ComboBox1");
    f.FileRunEvent = r.Text("Edit56");
    f.Process = r.Text("Edit37");
    f.ProcessCriteria = r.Text("ComboBox18");
    f.ProcessAction = r.Text("ComboBox16");
    f.ProcessRunEvent = r.Text("Edit57");
    f.Service = r.Text("Edit61");
    f.ServiceCriteria = r.Text("ComboBox4");
    f.ServiceAction = r.Text("ComboBox3");
    f.ServiceRunEvent = r.Text("Edit62");
    f.FromName = r.Text("Edit13");
    f.FromAddress = r.Text("Edit45");
    f.ToAddress = r.Text("Edit53");
    f.Subject = r.Text("Edit54");
    f.Message = r.Text("Memo7");
    f.Attachment = r.Text("Edit46");
    f.WakeupLocal = r.Checked("RadioButton23", true);
    f.WakeupComputers = r.Text("Edit55");
    f.ShutdownLocal = r.Checked("RadioButton15", true);
    f.ShutdownComputers = r.Text("Edit20");
    f.Logoff = r.Checked("RadioButton19", true);
    f.LogonUser = r.Text("Edit24");
    f.Lock = r.Checked("RadioButton21", true);
    f.UnlockUser = r.Text("Edit27");
    f.EnableEvent = r.Checked("RadioButton31", true);
    return f;
}

std::vector<scheduler::TListPrintRow> ReadListRows(TListView* list) {
    std::vector<scheduler::TListPrintRow> rows;
    if (!list) return rows;
    for (int i = 0; i < list->Items().Count(); ++i) {
        TListItem* item = list->Items()[i];
        TStrings& sub = item->SubItems();
        auto field = [&](int n) { return n < sub.Count() ? sub[n] : std::string(); };
        rows.push_back({item->Caption(), field(0), field(1), field(2)});
    }
    return rows;
}

void SetPrintFont(int size, bool bold) {
    TFont& font = Printer()->Canvas().Font();
    font.SetName("Arial");
    font.SetSize(size);
    font.SetStyle(bold ? fsBold : 0);
}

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
    PrintSetup1->OnClick = Bind(this, &TfmReminder::PrintSetup1Click);
    Print1->OnClick = Bind(this, &TfmReminder::Print1Click);
    // The editor window hides the item; its shortcut still prints the edited event.
    Print1->SetShortCut(ShortCut('P', ssCtrl));
}

void TfmReminder::PrintSetup1Click(TObject*) {
    TPrinterSetupDialog dialog(nullptr);
    dialog.Execute();
}

void TfmReminder::Print1Click(TObject*) {
    TTabSheet* page = PageControl1->ActivePage();
    if (page == TabSheet5) {
        scheduler::ShowInfoMessage("Can not print Preferences page.", "Information", MB_OK, Handle());
        return;
    }
    TPrintDialog dialog(nullptr);
    if (!dialog.Execute()) return;
    try {
        const std::string eventType = ComboBox8->Text();
        std::vector<scheduler::TPrintOp> ops = scheduler::PrintHeading(eventType);
        std::vector<scheduler::TPrintOp> body;
        if (page == TabSheet1)
            body = scheduler::EventPrintLines(eventType, ReadPrintFields(*this));
        else if (page == TabSheet4)
            body = scheduler::ListPrintLines(ReadListRows(ListView1));
        ops.insert(ops.end(), body.begin(), body.end());
        Printer()->Title = FTitle;
        Print(ops);
    } catch (const std::exception&) {
        scheduler::ShowInfoMessage("Error Printing.", "Information", MB_OK, Handle());
    }
}
