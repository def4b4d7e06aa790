// The sequence page (Panel18 of the Event page): the steps of a sequence of
// events. The list view is what the page shows and saves; every operation reads
// its rows into the step model, changes them there and shows them again.
#include "unmain.h"

#include "SequenceSteps.h"
#include "untasklist.h"

#include "core/AppGlobalWin.h"

#include "rtl/Numbers.h"
#include "spin/Spin.h"
#include "win/Files.h"

using namespace vcl;
using scheduler::TSequenceSteps;

namespace {

// Title and type of an event file in the form's Events folder.
scheduler::TEventFileReader EventFileReader(const TfmReminder& form) {
    // The reader holds its own copy of the form's event store, taken when the reader is made. It
    // returns false for an empty name or a file missing from the store's folder, and then leaves
    // title and type untouched. Otherwise it clears both before reading, so a read that fills
    // nothing yields empty strings rather than the caller's old values.
    return [store = form.EventStore()](const std::string& fileName, std::string& title, std::string& type) {
        if (fileName.empty() || !FileExists(store.EventFileNamePath(fileName))) return false;
        title.clear();
        type.clear();
        store.ReadEventNameAndType(fileName, title, type);
        return true;
    };
}

// Rebuilds the step model from the list view, one row per item. Each row takes the caption and the
// first three sub-items.
TSequenceSteps ReadSteps(const TfmReminder& form) {
    TSequenceSteps steps(EventFileReader(form));
    TListView* list = form.ListView2;
    for (int i = 0; i < list->Items().Count(); ++i) {
        TListItem* item = list->Items()[i];
        TStrings& sub = item->SubItems();
        // A missing sub-item reads as an empty string, so an item with fewer than three sub-items
        // still makes a full row.
        auto field = [&](int n) { return n < sub.Count() ? sub[n] : std::string(); };
        steps.Rows.push_back({item->Caption(), field(0), field(1), field(2)});
    }
    // Selected is set only when exactly one item is selected; otherwise it keeps the value the
    // TSequenceSteps constructor gave it.
    if (list->SelCount() == 1) steps.Selected = list->Selected()->Index();
    return steps;
}

// Writes the model back by first matching the item count to the row count, trimming from the end
// or appending blank items. It then rewrites each item in place, so existing items are reused
// rather than rebuilt.
void ShowSteps(TfmReminder& form, const TSequenceSteps& steps) {
    TListView* list = form.ListView2;
    TListItems& items = list->Items();
    const int count = static_cast<int>(steps.Rows.size());
    items.BeginUpdate();
    while (items.Count() > count)
        items.Delete(items.Count() - 1);
    while (items.Count() < count)
        items.Add();
    for (int i = 0; i < count; ++i) {
        const scheduler::TStepRow& row = steps.Rows[i];
        TListItem* item = items[i];
        item->SetCaption(row.Caption);
        TStrings& sub = item->SubItems();
        const std::string fields[] = {row.File, row.Number, row.Parameter};
        // Sub-items are rebuilt only when their count is not exactly three. Otherwise each of the
        // three cells is written only when it differs from the model.
        if (sub.Count() != 3) {
            sub.Clear();
            for (const std::string& field : fields)
                sub.Add(field);
        } else {
            for (int n = 0; n < 3; ++n)
                if (sub[n] != fields[n]) sub.Put(n, fields[n]);
        }
    }
    items.EndUpdate();
    // The selection is cleared and then restored only for an index inside the rows. For example,
    // Selected 5 with 5 rows leaves nothing selected.
    list->ClearSelection();
    if (steps.Selected >= 0 && steps.Selected < count) {
        TListItem* item = items[steps.Selected];
        item->SetSelected(true);
        item->SetFocused(true);
        item->MakeVisible();
    }
}

// A picker over the form: events (without "(none)") or commands.
FormPtr<scheduler::TfmTaskList> NewPicker(TfmReminder& form, scheduler::TTaskListMode mode) {
    auto picker = MakeForm<scheduler::TfmTaskList>(&form);
    picker->Mode = mode;
    picker->FWithNone = false;
    // The picker reads the form's event list through a plain pointer, so FEventList must already
    // exist when a picker is made.
    picker->EventList = form.FEventList.get();
    return picker;
}

// The chosen row of a picker closed with Ok; nullptr otherwise.
TListItem* PickedRow(scheduler::TfmTaskList& picker) {
    if (picker.ShowModal() != mrOk) return nullptr;
    // This can still be null after Ok if the picker had no selected row; callers treat that the
    // same as a cancel.
    return picker.ListView1->Selected();
}

void ShowInformation(TfmReminder& form, const std::string& text) {
    scheduler::ShowInfoMessage(text, "Information", MB_OK, form.Handle());
}

TBitBtn* ArrowButton(TControl* parent, const char* glyph, const char* hint, int top) {
    auto* button = new TBitBtn(parent);
    // Marlett's "5", "6" and "r": up and down arrows and a cross.
    button->Font().SetName("Marlett");
    button->Font().SetSize(10);
    button->SetCaption(glyph);
    button->SetHint(hint);
    button->SetShowHint(true);
    // Every arrow button sits at left 460 with a size of 32 by 25; only the top differs between
    // them.
    button->SetBounds(460, top, 32, 25);
    return button;
}

} // namespace

