// The window of obsplanner: today's sunrise, transit and sunset with the
// schedule entries made of them, refreshed every second.
#pragma once

#include "Planner.h"

#include "win/Buttons.h"
#include "win/ExtCtrls.h"
#include "win/Forms.h"
#include "win/StdCtrls.h"

#include <memory>

class TForm1 : public vcl::TForm {
  public:
    explicit TForm1(vcl::TComponent* owner);

    void FormCreate(vcl::TObject* sender);
    void Timer1Timer(vcl::TObject* sender);
    void Button1Click(vcl::TObject* sender);
    void BitBtn1Click(vcl::TObject* sender);
    // Reads autosched.cfg from the working folder and sizes the window for it.
    void ReadSchedulerConfig();

    vcl::TBevel* Bevel1;
    vcl::TBevel* Bevel2;
    vcl::TBevel* Bevel3;
    vcl::TLabel* Label1;
    vcl::TLabel* Label2;
    vcl::TLabel* Label9;
    vcl::TLabel* Label3;
    vcl::TLabel* Label10;
    vcl::TLabel* Label4;
    vcl::TButton* Button1;
    vcl::TBitBtn* BitBtn1;
    vcl::TTimer* Timer1;

  private:
    planner::SchedulerSettings settings_;
    std::unique_ptr<planner::ObservationPlanner> planner_;
};
