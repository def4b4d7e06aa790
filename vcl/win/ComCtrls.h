// Common controls: page control with tab sheets, tool bar with tool buttons,
// status bar with panels, progress bar and date-time picker.
#pragma once

#include "rtl/DateUtils.h"
#include "win/Controls.h"

#include <memory>

namespace vcl {

class TImageList;
class TPageControl;

// A page of a page control. Its tab can be hidden while the page stays usable
// (it can still be the active page).
class TTabSheet : public TControl {
  public:
    explicit TTabSheet(TPageControl* pageControl);
    ~TTabSheet() override;

    TPageControl* PageControl() const { return pageControl_; }
    void SetText(const std::string& text) override;
    bool TabVisible() const { return tabVisible_; }
    void SetTabVisible(bool value);
    int PageIndex() const;
    void SetPageIndex(int index);
    // The tab's place among the visible tabs; -1 when its tab is hidden.
    int TabIndex() const;

  protected:
    void CreateParams(TCreateParams& params) override;

  private:
    friend class TPageControl;
    TPageControl* pageControl_;
    bool tabVisible_ = true;
};

using TTabChangingEvent = std::function<void(TObject* sender, bool& allowChange)>;

class TPageControl : public TControl {
  public:
    explicit TPageControl(TControl* parent);

    int PageCount() const { return static_cast<int>(pages_.size()); }
    TTabSheet* Pages(int index) const { return pages_.at(static_cast<size_t>(index)); }
    TTabSheet* ActivePage() const { return active_; }
    // Shows the page (also one without a tab); fires nothing.
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);

    // A tab chosen by the user (or by its mnemonic) fires OnChanging, which may
    // refuse, then OnChange.
    TTabChangingEvent OnChanging;
    TNotifyEvent OnChange;

  protected:
    void CreateParams(TCreateParams& params) override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool Notify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool DialogChar(char key) override;

  private:
    friend class TTabSheet;
    void UpdateTabs();
    void LayoutPages();
    void ShowPage(TTabSheet* page);
    TTabSheet* PageOfTab(int tab) const;

    std::vector<TTabSheet*> pages_;
    TTabSheet* active_ = nullptr;
};

class TToolBar;
enum TToolButtonStyle { tbsButton, tbsCheck, tbsSeparator, tbsDivider };

// A button of a tool bar (not a window of its own).
class TToolButton : public TComponent {
  public:
    explicit TToolButton(TToolBar* toolBar);
    ~TToolButton() override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& hint) { hint_ = hint; }
    TToolButtonStyle Style() const { return style_; }
    void SetStyle(TToolButtonStyle style);
    bool Down() const;
    void SetDown(bool value);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    int Command() const { return command_; }
    void Click();

    TNotifyEvent OnClick;

  private:
    friend class TToolBar;
    TToolBar* toolBar_;
    std::string caption_, hint_;
    int imageIndex_ = -1;
    TToolButtonStyle style_ = tbsButton;
    bool down_ = false, enabled_ = true, visible_ = true;
    int command_;
};

class TToolBar : public TControl {
  public:
    explicit TToolBar(TControl* parent);
    ~TToolBar() override;

    int ButtonCount() const { return static_cast<int>(buttons_.size()); }
    TToolButton* Buttons(int index) const { return buttons_.at(static_cast<size_t>(index)); }
    TImageList* Images() const { return images_; }
    void SetImages(TImageList* images);
    bool ShowCaptions() const { return showCaptions_; }
    void SetShowCaptions(bool value);
    int ButtonWidth() const { return buttonWidth_; }
    int ButtonHeight() const { return buttonHeight_; }
    void SetButtonSize(int width, int height);
    // Flat buttons show their edge only under the mouse; the default.
    bool Flat() const { return flat_; }
    void SetFlat(bool value);
    // The button's rectangle in the tool bar; empty for a hidden one.
    RECT ButtonRect(const TToolButton* button) const;

  protected:
    void CreateParams(TCreateParams& params) override;
    bool Notify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

  private:
    friend class TToolButton;
    void Rebuild();
    TToolButton* FindButton(int command) const;

    std::vector<TToolButton*> buttons_;
    TImageList* images_ = nullptr;
    bool showCaptions_ = false;
    bool flat_ = true;
    int buttonWidth_ = 23, buttonHeight_ = 22;
    std::string tip_;
};

enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };
class TStatusBar;

class TStatusPanel {
  public:
    const std::string& Text() const { return text_; }
    void SetText(const std::string& text);
    int Width() const { return width_; }
    void SetWidth(int width);
    TStatusPanelBevel Bevel() const { return bevel_; }
    void SetBevel(TStatusPanelBevel bevel);

  private:
    friend class TStatusBar;
    explicit TStatusPanel(TStatusBar& bar) : bar_(bar) {}
    TStatusBar& bar_;
    std::string text_;
    int width_ = 50;
    TStatusPanelBevel bevel_ = pbLowered;
};

// Aligned at the bottom; the last panel reaches the right edge.
class TStatusBar : public TControl {
  public:
    explicit TStatusBar(TControl* parent);
    ~TStatusBar() override;

    TStatusPanel* AddPanel();
    int PanelCount() const { return static_cast<int>(panels_.size()); }
    TStatusPanel* Panels(int index) const { return panels_.at(static_cast<size_t>(index)).get(); }
    void ClearPanels();
    // One text over the whole bar instead of the panels.
    bool SimplePanel() const { return simplePanel_; }
    void SetSimplePanel(bool value);
    const std::string& SimpleText() const { return simpleText_; }
    void SetSimpleText(const std::string& text);
    bool SizeGrip() const { return sizeGrip_; }
    void SetSizeGrip(bool value);

  protected:
    void CreateParams(TCreateParams& params) override;
    bool Notify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

  private:
    friend class TStatusPanel;
    void UpdatePanels();
    void UpdateText(int index);

    std::vector<std::unique_ptr<TStatusPanel>> panels_;
    bool simplePanel_ = false, sizeGrip_ = false;
    std::string simpleText_;
};

class TProgressBar : public TControl {
  public:
    explicit TProgressBar(TControl* parent);

    int Min() const { return min_; }
    int Max() const { return max_; }
    void SetMin(int value);
    void SetMax(int value);
    // Kept within Min..Max.
    int Position() const;
    void SetPosition(int value);
    int Step() const { return step_; }
    void SetStep(int value) { step_ = value; }
    void StepIt() { SetPosition(Position() + step_); }
    bool Smooth() const { return smooth_; }
    void SetSmooth(bool value);

  protected:
    void CreateParams(TCreateParams& params) override;
    void AfterRecreate() override;

  private:
    int min_ = 0, max_ = 100, step_ = 10;
    bool smooth_ = false;
    int saved_ = 0;
};

enum TDateTimeKind { dtkDate, dtkTime };
enum TDTDateMode { dmComboBox, dmUpDown };
enum TDTDateFormat { dfShort, dfLong };

// Setting the value from code fires nothing; a change by the user fires OnChange.
class TDateTimePicker : public TControl {
  public:
    explicit TDateTimePicker(TControl* parent);

    TDateTime DateTime() const;
    void SetDateTime(TDateTime value);
    // The whole day, keeping the time of day; the time of day, keeping the day.
    TDateTime Date() const;
    void SetDate(TDateTime value);
    TDateTime Time() const;
    void SetTime(TDateTime value);
    TDateTimeKind Kind() const { return kind_; }
    void SetKind(TDateTimeKind kind);
    TDTDateMode DateMode() const { return dateMode_; }
    void SetDateMode(TDTDateMode mode);
    TDTDateFormat DateFormat() const { return dateFormat_; }
    void SetDateFormat(TDTDateFormat format);
    // A picture of the system's date-time picker ("dd/MM/yyyy", "HH:mm"); empty for the kind's own.
    const std::string& Format() const { return format_; }
    void SetFormat(const std::string& format);

    TNotifyEvent OnChange;

  protected:
    void CreateParams(TCreateParams& params) override;
    bool Notify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool WantsKey(WORD key) const override;
    bool WantsChars() const override { return true; }
    void BeforeRecreate() override { saved_ = DateTime(); }
    void AfterRecreate() override;

  private:
    TDateTimeKind kind_ = dtkDate;
    TDTDateMode dateMode_ = dmComboBox;
    TDTDateFormat dateFormat_ = dfShort;
    std::string format_;
    TDateTime saved_ = 0;
};

} // namespace vcl
