// fmTaskList: the picker dialog. One modal dialog with six modes: running
// processes, window captions, holidays, events, sequence commands and services.
// The caller sets the mode and its inputs, shows it modally and reads the
// answer on mrOk.
#pragma once

#include "untasklistSources.h"

#include "rtl/StringList.h"
#include "spin/Spin.h"
#include "win/ComCtrls.h"
#include "win/ExtCtrls.h"
#include "win/Forms.h"
#include "win/ListViews.h"
#include "win/StdCtrls.h"

#include <functional>
#include <string>

namespace scheduler {

class TEventList;

class TfmTaskList : public vcl::TForm {
  public:
    explicit TfmTaskList(vcl::TComponent* owner);

    void FormCreate(vcl::TObject* sender);
    void FormDestroy(vcl::TObject* sender);
    void FormShow(vcl::TObject* sender);
    void FormClose(vcl::TObject* sender, vcl::TCloseAction& action);
    void ListView1DblClick(vcl::TObject* sender);
    void ListView1KeyDown(vcl::TObject* sender, WORD& key, vcl::TShiftState shift);
    void ListView1SelectItem(vcl::TObject* sender, vcl::TListItem* item, bool selected);
    void ListView1Compare(vcl::TObject* sender, vcl::TListItem* item1, vcl::TListItem* item2, int data,
                          int& compare);
    void Button3Click(vcl::TObject* sender); // Add a holiday
    void Button4Click(vcl::TObject* sender); // Delete a holiday
    void Button6Click(vcl::TObject* sender); // Refresh

    // The caller's inputs.
    TTaskListMode Mode = tlProcesses;
    std::string FPreselect;          // sub-item 0 of the row to select (events: file name; commands: code)
    std::string FPresetValue;        // commands: the parameter to show
    bool FWithNone = false;          // events: "(none)" first
    std::string SettingsDir;         // holidays: Preferences.ini lies here
    TEventList* EventList = nullptr; // events: the main window's event rows
    // Answers.
    int FCommandCode = 0;
    std::string FCommandValue;
    std::string SelectedProcessPath() const;
    std::string SelectedServiceName() const;
    std::string SelectedWindowCaption() const;

    // The system tool's start; RunHiddenAndWait unless a test replaces it.
    std::function<int(const std::string& file, const std::string& params)> RunTool;

    // The sources.
    void AddListItem(const std::string& caption, const std::string& sub0, const std::string& sub1,
                     const std::string& sub2);
    void ListProcessesWmic();
    void ListServicesWmic();
    void LoadWmicOutput(TTaskListMode mode, const std::string& file);
    void ListProcessesNative();
    void ListProcessesPsapi();
    void ListProcessesToolhelp();
    void CollectWindowCaptions();
    void AddHolidayItems();
    void AddEventItems();
    void PresetCommandValue(int code, const std::string& value);
    void ShowParameterPanel(vcl::TPanel* panel);
    // Why the list is empty when a source failed; empty otherwise.
    const std::string& FailureReason() const { return failure_; }

    vcl::TStringList FCaptions;

    vcl::TPageControl* PageControl1;
    vcl::TTabSheet* TabSheet1;
    vcl::TPanel* Panel2;
    vcl::TListView* ListView1;
    vcl::TLabel* LabelFailure;
    vcl::TPanel* Panel4;
    vcl::TPanel* Panel5;
    vcl::TLabel* Label1;
    vcl::TSpinEdit* SpinEdit7;
    vcl::TPanel* Panel6;
    vcl::TLabel* Label2;
    vcl::TPanel* Panel7;
    vcl::TLabel* Label3;
    vcl::TEdit* Edit1;
    vcl::TButton* Button1;
    vcl::TButton* Button2;
    vcl::TButton* Button3;
    vcl::TButton* Button4;
    vcl::TButton* Button5;
    vcl::TButton* Button6;

  private:
    void ShowProcessMode();
    void ShowWindowMode();
    void ShowHolidayMode();
    void ShowEventMode();
    void ShowCommandMode();
    void ShowServiceMode();
    void SetUp(const char* caption, const char* tab);
    void AddColumn(const char* caption, int width, vcl::TAlignment alignment = vcl::taLeftJustify);
    void AddCaptionRows();
    void ListWmic(TTaskListMode mode, const std::string& query);
    void SetFailure(const std::string& reason);
    void FocusList();
    void SelectRow(vcl::TListItem* item);

    bool sorted_ = false;
    std::string failure_;
};

} // namespace scheduler
