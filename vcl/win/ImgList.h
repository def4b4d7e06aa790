// A list of small pictures of one size, as tool bars and list views show them.
#pragma once

#include "win/Classes.h"
#include "win/Graphics.h"

#include <commctrl.h>

namespace vcl {

class TImageList : public TComponent {
  public:
    explicit TImageList(TComponent* owner, int width = 16, int height = 16);
    ~TImageList() override;

    int Width() const { return width_; }
    int Height() const { return height_; }
    HIMAGELIST Handle() const { return handle_; }
    int Count() const;
    // The pictures are copied; the caller keeps its bitmaps and icons. Each
    // returns the new picture's index, -1 on failure.
    int Add(HBITMAP image, HBITMAP mask = nullptr);
    // Pixels of the mask colour become transparent.
    int AddMasked(HBITMAP image, TColor maskColor);
    int AddIcon(HICON icon);
    void Delete(int index);
    void Clear();
    void Draw(HDC dc, int x, int y, int index) const;
    // A new icon of the picture (the caller destroys it); nullptr for a bad index.
    HICON GetIcon(int index) const;

  private:
    int width_, height_;
    HIMAGELIST handle_;
};

} // namespace vcl
