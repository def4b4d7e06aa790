// The All Events page (TabSheet4): the section browser, the event list and the
// information panel, the list's loading and refresh, and its commands.
#include "unmain.h"

using namespace vcl;

void TfmReminder::CreateListPage() {
    TabSheet4 = new TTabSheet(PageControl1);
    TabSheet4->SetText("All Events");

    TreeView1 = new TTreeView(TabSheet4);
    TreeView1->SetBounds(0, 0, 134, 300);
    TreeView1->SetAlign(alLeft);
    Splitter1 = new TSplitter(TabSheet4);
    Splitter1->SetBounds(134, 0, 3, 300);
    Splitter1->SetAlign(alLeft);
    Panel7 = new TPanel(TabSheet4);
    Panel7->SetBounds(137, 220, 537, 80);
    Panel7->SetAlign(alBottom);
    Panel7->SetVisible(false);

    PopupMenu1 = new TPopupMenu(this);
}

void TfmReminder::CreateListView() {
    ListView1 = new TListView(TabSheet4);
    ListView1->SetAlign(alClient);
    ListView1->SetViewStyle(vsReport);
    ListView1->SetPopupMenu(PopupMenu1);
    for (auto [caption, width] : {std::pair<const char*, int>{"Event Type", 110}, {"Title", 170},
                                  {"Last Run", 110}, {"Next Run", 110}}) {
        TListColumn* column = ListView1->Columns().Add();
        column->SetCaption(caption);
        column->SetWidth(width);
    }
}

bool TfmReminder::RefreshEventList(bool, bool) {
    return true;
}

std::string TfmReminder::SelectedSectionRef() const {
    return "";
}

void TfmReminder::UpdateClock() {}