void TfmReminder::CreateSequencePanel() {
    // The page starts hidden, and the alClient alignment replaces the bounds set just before it.
    Panel18 = new TPanel(TabSheet1);
    Panel18->SetVisible(false);
    Panel18->SetBevelOuter(bvNone);
    Panel18->SetBounds(0, 64, 674, 280);
    Panel18->SetAlign(alClient);

    ListView2 = new TListView(Panel18);
    ListView2->SetBounds(8, 8, 440, 240);
    ListView2->SetViewStyle(vsReport);
    TListColumn* column = ListView2->Columns().Add();
    column->SetCaption("Events / Commands");
    column->SetWidth(400);
    ListView2->SetReadOnly(true);
    ListView2->SetMultiSelect(false);
    ListView2->SetRowSelect(true);
    ListView2->SetHideSelection(false);
    ListView2->SetColumnClick(false);
    ListView2->OnDblClick = Bind(this, &TfmReminder::ListView2DblClick);
    ListView2->OnKeyDown = Bind(this, &TfmReminder::ListView2KeyDown);

    Button17 = new TButton(Panel18);
    Button17->SetCaption("Add E&vent...");
    Button17->SetBounds(500, 8, 120, 25);
    Button17->OnClick = Bind(this, &TfmReminder::Button17Click);
    Button18 = new TButton(Panel18);
    Button18->SetCaption("Add &Command...");
    Button18->SetBounds(500, 40, 120, 25);
    Button18->OnClick = Bind(this, &TfmReminder::Button18Click);
    BitBtn1 = ArrowButton(Panel18, "5", "Move Event Up  Ctrl+Up", 8);
    BitBtn1->OnClick = Bind(this, &TfmReminder::BitBtn1Click);
    BitBtn2 = ArrowButton(Panel18, "6", "Move Event Down  Ctrl+Down", 40);
    BitBtn2->OnClick = Bind(this, &TfmReminder::BitBtn2Click);
    BitBtn3 = ArrowButton(Panel18, "r", "Delete Event  Del", 88);
    BitBtn3->OnClick = Bind(this, &TfmReminder::BitBtn3Click);

    // The controls from here to the end of the method are all created hidden.
    SpeedButton11 = new TSpeedButton(Panel18);
    SpeedButton11->SetCaption("Add Event To &List");
    SpeedButton11->SetBounds(500, 120, 120, 25);
    SpeedButton11->SetVisible(false);
    ComboBox14 = new TComboBox(Panel18);
    ComboBox14->SetStyle(csDropDownList);
    ComboBox14->SetBounds(500, 152, 120, 21);
    ComboBox14->Items().Add("Do Not Wait");
    ComboBox14->Items().Add("Wait For x Seconds");
    ComboBox14->SetVisible(false);
    auto* seconds = new TSpinEdit(Panel18);
    // The seconds range is 1 to 3600, with 5 as the starting value.
    seconds->SetMinValue(1);
    seconds->SetMaxValue(3600);
    seconds->SetValue(5);
    seconds->SetBounds(500, 180, 60, 22);
    seconds->SetVisible(false);
    SpinEdit24 = seconds;
    LabelSequenceSeconds = new TLabel(Panel18);
    LabelSequenceSeconds->SetCaption("Seconds");
    LabelSequenceSeconds->SetBounds(566, 184, 50, 13);
    LabelSequenceSeconds->SetVisible(false);
}

void TfmReminder::SequenceToControls() {
    TSequenceSteps steps(EventFileReader(*this));
    // Parses the stored sequence text of the current record into rows and shows them.
    steps.Load(FEventKeys.Sequence);
    ShowSteps(*this, steps);
}

bool TfmReminder::ControlsToSequence() {
    // Always reports success; the list's rows are converted straight to the stored text.
    FEventKeys.Sequence = ReadSteps(*this).Stored();
    return true;
}

void TfmReminder::RelinkWaitSteps() {
    TSequenceSteps steps = ReadSteps(*this);
    steps.RelinkWaitSteps();
    ShowSteps(*this, steps);
}

