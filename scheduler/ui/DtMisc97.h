// The month calendar's companion sets: day names, month names, colours, and the
// date object of its valid-date list. Each tells its owner when a value really
// changes.
#pragma once

#include "rtl/DateUtils.h"
#include "win/Graphics.h"

#include <array>
#include <functional>
#include <string>

namespace scheduler {

// Seven names, Monday first, two characters at most.
class TDayName {
  public:
    TDayName();
    const std::string& Name(int isoWeekday) const { return names_.at(static_cast<size_t>(isoWeekday - 1)); }
    void SetName(int isoWeekday, const std::string& name);
    TDayName& operator=(const TDayName& other);
    std::function<void()> OnChange;

  private:
    std::array<std::string, 7> names_;
};

// Twelve names, January first, fifteen characters at most.
class TMonthName {
  public:
    TMonthName();
    const std::string& Name(int month) const { return names_.at(static_cast<size_t>(month - 1)); }
    void SetName(int month, const std::string& name);
    TMonthName& operator=(const TMonthName& other);
    std::function<void()> OnChange;

  private:
    std::array<std::string, 12> names_;
};

class TCalendarColors {
  public:
    vcl::TColor ColorArrow() const { return arrow_; }
    vcl::TColor ColorDates() const { return dates_; }
    vcl::TColor ColorWeekEnd() const { return weekEnd_; }
    vcl::TColor ColorTitle() const { return title_; }
    vcl::TColor ColorValid() const { return valid_; }
    void SetColorArrow(vcl::TColor c) { Set(arrow_, c); }
    void SetColorDates(vcl::TColor c) { Set(dates_, c); }
    void SetColorWeekEnd(vcl::TColor c) { Set(weekEnd_, c); }
    void SetColorTitle(vcl::TColor c) { Set(title_, c); }
    void SetColorValid(vcl::TColor c) { Set(valid_, c); }
    TCalendarColors& operator=(const TCalendarColors& other);
    std::function<void()> OnChange;

  private:
    void Set(vcl::TColor& field, vcl::TColor value);
    vcl::TColor arrow_ = vcl::clBlack, dates_ = vcl::clBlack, weekEnd_ = vcl::clRed, title_ = vcl::clNavy,
                valid_ = vcl::clBlue;
};

struct tDateObject {
    vcl::TDateTime Date = 0;
};

} // namespace scheduler
