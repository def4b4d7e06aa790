/*
 * Implements a drive combo box, a directory list and a file list that can be chained in that
 * order, plus MatchesMasks for filtering file names. Each link is a pair of raw pointers, one on
 * each side; setting a link first clears the partners' old links, and each destructor clears the
 * pointer its partner holds to it. Choosing a drive moves the linked directory list to that drive.
 * Setting a directory makes it the process's current folder, rebuilds the tree, updates the combo
 * without sending the change back, and points the linked file list at the same folder.
 */
#include "win/FileCtrl.h"

#include "rtl/Paths.h"
#include "rtl/Strings.h"
#include "win/Files.h"

#include <algorithm>

namespace vcl {

namespace {

char LowerLetter(char c) {
    // Changes only ASCII letters, which is all that drive letters need.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The drive of the process's current folder; 'c' when that is a network path.
char CurrentDrive() {
    char dir[MAX_PATH + 1] = {};
    DWORD n = GetCurrentDirectoryA(sizeof dir, dir);
    // GetCurrentDirectoryA returns the needed size when the buffer is too small, so the n < sizeof
    // test rejects that case; a network path has no ':' at index 1.
    if (n >= 2 && n < sizeof dir && dir[1] == ':') return LowerLetter(dir[0]);
    return 'c';
}

// Only drives that answer at once are asked for their volume's name: an empty
// floppy or card reader would keep the list waiting.
std::string DriveText(char letter) {
    // For 'd' the root is "d:\" and the text "d:"; a named fixed drive reads like "c: [data]",
    // with the volume name lowercased.
    std::string root = std::string(1, letter) + ":\\";
    std::string text = std::string(1, letter) + ":";
    UINT type = GetDriveTypeA(root.c_str());
    if (type != DRIVE_FIXED && type != DRIVE_REMOTE && type != DRIVE_RAMDISK) return text;
    char volume[MAX_PATH + 1] = {};
    // The error mode keeps the system from showing an error box for a drive that fails, and is put
    // back right afterwards.
    UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    BOOL ok =
        GetVolumeInformationA(root.c_str(), volume, sizeof volume, nullptr, nullptr, nullptr, nullptr, 0);
    SetErrorMode(oldMode);
    if (ok && volume[0]) text += " [" + AnsiLowerCase(volume) + "]";
    return text;
}

// '*' any run of characters, '?' any one; both texts already upper-cased.
bool MatchesGlob(const std::string& name, const std::string& mask) {
    // On a mismatch, the match resumes one name character further after the last '*'. Example:
    // "AB.TXT" against "*.TXT" retries from A, then B, then matches ".TXT"; trailing stars in the
    // mask then match nothing.
    size_t n = 0, m = 0, starMask = std::string::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || mask[m] == name[n])) {
            ++n, ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (starMask != std::string::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

// A full path without a trailing '\' except at a drive's root; empty when the
// system cannot make one.
std::string FullFolderPath(const std::string& path) {
    char buffer[MAX_PATH * 2];
    DWORD n = GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
    // GetFullPathNameA returns the needed size when the buffer is too small, so a result that does
    // not fit counts as failure.
    if (n == 0 || n >= sizeof buffer) return "";
    std::string full(buffer, n);
    // The root keeps its '\' because "c:" alone names the drive's current folder, not its root.
    if (!(full.size() == 3 && full[1] == ':')) full = ExcludeTrailingPathDelimiter(full);
    return full;
}

std::string CurrentFolder() {
    return FullFolderPath(".");
}

std::vector<std::string> SortedNames(std::vector<std::string> names) {
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return AnsiCompareText(a, b) < 0; });
    return names;
}

// Fills a list box with one redraw at the end.
void FillItems(TListBox& list, const std::vector<std::string>& texts) {
    HWND wnd = list.Handle();
    // Redrawing is switched off while the items are replaced and then invalidated, since turning
    // redraw back on does not repaint by itself.
    SendMessageA(wnd, WM_SETREDRAW, FALSE, 0);
    list.Items().Clear();
    for (const std::string& text : texts)
        list.Items().Add(text);
    SendMessageA(wnd, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(wnd, nullptr, TRUE);
}

} // namespace

bool MatchesMasks(const std::string& name, const std::string& masks) {
    std::string upper = AnsiUpperCase(name);
    bool any = false;
    size_t start = 0;
    // The masks are separated by ';' and trimmed, and empty pieces are skipped; the <= test lets
    // the piece after the last ';' be checked. "*.*" matches names without a dot too, which the
    // glob alone would not. With no non-empty mask, every name matches.
    while (start <= masks.size()) {
        size_t end = masks.find(';', start);
        if (end == std::string::npos) end = masks.size();
        std::string mask = Trim(masks.substr(start, end - start));
        start = end + 1;
        if (mask.empty()) continue;
        any = true;
        if (mask == "*.*" || MatchesGlob(upper, AnsiUpperCase(mask))) return true;
    }
    return !any;
}

// ---- TDriveComboBox ----

TDriveComboBox::TDriveComboBox(TControl* parent) : TComboBox(parent), drive_(CurrentDrive()) {
    // A drop-down list only lets the user pick listed drives.
    SetStyle(csDropDownList);
    BuildList();
}

TDriveComboBox::~TDriveComboBox() {
    if (dirList_) dirList_->driveCombo_ = nullptr;
}

void TDriveComboBox::SetDirList(TDirectoryListBox* list) {
    if (dirList_) dirList_->driveCombo_ = nullptr;
    dirList_ = list;
    if (!list) return;
    // A directory list has at most one combo, so its previous combo is unlinked before it is
    // linked to this one and moved to this combo's drive.
    if (list->driveCombo_ && list->driveCombo_ != this) list->driveCombo_->dirList_ = nullptr;
    list->driveCombo_ = this;
    list->SetDrive(drive_);
}

void TDriveComboBox::BuildList() {
    letters_.clear();
    Items().Clear();
    DWORD mask = GetLogicalDrives();
    // Bit i of the logical-drive mask stands for drive 'a'+i. letters_ and Items stay parallel by
    // index, which SelectDriveItem and Notify rely on.
    for (int i = 0; i < 26; ++i) {
        if (!(mask & (1u << i))) continue;
        char letter = static_cast<char>('a' + i);
        letters_.push_back(letter);
        Items().Add(DriveText(letter));
    }
    SelectDriveItem();
}

void TDriveComboBox::SelectDriveItem() {
    int index = -1;
    for (size_t i = 0; i < letters_.size(); ++i)
        if (letters_[i] == drive_) index = static_cast<int>(i);
    // If the drive is not in the list, the index is -1, which clears the selection.
    SetItemIndex(index);
}

void TDriveComboBox::SetDrive(char drive) {
    drive = LowerLetter(drive);
    auto known = [&] {
        for (char letter : letters_)
            if (letter == drive) return true;
        return false;
    };
    // An unknown letter causes one rebuild, so a drive added since the last build is found; if it
    // is still unknown, SetDrive throws. The same drive only reselects its row and fires no
    // events.
    if (!known()) BuildList();
    if (!known()) throw EInvalidOperation(std::string("Drive ") + drive + ": does not exist");
    if (drive == drive_) {
        SelectDriveItem();
        return;
    }
    drive_ = drive;
    SelectDriveItem();
    DriveChanged();
}

void TDriveComboBox::DriveChanged() {
    if (dirList_) dirList_->SetDrive(drive_);
    if (OnChange) OnChange(this);
}

bool TDriveComboBox::Notify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // A selection fires DriveChanged only when the drive actually changes, and Click on every
    // selection.
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE) {
        int index = ItemIndex();
        if (index >= 0 && index < static_cast<int>(letters_.size()) &&
            letters_[static_cast<size_t>(index)] != drive_) {
            drive_ = letters_[static_cast<size_t>(index)];
            DriveChanged();
        }
        Click();
        return true;
    }
    return TComboBox::Notify(message, wParam, lParam, result);
}

