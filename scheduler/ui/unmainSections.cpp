// The section browser beside the event list: the tree of sections, its pop-up
// menu, renaming, dropping rows onto sections and the section filter.
#include "unmain.h"

#include "ChangeFailures.h"
#include "SectionRules.h"
#include "unRename.h"

#include "core/AppGlobalWin.h"
#include "core/Sections.h"
#include "core/SettingsFiles.h"

#include "rtl/Numbers.h"
#include "win/IniFiles.h"

#include <cstring>

#include <vector>

using namespace vcl;

namespace {

// Sub-items of a list row that the sections read and write.
constexpr int siTitle = 0, siFileName = 3, siSectionRef = 10;

// Returns an empty string when the row has fewer sub-items than the index, so rows with short
// sub-item lists can be read at any index without a range check.
std::string Sub(TListItem* item, int index) {
    TStrings& subs = item->SubItems();
    return index < subs.Count() ? subs[index] : std::string();
}

// Pads the row with empty sub-items until the index exists. For example, with 3 sub-items and
// index 10, it adds 8 empty ones (indices 3 to 10) and then writes index 10.
void SetSub(TListItem* item, int index, const std::string& text) {
    TStrings& subs = item->SubItems();
    while (subs.Count() <= index) subs.Add("");
    subs.Put(index, text);
}

// Every section of Sections.ini with its caption (empty when it has none).
std::vector<std::pair<std::string, std::string>> ReadSectionCaptions(const std::string& file) {
    // Starts zero-filled, so a file with no sections leaves an empty list and the walk below stops
    // at once.
    std::vector<char> names(4096);
    for (;;) {
        DWORD got = GetPrivateProfileSectionNamesA(names.data(), static_cast<DWORD>(names.size()), file.c_str());
        // GetPrivateProfileSectionNamesA returns the buffer size minus 2 when the names were cut
        // short. Only a result below that proves the whole list fit; otherwise the buffer doubles
        // (4096, 8192, ...) and the read is repeated.
        if (got < names.size() - 2) break;
        names.resize(names.size() * 2);
    }
    std::vector<std::pair<std::string, std::string>> sections;
    TIniFile ini(file);
    // The buffer holds null-terminated names one after another, ended by an empty name, so each
    // step skips the name and its terminator.
    for (const char* name = names.data(); *name; name += strlen(name) + 1)
        sections.emplace_back(name, ini.ReadString(name, "Caption", ""));
    return sections;
}

} // namespace

// The sections file over the form's folders, with what this process handed out.
static scheduler::TSections SectionsOf(const TfmReminder& form) {
    // Each call builds a fresh object, so a counter advanced inside it is lost unless the caller
    // copies LastSectionRef back, as NewSection1Click does.
    scheduler::TSections sections;
    sections.SettingsDir = form.FSettingsDir;
    sections.EventsDir = form.FEventsDir;
    sections.LastSectionRef = form.FLastSectionRef;
    return sections;
}

