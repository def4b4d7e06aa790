// The tree view through window messages, and list view rows dragged onto its
// nodes with the mouse messages a drag consists of.
#include "win/Forms.h"
#include "win/ListViews.h"
#include "win/TreeViews.h"

#include "FormTesting.h"

#include <gtest/gtest.h>

using namespace vcl;
using namespace formtest;

namespace {

using Texts = std::vector<std::string>;

// The fixture puts a 180-pixel-wide tree on the left of a 500x300 form and leaves the right side
// free for other controls. HideSelection is off so the selection stays set and visible when focus
// goes elsewhere.
class TreeViews : public ::testing::Test {
  protected:
    void SetUp() override {
        form = MakeForm<TForm>(nullptr, "TfmTreeViews");
        form->SetClientWidth(500);
        form->SetClientHeight(300);
        tree = new TTreeView(form.get());
        tree->SetBounds(8, 8, 180, 280);
        tree->SetHideSelection(false);
        form->Show();
    }
    // Lists nodes in pre-order through GetNext, with one dash per level: a child of a root node
    // reads "-Once".
    Texts Walk() const {
        Texts texts;
        for (TTreeNode* node = tree->Items().GetFirstNode(); node; node = node->GetNext())
            texts.push_back(std::string(static_cast<size_t>(node->Level()), '-') + node->Text());
        return texts;
    }
    // Reads the text back from the native control with TVM_GETITEMA, so it checks what the window
    // shows, not only the node object. Texts longer than 127 characters come back truncated.
    std::string ShownText(TTreeNode* node) const {
        char text[128] = {};
        TVITEMA item{};
        item.mask = TVIF_TEXT;
        item.hItem = node->ItemId();
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(tree->Handle(), TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
        return text;
    }
    // The middle of a node's text, in the client coordinates of another window.
    POINT NodePoint(TTreeNode* node, HWND in) const {
        RECT r{};
        *reinterpret_cast<HTREEITEM*>(&r) = node->ItemId();
        SendMessageA(tree->Handle(), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r));
        POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        // During a drag the list holds the mouse capture, so the point must be given in the list's
        // coordinates, not the tree's.
        MapWindowPoints(tree->Handle(), in, &at, 1);
        return at;
    }
    FormPtr<TForm> form;
    TTreeView* tree = nullptr;
};

} // namespace