// ---- TDirectoryListBox ----

TDirectoryListBox::TDirectoryListBox(TControl* parent) : TListBox(parent), directory_(CurrentFolder()) {
    RecreateWnd();
    // FontChanged returns at once without a window handle, so it runs after RecreateWnd.
    FontChanged();
    BuildList();
}

TDirectoryListBox::~TDirectoryListBox() {
    if (driveCombo_) driveCombo_->dirList_ = nullptr;
    if (fileList_) fileList_->dirList_ = nullptr;
}

void TDirectoryListBox::CreateParams(TCreateParams& params) {
    TListBox::CreateParams(params);
    // Sorting is removed because rows are in tree order and must stay parallel to paths_ and
    // levels_. The rows are owner-drawn at a fixed height so they can be indented, and keep their
    // strings for DrawRow.
    params.Style = (params.Style & ~static_cast<DWORD>(LBS_SORT)) | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
}

void TDirectoryListBox::FontChanged() {
    if (!HandleAllocated()) return;
    HDC dc = GetDC(Handle());
    HGDIOBJ old = SelectObject(dc, Font().Handle());
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(Handle(), dc);
    // Each row is the font's text height plus 2 pixels.
    SendMessageA(Handle(), LB_SETITEMHEIGHT, 0, tm.tmHeight + 2);
}

