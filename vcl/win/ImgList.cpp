/*
 * Wraps a system image list created with 32-bit colour and a mask, starting with room for 4
 * pictures and growing by 4. Each method forwards to the matching ImageList_ call on the handle
 * made in the constructor, which the destructor frees.
 */
#include "win/ImgList.h"

namespace vcl {

TImageList::TImageList(TComponent* owner, int width, int height)
    : TComponent(owner), width_(width), height_(height),
      handle_(ImageList_Create(width, height, ILC_COLOR32 | ILC_MASK, 4, 4)) {}

TImageList::~TImageList() {
    if (handle_) ImageList_Destroy(handle_);
}

int TImageList::Count() const {
    return ImageList_GetImageCount(handle_);
}

int TImageList::Add(HBITMAP image, HBITMAP mask) {
    return ImageList_Add(handle_, image, mask);
}

int TImageList::AddMasked(HBITMAP image, TColor maskColor) {
    return ImageList_AddMasked(handle_, image, ColorToRGB(maskColor));
}

int TImageList::AddIcon(HICON icon) {
    // Index -1 makes ImageList_ReplaceIcon append the icon instead of replacing one.
    return ImageList_ReplaceIcon(handle_, -1, icon);
}

void TImageList::Delete(int index) {
    ImageList_Remove(handle_, index);
}

void TImageList::Clear() {
    // -1 removes every picture.
    ImageList_Remove(handle_, -1);
}

void TImageList::Draw(HDC dc, int x, int y, int index) const {
    ImageList_Draw(handle_, index, dc, x, y, ILD_NORMAL);
}

HICON TImageList::GetIcon(int index) const {
    // An out-of-range index is refused here, before the list is asked.
    if (index < 0 || index >= Count()) return nullptr;
    return ImageList_GetIcon(handle_, index, ILD_NORMAL);
}

} // namespace vcl