void TfmReminder::Button17Click(TObject*) {
    TSequenceSteps steps = ReadSteps(*this);
    // The row limit is checked before the picker opens, so a full sequence never shows the picker.
    if (steps.Full()) {
        ShowInformation(*this, scheduler::TooManyStepsMessage);
        return;
    }
    auto picker = NewPicker(*this, scheduler::tlEvents);
    TListItem* row = PickedRow(*picker);
    if (!row) return;
    // The file name is the picked row's first sub-item, or empty when it has none.
    const std::string fileName = row->SubItems().Count() > 0 ? row->SubItems()[0] : "";
    // StrToIntDef turns the file name into the step's number, for example "12" gives 12 and a
    // non-numeric name gives 0.
    steps.AddEventStep(row->Caption(), fileName, true, "", StrToIntDef(fileName, 0));
    steps.RelinkWaitSteps();
    ShowSteps(*this, steps);
    FRecordChanged = true;
    // The cautions read the row at Selected after the add and the relink. This depends on those
    // calls leaving Selected on a valid row.
    for (const std::string& caution : scheduler::AddedEventCautions(steps.Rows[steps.Selected].Caption))
        ShowInformation(*this, caution);
}

void TfmReminder::Button18Click(TObject*) {
    TSequenceSteps steps = ReadSteps(*this);
    if (steps.Full()) {
        ShowInformation(*this, scheduler::TooManyStepsMessage);
        return;
    }
    auto picker = NewPicker(*this, scheduler::tlCommands);
    TListItem* row = PickedRow(*picker);
    if (!row) return;
    const std::string code = row->SubItems().Count() > 0 ? row->SubItems()[0] : "";
    // The command value is read from the picker after its modal loop has ended.
    steps.AddCommandStep(row->Caption(), picker->FCommandValue, true, code);
    steps.RelinkWaitSteps();
    ShowSteps(*this, steps);
    FRecordChanged = true;
}

void TfmReminder::ListView2DblClick(TObject*) {
    TSequenceSteps steps = ReadSteps(*this);
    // Nothing happens unless exactly one step is selected.
    if (steps.Selected < 0) return;
    const scheduler::TStepRow step = steps.Rows[steps.Selected];
    const bool command = step.IsCommand();
    auto picker = NewPicker(*this, command ? scheduler::tlCommands : scheduler::tlEvents);
    // The picker is pre-positioned on the step's number for a command, or on its file for an
    // event. Only commands also get their current parameter.
    picker->FPreselect = command ? step.Number : step.File;
    if (command) picker->FPresetValue = step.Parameter;
    if (TListItem* row = PickedRow(*picker)) {
        const std::string picked = row->SubItems().Count() > 0 ? row->SubItems()[0] : "";
        if (command)
            steps.ReplaceCommandStep(row->Caption(), picker->FCommandValue, picked);
        else
            steps.ReplaceEventStep(row->Caption(), picked, "", StrToIntDef(picked, 0));
        FRecordChanged = true;
    }
    // The relink and redisplay also run when the picker was cancelled, but the record is then not
    // marked as changed.
    steps.RelinkWaitSteps();
    ShowSteps(*this, steps);
}

namespace {

// Moves or deletes the one selected step; the list is linked and focused again
// also when nothing moved.
template <class Operation> void ChangeSelectedStep(TfmReminder& form, Operation operation) {
    TSequenceSteps steps = ReadSteps(form);
    // With no single selection the method returns at once, without relinking or refocusing.
    if (steps.Selected < 0) return;
    // The record is marked changed only when the operation reports that it did something.
    if (operation(steps)) form.FRecordChanged = true;
    steps.RelinkWaitSteps();
    ShowSteps(form, steps);
    // Focus goes back to the list after a button click.
    form.ListView2->SetFocus();
}

} // namespace

void TfmReminder::BitBtn1Click(TObject*) {
    ChangeSelectedStep(*this, [](TSequenceSteps& steps) { return steps.MoveUp(); });
}

void TfmReminder::BitBtn2Click(TObject*) {
    ChangeSelectedStep(*this, [](TSequenceSteps& steps) { return steps.MoveDown(); });
}

void TfmReminder::BitBtn3Click(TObject*) {
    ChangeSelectedStep(*this, [](TSequenceSteps& steps) { return steps.DeleteSelected(); });
}

void TfmReminder::ListView2KeyDown(TObject* sender, WORD& key, TShiftState shift) {
    // Delete and Enter act with or without Ctrl, while Up and Down act only with Ctrl.
    const bool ctrl = (shift & ssCtrl) != 0;
    if (key == VK_DELETE)
        BitBtn3Click(sender);
    else if (key == VK_RETURN)
        ListView2DblClick(sender);
    else if (ctrl && key == VK_UP)
        BitBtn1Click(sender);
    else if (ctrl && key == VK_DOWN)
        BitBtn2Click(sender);
    else
        return;
    // Only handled keys are zeroed, so plain arrows and other keys keep the list's own handling.
    key = 0;
}