char TDirectoryListBox::Drive() const {
    // Returns '\0' for a network folder, which has no drive letter.
    return directory_.size() >= 2 && directory_[1] == ':' ? LowerLetter(directory_[0]) : '\0';
}

void TDirectoryListBox::SetDrive(char drive) {
    drive = LowerLetter(drive);
    if (drive == Drive()) return;
    // The drive's own current folder, or its root when that folder is gone.
    std::string folder = FullFolderPath(std::string(1, drive) + ":");
    if (folder.empty() || !DirectoryExists(folder)) folder = std::string(1, drive) + ":\\";
    SetDirectory(folder);
}

void TDirectoryListBox::SetDirectory(const std::string& path) {
    std::string full = path.empty() ? "" : FullFolderPath(path);
    // Both checks throw before any state changes. Even an unchanged folder is made the process's
    // current folder again.
    if (full.empty() || !DirectoryExists(full)) throw EInvalidOperation("Folder not found: " + path);
    if (!SetCurrentDirectoryA(full.c_str())) throw EInvalidOperation("Cannot open folder " + full);
    if (full == directory_) return;
    directory_ = full;
    BuildList();
    // The combo's fields are set directly instead of through its SetDrive, so the drive is not
    // sent back to this list; the combo's OnChange still fires.
    if (driveCombo_ && Drive() && Drive() != driveCombo_->drive_) {
        driveCombo_->drive_ = Drive();
        driveCombo_->SelectDriveItem();
        if (driveCombo_->OnChange) driveCombo_->OnChange(driveCombo_);
    }
    if (fileList_) fileList_->SetDirectory(directory_);
    if (OnChange) OnChange(this);
}

void TDirectoryListBox::SetFileList(TFileListBox* list) {
    if (fileList_) fileList_->dirList_ = nullptr;
    fileList_ = list;
    if (!list) return;
    // Mirrors SetDirList: each file list is linked to at most one directory list, and is then
    // pointed at this list's folder.
    if (list->dirList_ && list->dirList_ != this) list->dirList_->fileList_ = nullptr;
    list->dirList_ = this;
    list->SetDirectory(directory_);
}

std::string TDirectoryListBox::GetItemPath(int index) const {
    if (index < 0 || index >= static_cast<int>(paths_.size()))
        throw EStringListError("List index out of bounds");
    return paths_[static_cast<size_t>(index)];
}

void TDirectoryListBox::Update() {
    BuildList();
    if (fileList_) fileList_->Update();
}