void TfmReminder::CreateSectionBrowser() {
    // The "&New Event..." item reuses the tool bar's new-event handler; F2 and Delete are the
    // shortcuts of Rename and Delete.
    PopupMenu3 = new TPopupMenu(this);
    TMenuItem* items = PopupMenu3->Items();
    NewEvent3 = items->Add("&New Event...", scNone, Bind(this, &TfmReminder::ToolButton2Click));
    items->Add("-");
    NewSection1 = items->Add("New Section...", scNone, Bind(this, &TfmReminder::NewSection1Click));
    Rename1 = items->Add("Rename", ShortCut(VK_F2, 0), Bind(this, &TfmReminder::Rename1Click));
    Delete3 = items->Add("Delete", ShortCut(VK_DELETE, 0), Bind(this, &TfmReminder::Delete3Click));
    PopupMenu3->OnPopup = Bind(this, &TfmReminder::PopupMenu3Popup);

    TreeView1->SetReadOnly(true);
    TreeView1->SetHideSelection(false);
    TreeView1->SetIndent(23);
    // Shown by the program on a right click (TreeView1MouseDown), never by the
    // tree's own context-menu message as well.
    PopupMenu3->SetAutoPopup(false);
    TreeView1->SetPopupMenu(PopupMenu3);
    TreeView1->OnMouseDown = [this](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
        TreeView1MouseDown(sender, button, shift, x, y);
    };
    TreeView1->OnChange = [this](TObject* sender, TTreeNode* node) { TreeView1Change(sender, node); };
    TreeView1->OnDragOver = [this](TObject* sender, TObject* source, int x, int y, TDragState state,
                                   bool& accept) { TreeView1DragOver(sender, source, x, y, state, accept); };
    TreeView1->OnDragDrop = [this](TObject* sender, TObject* source, int x, int y) {
        TreeView1DragDrop(sender, source, x, y);
    };

    EventCategoriesList1->OnClick = Bind(this, &TfmReminder::EventCategoriesList1Click);
    // The button is hidden and disabled, but its click still goes to RebuildSectionTree.
    ToolButton25 = new TToolButton(ToolBar1);
    ToolButton25->SetVisible(false);
    ToolButton25->SetEnabled(false);
    ToolButton25->OnClick = Bind(this, &TfmReminder::ToolButton25Click);

    // Only the list roles show the browser; the folders are known after creation.
    SectionStartTimer = new TTimer(this);
    SectionStartTimer->SetEnabled(false);
    // Polls every 100 ms until the form is ready and visible, the tree is built and the first load
    // of the event list has finished.
    SectionStartTimer->SetInterval(100);
    SectionStartTimer->OnTimer = [this](TObject*) {
        if (!FReady || !Visible()) return;
        if (!TabSheet4->TabVisible()) {
            // With the events tab hidden, the timer stops for good; only another SetEnabled call
            // restarts it.
            SectionStartTimer->SetEnabled(false);
            return;
        }
        // RebuildSectionTree adds nodes only while the tree is visible, so a hidden tree stays
        // empty here.
        if (TreeView1->Items().Count() == 0) RebuildSectionTree();
        // Stale references are judged against the rows of the first load, which
        // shows "Reading Events..." until both of its passes are done.
        const bool loading = Timer2->Enabled() || FRefreshBusy ||
                             (StatusBar1->PanelCount() > 3 && StatusBar1->Panels(3)->Text() == "Reading Events...");
        if (ListView1 && !loading) {
            SectionStartTimer->SetEnabled(false);
            ResetStaleSectionRefs();
        }
    };
    // Started only for the List and AllPages roles; other roles never run the start-up checks.
    SectionStartTimer->SetEnabled(request_.Role == TWindowRole::List || request_.Role == TWindowRole::AllPages);
}

void TfmReminder::RebuildSectionTree() {
    try {
        TTreeNodes& nodes = TreeView1->Items();
        // Nodes are added only to a visible, empty tree. When the tree already has nodes, a call
        // only collapses it, reselects the first node and reapplies the filter.
        if (TreeView1->Visible() && nodes.Count() == 0) {
            nodes.BeginUpdate();
            // The fixed nodes come first, each with its children, and every node keeps its tag as
            // text in Data.
            for (const scheduler::TFixedSectionNode& fixed : scheduler::FixedSectionNodes()) {
                TTreeNode* node = nodes.Add(nullptr, fixed.Caption);
                node->SetData(IntToStr(fixed.Tag));
                for (const auto& [tag, caption] : fixed.Children) nodes.AddChild(node, caption)->SetData(IntToStr(tag));
            }
            // The list is built anew with the tree, so no entry stays from an old Sections.ini.
            FSectionList.Clear();
            for (const std::string& entry :
                 scheduler::SectionsByCaption(ReadSectionCaptions(SectionsOf(*this).FileName()))) {
                const std::string ref = scheduler::TSections::EntryRef(entry);
                // An entry holds the caption, two further characters and the reference. For an
                // entry of 20 characters with reference "1005", the node caption is its first 14
                // characters.
                nodes.Add(nullptr, entry.substr(0, entry.size() - ref.size() - 2))->SetData(ref);
                FSectionList.Add(entry);
            }
            nodes.EndUpdate();
            // Runs after FSectionList is rebuilt, so rows are judged against the sections just
            // read.
            ResetStaleSectionRefs();
        }
        // Also runs for a hidden tree that still has nodes, so the filter follows the first node.
        if (TreeView1->Visible() || nodes.Count() > 0) {
            TreeView1->FullCollapse();
            if (TTreeNode* first = nodes.GetFirstNode()) TreeView1->SetSelected(first);
            ApplySectionFilter();
        }
    } catch (const std::exception&) {
    }
}