TEST_F(TreeViews, NodesWithTextAndDataInTheOrderAddedSelectionAndExpansion) {
    TTreeNode* types = tree->Items().Add(nullptr, "Event Type");
    types->SetData("1");
    // Add with a node adds a new last sibling at that node's level. AddChild adds a last child. So
    // the order is Event Type with two children, then Schedule, then Work.
    TTreeNode* schedule = tree->Items().Add(types, "Schedule");
    tree->Items().AddChild(types, "Run Application")->SetData("101");
    TTreeNode* reminder = tree->Items().AddChild(types, "Popup Reminder");
    tree->Items().AddChild(schedule, "Once");
    TTreeNode* section = tree->Items().Add(nullptr, "Work");
    section->SetData("1001");
    EXPECT_EQ(Walk(),
              (Texts{"Event Type", "-Run Application", "-Popup Reminder", "Schedule", "-Once", "Work"}));
    EXPECT_EQ(tree->Items().Count(), 6);
    // Item counts nodes in walk order: 0 is Event Type, 1 is Run Application, 2 is Popup Reminder.
    EXPECT_EQ(tree->Items().Item(2), reminder);
    EXPECT_EQ(reminder->Parent(), types);
    EXPECT_EQ(reminder->Index(), 1);
    EXPECT_EQ(types->Count(), 2);
    EXPECT_EQ(types->Item(0)->Data(), "101");
    EXPECT_EQ(section->GetPrevSibling(), schedule);
    section->SetText("Work shifts");
    EXPECT_EQ(ShownText(section), "Work shifts");

    std::vector<std::string> changes;
    // Records each selection change. A null node is written as "(none)".
    tree->OnChange = [&](TObject*, TTreeNode* node) { changes.push_back(node ? node->Text() : "(none)"); };
    types->SetSelected(true);
    EXPECT_EQ(tree->Selected(), types);
    tree->SetSelected(section);
    EXPECT_TRUE(section->Selected());
    EXPECT_EQ(changes, (Texts{"Event Type", "Work shifts"}));

    EXPECT_FALSE(types->Expanded());
    // Expand(false) opens only this node. FullExpand also opens nested nodes such as Schedule.
    types->Expand(false);
    EXPECT_TRUE(types->Expanded());
    tree->FullExpand();
    EXPECT_TRUE(schedule->Expanded());
    tree->FullCollapse();
    EXPECT_FALSE(types->Expanded());
    EXPECT_FALSE(schedule->Expanded());

    // The keyboard moves the selection too.
    tree->SetSelected(types);
    tree->SetFocus();
    changes.clear();
    // The nodes are collapsed, so Down goes from Event Type to the next visible node, Schedule,
    // and skips Event Type's children.
    PressKey(VK_DOWN);
    EXPECT_EQ(changes, Texts{"Schedule"});

    // Deleting the selected node: the tree selects another and says so.
    changes.clear();
    schedule->Delete();
    EXPECT_EQ(Walk(), (Texts{"Event Type", "-Run Application", "-Popup Reminder", "Work shifts"}));
    EXPECT_EQ(tree->Items().Count(), 4);
    ASSERT_EQ(changes.size(), 1u);
    // Which node takes over is left to the control. The test requires only that OnChange reported
    // the node that ends up selected.
    EXPECT_EQ(tree->Selected() ? tree->Selected()->Text() : "(none)", changes[0]);

    changes.clear();
    tree->Items().Clear();
    EXPECT_EQ(tree->Items().Count(), 0);
    EXPECT_EQ(tree->Items().GetFirstNode(), nullptr);
    EXPECT_EQ(tree->Selected(), nullptr);
    // Clearing fires no OnChange. TVM_GETCOUNT confirms that the native control is empty as well.
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(SendMessageA(tree->Handle(), TVM_GETCOUNT, 0, 0), 0);
}