void TDirectoryListBox::BuildList() {
    paths_.clear();
    levels_.clear();
    std::vector<std::string> texts;
    // The root: "c:\" or "\\server\share".
    size_t rootEnd = 0;
    // Example: "c:\Work\Src" gives "c:\" at level 0, "Work" at 1 and "Src" at 2 (the current row,
    // index 2), then the sorted subfolders at level 3. "\\srv\share\a" gives the root
    // "\\srv\share" and "a" at level 1.
    if (directory_.size() >= 2 && directory_[1] == ':') {
        rootEnd = 3;
        texts.push_back(std::string(1, LowerLetter(directory_[0])) + ":\\");
        paths_.push_back(directory_.substr(0, 2) + "\\");
    } else {
        rootEnd = directory_.find('\\', directory_.find('\\', 2) + 1);
        if (rootEnd == std::string::npos) rootEnd = directory_.size();
        texts.push_back(directory_.substr(0, rootEnd));
        paths_.push_back(directory_.substr(0, rootEnd));
        ++rootEnd;
    }
    levels_.push_back(0);
    for (size_t start = rootEnd; start < directory_.size();) {
        size_t end = directory_.find('\\', start);
        if (end == std::string::npos) end = directory_.size();
        texts.push_back(directory_.substr(start, end - start));
        paths_.push_back(directory_.substr(0, end));
        // Each ancestor row is one level deeper than the row before it, so its level equals its
        // index.
        levels_.push_back(static_cast<int>(levels_.size()));
        start = end + 1;
    }
    int current = static_cast<int>(paths_.size()) - 1;
    std::vector<std::string> children;
    TSearchRec rec;
    for (int rc = FindFirst(IncludeTrailingPathDelimiter(directory_) + "*", faDirectory, rec); rc == 0;
         rc = FindNext(rec))
        if ((rec.Attr & faDirectory) && rec.Name != "." && rec.Name != "..") children.push_back(rec.Name);
    FindClose(rec);
    for (const std::string& name : SortedNames(children)) {
        texts.push_back(name);
        paths_.push_back(IncludeTrailingPathDelimiter(directory_) + name);
        levels_.push_back(current + 1);
    }
    FillItems(*this, texts);
    SetItemIndex(current);
}

void TDirectoryListBox::DrawRow(const DRAWITEMSTRUCT& item) {
    // itemID is -1 when an empty list draws its focus.
    if (item.itemID == static_cast<UINT>(-1) || item.itemID >= paths_.size()) return;
    HDC dc = item.hDC;
    RECT r = item.rcItem;
    bool selected = (item.itemState & ODS_SELECTED) != 0;
    FillRect(dc, &r, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    std::string text = Items()[static_cast<int>(item.itemID)];
    HGDIOBJ old = SelectObject(dc, Font().Handle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT textRect = r;
    // Rows are indented 10 pixels per level, plus a 2-pixel margin.
    textRect.left += 2 + levels_[item.itemID] * 10;
    DrawTextA(dc, text.c_str(), -1, &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SelectObject(dc, old);
    if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &r);
}

bool TDirectoryListBox::Notify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_DRAWITEM) {
        DrawRow(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        result = TRUE;
        return true;
    }
    // A double click opens the clicked row, whether it is an ancestor or a child; SetDirectory
    // throws if that folder is gone.
    if (message == WM_COMMAND && HIWORD(wParam) == LBN_DBLCLK) {
        int index = ItemIndex();
        if (index >= 0 && index < static_cast<int>(paths_.size()))
            SetDirectory(paths_[static_cast<size_t>(index)]);
    }
    return TListBox::Notify(message, wParam, lParam, result);
}

// ---- TFileListBox ----

TFileListBox::TFileListBox(TControl* parent) : TListBox(parent), directory_(CurrentFolder()) {
    Update();
}

TFileListBox::~TFileListBox() {
    if (dirList_) dirList_->fileList_ = nullptr;
}

void TFileListBox::SetDirectory(const std::string& path) {
    std::string full = FullFolderPath(path);
    // If the system cannot resolve the path, it is kept as given; it is not checked for existence
    // here.
    directory_ = full.empty() ? path : full;
    Update();
}

void TFileListBox::SetMask(const std::string& mask) {
    mask_ = mask;
    Update();
}

std::string TFileListBox::FileName() {
    int index = ItemIndex();
    if (index < 0 || index >= Items().Count()) return "";
    // Joins the folder and the selected name; returns "" when no row is selected.
    return IncludeTrailingPathDelimiter(directory_) + Items()[index];
}

void TFileListBox::Update() {
    std::vector<std::string> names;
    TSearchRec rec;
    for (int rc = FindFirst(IncludeTrailingPathDelimiter(directory_) + "*", faReadOnly | faArchive, rec);
         rc == 0; rc = FindNext(rec))
        if (!(rec.Attr & faDirectory) && MatchesMasks(rec.Name, mask_)) names.push_back(rec.Name);
    FindClose(rec);
    FillItems(*this, SortedNames(names));
}

} // namespace vcl