void TfmReminder::ResetStaleSectionRefs() {
    if (!ListView1) return;
    const scheduler::TSections sections = SectionsOf(*this);
    TListItems& items = ListView1->Items();
    scheduler::TFailedChanges failed;
    for (int i = 0; i < items.Count(); ++i) {
        TListItem* item = items[i];
        // For SetZero, only the shown value becomes "0" and the event file is left as it is. For
        // Clear, "0" is written to the file first.
        switch (scheduler::JudgeSectionRef(Sub(item, siSectionRef), FSectionList)) {
        case scheduler::TStaleRef::Keep:
            break;
        case scheduler::TStaleRef::SetZero:
            SetSub(item, siSectionRef, "0");
            break;
        case scheduler::TStaleRef::Clear:
            // The row shows what its file now holds: the old reference when
            // the file kept it.
            if (const auto result = sections.WriteSectionRef("0", Sub(item, siFileName)); result)
                SetSub(item, siSectionRef, "0");
            else
                failed.Add(FEventsDir + "\\" + Sub(item, siFileName), Sub(item, siTitle), result.Error);
            break;
        }
    }
    // Called once after the loop with every row whose file could not be written.
    failed.Report(FLogs, "Error Resetting Section Of Event File: ",
                  "The section of these events could not be reset:", Handle());
}

void TfmReminder::EventCategoriesList1Click(TObject*) {
    const bool shown = !EventCategoriesList1->Checked();
    EventCategoriesList1->SetChecked(shown);
    TreeView1->SetVisible(shown);
    Splitter1->SetVisible(shown);
    // Keeps the splitter one pixel to the right of the tree's edge.
    Splitter1->SetLeft(TreeView1->Left() + TreeView1->Width() + 1);
    // The state is saved before the rebuild, so it is stored even if the rebuild throws.
    PreferencesFile().SaveEventTreeState(shown, TreeView1->Width());
    RebuildSectionTree();
}

void TfmReminder::ToolButton25Click(TObject*) {
    RebuildSectionTree();
}

void TfmReminder::TreeView1MouseDown(TObject*, TMouseButton button, TShiftState, int x, int y) {
    if (button != mbRight) return;
    // A right click on empty space keeps the current selection but still opens the menu.
    if (TTreeNode* node = TreeView1->GetNodeAt(x, y)) {
        TreeView1->SetSelected(node);
        TreeView1->SetFocus();
    }
    // Popup takes screen coordinates, while the mouse event gives coordinates in the tree's client
    // area.
    const POINT at = TreeView1->ClientToScreen(POINT{x, y});
    PopupMenu3->SetPopupComponent(TreeView1);
    PopupMenu3->Popup(at.x, at.y);
}

void TfmReminder::PopupMenu3Popup(TObject*) {
    TTreeNode* node = TreeView1->Selected();
    // A node whose Data is not a number counts as tag 0. Items are enabled from
    // LastFixedSectionTag upward, while SelectedUserSection accepts only tags above it.
    const bool section = node && scheduler::SectionTagNumber(node->Data(), 0) >= scheduler::LastFixedSectionTag;
    Rename1->SetEnabled(section);
    Delete3->SetEnabled(section);
}

void TfmReminder::TreeView1Change(TObject*, TTreeNode* node) {
    if (node) ApplySectionFilter();
}

std::string TfmReminder::AskSectionCaption() {
    TTreeNode* node = TreeView1->Selected();
    // With no selection or an empty caption, no dialog is shown and "".
    if (!node || node->Text().empty()) return "";
    const std::string old = node->Text();
    auto dialog = MakeForm<TfmRename>(this);
    dialog->Edit1->SetText(old);
    const bool ok = dialog->ShowModal() == mrOk;
    // The final caption is decided by SectionCaptionAnswer from the button pressed, the edited
    // text and the old caption.
    return scheduler::SectionCaptionAnswer(ok, dialog->Edit1->Text(), old);
}

void TfmReminder::SaySectionsNotChanged(const std::string& what, scheduler::TCommitError error) {
    // The same text goes to the system log and, after a blank line, to the message box.
    const std::string why = scheduler::SettingsFailureText(SectionsOf(*this).FileName(), error);
    FLogs.WriteSystemLog("Error Saving Sections: " + why);
    scheduler::ShowInfoMessage(what + "\r\r" + why, "Information", MB_OK, Handle());
}

