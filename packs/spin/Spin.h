// The spin edit of the sample pack: an edit of a whole number with up and down
// arrows (and the Up and Down keys) that step it by Increment.
#pragma once

#include "win/StdCtrls.h"

namespace vcl {

class TSpinEdit : public TEdit {
  public:
    explicit TSpinEdit(TControl* parent);

    // With MinValue equal to MaxValue (both 0 at first) the value has no limits.
    int MinValue() const { return minValue_; }
    void SetMinValue(int value) { minValue_ = value; }
    int MaxValue() const { return maxValue_; }
    void SetMaxValue(int value) { maxValue_ = value; }
    // The text as a number; MinValue when it is none.
    int Value() const;
    // Kept within the limits; the text changes, which fires OnChange.
    void SetValue(int value);
    int Increment() const { return increment_; }
    void SetIncrement(int value) { increment_ = value; }
    // Off: only the arrows change the value.
    bool EditorEnabled() const { return editorEnabled_; }
    void SetEditorEnabled(bool value) { editorEnabled_ = value; }
    // A list of texts to step through instead of numbers ("AM", "PM"); empty for numbers.
    void SetItems(const TStringList& items);
    const TStringList& Items() const { return items_; }

    void UpClick();
    void DownClick();

  protected:
    void CreateParams(TCreateParams& params) override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DoExit() override;
    void AfterRecreate() override;

  private:
    int CheckValue(int value) const;
    void Step(int direction);
    void CreateArrows();
    void PlaceArrows();
    bool IsValidChar(char key) const;

    int minValue_ = 0, maxValue_ = 0, increment_ = 1;
    bool editorEnabled_ = true;
    TStringList items_;
    HWND arrows_ = nullptr;
};

} // namespace vcl