TEST_F(TreeViews, ListRowsDraggedOntoANodeThatAcceptsThem) {
    auto* list = new TListView(form.get());
    list->SetBounds(200, 8, 290, 280);
    list->SetViewStyle(vsReport);
    list->SetMultiSelect(true);
    list->SetDragMode(dmAutomatic);
    list->Columns().Add()->SetWidth(200);
    for (int i = 0; i < 5; ++i) {
        TListItem* item = list->Items().Add();
        item->SetCaption("event" + std::to_string(i));
        // Each row gets an empty subitem so the drop handler has a slot 0 to Put into.
        item->SubItems().Add("");
    }
    TTreeNode* types = tree->Items().Add(nullptr, "Event Type");
    types->SetData("1");
    TTreeNode* work = tree->Items().Add(nullptr, "Work");
    work->SetData("1001");
    // Rows 1 and 3 are selected, so the drop handles two rows.
    list->Items()[1]->SetSelected(true);
    list->Items()[3]->SetSelected(true);

    std::vector<std::string> overs;
    tree->OnDragOver = [&](TObject*, TObject* source, int x, int y, TDragState state, bool& accept) {
        TTreeNode* node = tree->GetNodeAt(x, y);
        // Only nodes whose data is above 998 accept a drop: "1" is refused, "1001" is accepted.
        // stoi throws if the data is not a number, and every node here has numeric data.
        accept = source == list && node && std::stoi(node->Data()) > 998;
        // Leave events are not recorded, so each move over a node adds one entry, with "+" when
        // the node accepts.
        if (state != dsDragLeave) overs.push_back((node ? node->Text() : "-") + (accept ? "+" : ""));
    };
    std::vector<std::string> dropped;
    tree->OnDragDrop = [&](TObject*, TObject* source, int x, int y) {
        TTreeNode* node = tree->GetNodeAt(x, y);
        ASSERT_EQ(source, list);
        // One pass per row selected when the drop began, as the section browser does it.
        for (int n = list->SelCount(); n > 0; --n) {
            TListItem* row = list->Selected();
            row->SubItems().Put(0, node->Data());
            dropped.push_back(row->Caption() + ">" + node->Text());
            if (list->SelCount() > 1) row->SetSelected(false);
        }
    };

    // The list view starts the drag when the system reports one.
    auto beginDrag = [&] {
        // Builds the LVN_BEGINDRAG notification the list control would send. It goes to the form,
        // the control's parent, which is expected to route it back to the list.
        NMLISTVIEW begin{};
        begin.hdr.hwndFrom = list->Handle();
        begin.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(list->Handle()));
        begin.hdr.code = LVN_BEGINDRAG;
        begin.iItem = 1;
        SendMessageA(form->Handle(), WM_NOTIFY, begin.hdr.idFrom, reinterpret_cast<LPARAM>(&begin));
    };
    auto mouse = [&](UINT message, POINT at) {
        // MK_LBUTTON on moves reports the left button as held, as it is during a real drag.
        SendMessageA(list->Handle(), message, message == WM_MOUSEMOVE ? MK_LBUTTON : 0,
                     MAKELPARAM(at.x, at.y));
    };
    beginDrag();
    ASSERT_TRUE(list->Dragging());
    // With the capture on the list, moves over the tree still arrive at the list.
    EXPECT_EQ(GetCapture(), list->Handle());
    mouse(WM_MOUSEMOVE, NodePoint(types, list->Handle()));
    // Hovering a node that refuses the drop does not make it the drop target.
    EXPECT_EQ(tree->DropTarget(), nullptr);
    mouse(WM_MOUSEMOVE, NodePoint(work, list->Handle()));
    EXPECT_EQ(tree->DropTarget(), work);
    EXPECT_EQ(overs, (Texts{"Event Type", "Work+"}));
    mouse(WM_LBUTTONUP, NodePoint(work, list->Handle()));
    EXPECT_FALSE(list->Dragging());
    EXPECT_NE(GetCapture(), list->Handle());
    // Releasing the button ends the drag, gives up the capture and clears the drop target before
    // the checks below.
    EXPECT_EQ(tree->DropTarget(), nullptr);
    EXPECT_EQ(dropped, (Texts{"event1>Work", "event3>Work"}));
    EXPECT_EQ(list->Items()[1]->SubItems()[0], "1001");
    EXPECT_EQ(list->Items()[3]->SubItems()[0], "1001");
    EXPECT_EQ(list->SelCount(), 1);
    EXPECT_EQ(list->Selected(), list->Items()[3]);

    // A drop where it is refused does nothing; Esc ends a drag without a drop.
    dropped.clear();
    beginDrag();
    // Types refuses the drop, so releasing over it must not call OnDragDrop.
    mouse(WM_MOUSEMOVE, NodePoint(types, list->Handle()));
    mouse(WM_LBUTTONUP, NodePoint(types, list->Handle()));
    EXPECT_TRUE(dropped.empty());
    beginDrag();
    mouse(WM_MOUSEMOVE, NodePoint(work, list->Handle()));
    // lParam 1 is a key repeat count of one. Esc ends the drag, so the button release that follows
    // finds no drag and drops nothing.
    SendMessageA(list->Handle(), WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_FALSE(list->Dragging());
    EXPECT_EQ(tree->DropTarget(), nullptr);
    mouse(WM_LBUTTONUP, NodePoint(work, list->Handle()));
    EXPECT_TRUE(dropped.empty());
}