void TfmReminder::NewSection1Click(TObject*) {
    // While this is set, ApplySectionFilter skips filtering and records tag 0. The placeholder
    // node's selection therefore never filters, and the call at the end sees a changed tag.
    FSectionBusy = true;
    TTreeNode* before = TreeView1->Selected();
    std::string caption;
    // Starts as Refused, so an exception before CreateSection returns is reported as a failed
    // creation.
    scheduler::TCommitResult result{scheduler::TCommitError::Refused};
    try {
        // The placeholder is selected so AskSectionCaption has a node to read and seeds the dialog
        // with "New Section".
        TTreeNode* node = TreeView1->Items().Add(nullptr, "New Section");
        TreeView1->SetSelected(node);
        caption = AskSectionCaption();
        node->SetText(caption);
        scheduler::TSections sections = SectionsOf(*this);
        std::string ref;
        result = sections.CreateSection(caption, ref);
        // Copied back whether or not the creation succeeded, so the form keeps any reference the
        // call handed out.
        FLastSectionRef = sections.LastSectionRef;
        if (result) {
            node->SetData(ref);
            // Adding the entry lets the filter and the stale-reference checks treat the new
            // reference as a live section.
            FSectionList.Add(scheduler::TSections::SectionEntry(caption, ref));
        } else {
            // The tree shows what the file holds: no such section.
            node->Delete();
            if (before) TreeView1->SetSelected(before);
        }
    } catch (const std::exception&) {
    }
    FSectionBusy = false;
    // Reported only after the busy flag is cleared, so the message box does not run while
    // filtering is blocked.
    if (!result) SaySectionsNotChanged("The section \"" + caption + "\" was not created.", result.Error);
    ApplySectionFilter();
}

// The selected node when it is a user section (its tag, or 1000 when none, above 1000).
static TTreeNode* SelectedUserSection(TTreeView* tree) {
    TTreeNode* node = tree->Selected();
    return node && scheduler::SectionTagNumber(node->Data(), scheduler::LastFixedSectionTag) >
                       scheduler::LastFixedSectionTag
               ? node
               : nullptr;
}

void TfmReminder::Rename1Click(TObject*) {
    TTreeNode* node = SelectedUserSection(TreeView1);
    if (!node) return;
    FSectionBusy = true;
    // Kept before the dialog so the failure message names the caption the section still has.
    const std::string old = node->Text();
    scheduler::TCommitResult result{scheduler::TCommitError::Refused};
    try {
        const std::string caption = AskSectionCaption();
        // The node's Data is the section reference written to the file.
        result = SectionsOf(*this).WriteSectionCaption(node->Data(), caption);
        // A rename the file did not take keeps the old caption.
        if (result) node->SetText(caption);
    } catch (const std::exception&) {
    }
    FSectionBusy = false;
    if (!result) SaySectionsNotChanged("The section \"" + old + "\" was not renamed.", result.Error);
}

void TfmReminder::Delete3Click(TObject*) {
    TTreeNode* node = SelectedUserSection(TreeView1);
    if (!node) return;
    if (scheduler::ShowInfoMessage("Delete selected Section? Note: This will NOT delete any Events listed in the "
                                   "Section.",
                                   "Confirm", MB_YESNO, Handle()) != IDYES)
        return;
    FSectionBusy = true;
    // Reference and caption are copied before node->Delete frees the node, because both are needed
    // after it.
    const std::string ref = node->Data();
    const std::string caption = node->Text();
    scheduler::TCommitResult result{scheduler::TCommitError::Refused};
    try {
        result = SectionsOf(*this).DeleteSectionRecord(ref);
        if (result) node->Delete();
    } catch (const std::exception&) {
    }
    FSectionBusy = false;
    if (result) {
        // Only the first entry with the deleted reference is removed, and only after the file
        // record was deleted.
        for (int i = 0; i < FSectionList.Count(); ++i)
            if (scheduler::TSections::EntryRef(FSectionList[i]) == ref) {
                FSectionList.Delete(i);
                break;
            }
    } else {
        SaySectionsNotChanged("The section \"" + caption + "\" was not deleted.", result.Error);
    }
    ApplySectionFilter();
}

