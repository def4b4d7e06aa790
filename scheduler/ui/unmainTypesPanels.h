// Shared by the files of the event-type pages (unmainTypes*.cpp): the small
// builders of their controls and the layout steps that loading and the
// handlers both take.
#pragma once

#include "unmain.h"

#include "untasklist.h"

#include <functional>
#include <string>
#include <vector>

namespace typepages {

vcl::TPanel* TypePanel(vcl::TTabSheet* sheet);
vcl::TLabel* AddLabel(vcl::TControl* parent, const std::string& caption, int left, int top, int width = 200);
vcl::TEdit* AddEdit(TfmReminder& form, vcl::TControl* parent, int left, int top, int width);
vcl::TComboBox* AddCombo(vcl::TControl* parent, int left, int top, int width, const std::vector<std::string>& items);
vcl::TRadioButton* AddRadio(TfmReminder& form, vcl::TControl* parent, const std::string& caption, int left, int top,
                            int width);
vcl::TCheckBox* AddCheck(vcl::TControl* parent, const std::string& caption, int left, int top, int width);
// A one-button tool bar beside an edit (kept there by the form's scaling).
vcl::TToolButton* BrowseButton(TfmReminder& form, vcl::TControl* parent, vcl::TEdit* edit, const std::string& hint,
                               vcl::TToolBar*& bar);
// The read-only display of a linked event and its "Choose Event..." button.
vcl::TButton* ChooseEventRow(vcl::TControl* parent, vcl::TEdit*& display, int left, int top);

void CreateActionPanels(TfmReminder& form);  // unmainTypesActions.cpp
void CreateWatcherPanels(TfmReminder& form); // unmainTypesWatchers.cpp

// Layouts that follow a control's state.
void LayoutWindowAction(TfmReminder& form);
void LayoutWindowCriteria(TfmReminder& form);
void LayoutShutdownTarget(TfmReminder& form);
void ShowLogonFields(TfmReminder& form, bool show);
void ShowUnlockFields(TfmReminder& form, bool show);

// The picker in a mode, with the form as owner; answer runs on Ok.
bool RunPicker(TfmReminder& form, scheduler::TTaskListMode mode,
               const std::function<void(scheduler::TfmTaskList&)>& prepare,
               const std::function<void(scheduler::TfmTaskList&)>& answer);

// Shows a message of the pages (caption "Information", OK).
void Inform(TfmReminder& form, const std::string& text);
// Focus goes back to a field only on a shown editor.
bool MayFocus(TfmReminder& form);

} // namespace typepages