void TfmReminder::ApplySectionFilter() {
    // Stays 0 when the filter is skipped, so FLastFilterTag becomes 0 and the next call with a
    // real node always sees a change.
    int t = 0;
    try {
        TTreeNode* node = TreeView1->Selected();
        if (!FSectionBusy && !TreeView1->IsEditing() && node && !node->Text().empty()) {
            t = scheduler::SectionTagNumber(node->Data(), 0);
            const std::string name = node->Text();
            const std::string parent = node->Parent() ? node->Parent()->Text() : "";
            // Filters only when the selected tag differs from the last one. Tags below 10 clear an
            // active filter, tags above 10 turn it on, and tag 10 changes nothing but is still
            // recorded.
            if (t != FLastFilterTag) {
                if (t < 10 && FFilterActive) {
                    TabSheet4->SetText("All Events");
                    FFilterActive = false;
                    RefreshEventList(true, false);
                } else if (t > 10) {
                    FFilterActive = true;
                    RefreshEventList(true, true);
                    // A root node has no parent, so a section "Work" at the root gives the caption
                    // "//Work".
                    TabSheet4->SetText("/" + parent + "/" + name);
                }
            }
        }
    } catch (const std::exception&) {
    }
    FLastFilterTag = t;
}

bool TfmReminder::EventMatchesSection(const scheduler::TEventInfo& row) const {
    try {
        TTreeNode* node = TreeView1 ? TreeView1->Selected() : nullptr;
        // With no tree or no selected node, every row matches, and a thrown exception also lets
        // the row through.
        if (!node) return true;
        return scheduler::RowMatchesSectionNode(node->Data(), node->Text(), row, FSectionList);
    } catch (const std::exception&) {
        return true;
    }
}

std::string TfmReminder::SelectedSectionRef() const {
    if (!TreeView1 || !TreeView1->Visible() || TreeView1->Items().Count() == 0) return "";
    TTreeNode* node = TreeView1->Selected();
    // A node whose Data is not a number gives "0".
    return node ? IntToStr(scheduler::SectionTagNumber(node->Data(), 0)) : "";
}

void TfmReminder::TreeView1DragOver(TObject*, TObject* source, int x, int y, TDragState, bool& accept) {
    TTreeNode* node = TreeView1->GetNodeAt(x, y);
    // Accepts rows dragged from a list view onto a node whose tag is UnassignedSectionTag or
    // higher.
    accept = dynamic_cast<TListView*>(source) && node &&
             scheduler::SectionTagNumber(node->Data(), 0) > scheduler::UnassignedSectionTag - 1;
}

void TfmReminder::TreeView1DragDrop(TObject*, TObject*, int x, int y) {
    TTreeNode* node = TreeView1->GetNodeAt(x, y);
    // The dragged source is ignored: the rows written are those selected in ListView1.
    if (!node || !ListView1 || !ListView1->Selected()) return;
    const std::string tag = node->Data();
    scheduler::TFailedChanges failed;
    try {
        const scheduler::TSections sections = SectionsOf(*this);
        // One row at a time: the first selected row is written and deselected,
        // the last one stays selected.
        for (int count = ListView1->SelCount(); count > 0; --count) {
            TListItem* item = ListView1->Selected();
            if (!item) break;
            const std::string path = FEventsDir + "\\" + Sub(item, siFileName);
            if (const auto result = sections.WriteSectionRef(tag, Sub(item, siFileName)); result) {
                SetSub(item, siSectionRef, tag);
            } else {
                failed.Add(path, Sub(item, siTitle), result.Error);
                std::string stored;
                // A failed write shows the reference the file still holds, when it can be read.
                if (scheduler::ReadStoredKey(path, "SectionRef", stored)) SetSub(item, siSectionRef, stored);
            }
            if (ListView1->SelCount() > 1) item->SetSelected(false);
        }
    } catch (const std::exception&) {
    }
    failed.Report(FLogs, "Error Saving Section Of Event File: ",
                  "These events could not be put in the section \"" + node->Text() + "\":", Handle());
    // The filter reapplies only when the selected node differs from the drop target. For example,
    // viewing section 1005 and dropping onto 1007 sets 1007 here, so ApplySectionFilter sees 1005,
    // refreshes the filtered list and the moved rows leave the view.
    FLastFilterTag = scheduler::SectionTagNumber(tag, 0);
    ApplySectionFilter();
}
