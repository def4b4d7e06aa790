/*
 * Runs print jobs for one shared TPrinter through a TPrintDevice, made by an installed factory or
 * else opened on the chosen printer's device context. BeginDoc opens the job and its first page,
 * NewPage and EndDoc close pages, and a set device_ marks a job in progress; failures abort and
 * rethrow. The canvas holds the page's DC only between StartPage and FinishPage. TPrinterTextFile
 * lays text out line by line on that canvas, breaking pages as needed, and the dialogs go through
 * an installed handler or PrintDlgA.
 */
#include "win/Printers.h"

#include <commdlg.h>
#include <winspool.h>

#include <algorithm>
#include <cstring>

namespace vcl {

namespace {

PrintDeviceFactory& DeviceFactory() {
    static auto* factory = new PrintDeviceFactory;
    return *factory;
}

PrintDialogHandler& DialogHandler() {
    static auto* handler = new PrintDialogHandler;
    return *handler;
}

std::string DefaultPrinterName() {
    DWORD size = 0;
    // The first call only reports the needed size, terminator included; a size of 0 means no
    // default printer.
    GetDefaultPrinterA(nullptr, &size);
    if (size == 0) return "";
    std::string name(size, '\0');
    if (!GetDefaultPrinterA(name.data(), &size)) return "";
    // Cuts the string back to its text, dropping the terminator and any slack.
    name.resize(std::strlen(name.c_str()));
    return name;
}

class SystemPrintDevice : public TPrintDevice {
  public:
    SystemPrintDevice(const std::string& name, HGLOBAL devMode) {
        if (name.empty()) throw EPrinter("There is no default printer currently selected");
        // The DEVMODE from the dialog, if any, shapes the DC; it is unlocked right after
        // CreateDCA.
        auto* mode = devMode ? static_cast<DEVMODEA*>(GlobalLock(devMode)) : nullptr;
        dc_ = CreateDCA(nullptr, name.c_str(), nullptr, mode);
        if (mode) GlobalUnlock(devMode);
        if (!dc_) throw EPrinter("Printer selected is not valid");
    }
    ~SystemPrintDevice() override { DeleteDC(dc_); }
    void BeginDoc(const std::string& title) override {
        DOCINFOA info{};
        info.cbSize = sizeof info;
        info.lpszDocName = title.c_str();
        if (StartDocA(dc_, &info) <= 0) throw EPrinter("Printing could not start");
    }
    HDC BeginPage() override {
        if (::StartPage(dc_) <= 0) throw EPrinter("Printing could not start a page");
        return dc_;
    }
    void EndPage() override {
        if (::EndPage(dc_) <= 0) throw EPrinter("Printing could not finish a page");
    }
    void EndDoc() override {
        if (::EndDoc(dc_) <= 0) throw EPrinter("Printing could not finish");
    }
    void Abort() override { AbortDoc(dc_); }
    int PixelsPerInch() override { return GetDeviceCaps(dc_, LOGPIXELSY); }
    SIZE PageSize() override { return SIZE{GetDeviceCaps(dc_, HORZRES), GetDeviceCaps(dc_, VERTRES)}; }

  private:
    HDC dc_ = nullptr;
};

} // namespace

PrintDeviceFactory SetPrintDeviceFactory(PrintDeviceFactory factory) {
    PrintDeviceFactory previous = std::move(DeviceFactory());
    DeviceFactory() = std::move(factory);
    return previous;
}

PrintDialogHandler SetPrintDialogHandler(PrintDialogHandler handler) {
    PrintDialogHandler previous = std::move(DialogHandler());
    DialogHandler() = std::move(handler);
    return previous;
}

// ---- TPrinter ----

TPrinter* Printer() {
    static auto* printer = new TPrinter;
    return printer;
}

TPrinter::TPrinter() = default;

TPrinter::~TPrinter() {
    canvas_.SetHandle(nullptr);
    if (devMode_) GlobalFree(devMode_);
    if (devNames_) GlobalFree(devNames_);
}

std::string TPrinter::PrinterName() const {
    if (devNames_) {
        if (auto* names = static_cast<DEVNAMES*>(GlobalLock(devNames_))) {
            std::string name = reinterpret_cast<const char*>(names) + names->wDeviceOffset;
            GlobalUnlock(devNames_);
            return name;
        }
    }
    return DefaultPrinterName();
}

void TPrinter::BeginDoc() {
    if (device_) throw EPrinter("Printing in progress");
    std::unique_ptr<TPrintDevice> device =
        DeviceFactory() ? DeviceFactory()() : std::make_unique<SystemPrintDevice>(PrinterName(), devMode_);
    // The device is stored only after its BeginDoc succeeds, so a failed start leaves no job in
    // progress.
    device->BeginDoc(Title);
    device_ = std::move(device);
    pageNumber_ = 0;
    try {
        StartPage();
    } catch (...) {
        // A failed first page aborts, which clears device_, before the error goes on.
        Abort();
        throw;
    }
}

// Logical units are pixels of the screen, so fonts and sizes read as on the screen.
void TPrinter::StartPage() {
    HDC dc = device_->BeginPage();
    ++pageNumber_;
    // With a 96 dpi screen and a 600 dpi printer, one logical unit spans 600/96 device pixels, and
    // a 4800 x 6600 device page becomes 768 x 1056 units. The max keeps MulDiv from dividing by
    // zero.
    int screen = ScreenPixelsPerInch(), device = std::max(device_->PixelsPerInch(), 1);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, screen, screen, nullptr);
    SetViewportExtEx(dc, device, device, nullptr);
    SIZE page = device_->PageSize();
    pageWidth_ = MulDiv(page.cx, screen, device);
    pageHeight_ = MulDiv(page.cy, screen, device);
    canvas_.SetHandle(dc);
}

void TPrinter::FinishPage() {
    // The canvas lets go of the DC before the page ends, so nothing draws between pages.
    canvas_.SetHandle(nullptr);
    device_->EndPage();
}

void TPrinter::NewPage() {
    if (!device_) throw EPrinter("Printing not in progress");
    FinishPage();
    StartPage();
}

void TPrinter::EndDoc() {
    if (!device_) throw EPrinter("Printing not in progress");
    try {
        FinishPage();
        device_->EndDoc();
    } catch (...) {
        Abort();
        throw;
    }
    // On success the device is destroyed, which for the system device deletes its DC.
    device_.reset();
}

void TPrinter::Abort() {
    canvas_.SetHandle(nullptr);
    if (!device_) return;
    // device_ is emptied before the device's Abort, so a second Abort finds no job; the device is
    // destroyed on return, even if Abort throws.
    std::unique_ptr<TPrintDevice> device = std::move(device_);
    device->Abort();
}

bool TPrinter::RunDialog(bool setup) {
    PRINTDLGA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = GetActiveWindow();
    dialog.hDevMode = devMode_;
    dialog.hDevNames = devNames_;
    dialog.Flags = setup ? PD_PRINTSETUP : (PD_NOPAGENUMS | PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE);
    dialog.nCopies = 1;
    bool ok = PrintDlgA(&dialog) != FALSE;
    // The handles are taken back whatever the outcome; the destructor frees whichever ones are
    // held at the end.
    devMode_ = dialog.hDevMode;
    devNames_ = dialog.hDevNames;
    return ok;
}

// ---- TPrinterTextFile ----

TPrinterTextFile::~TPrinterTextFile() {
    if (open_) Printer()->Abort();
}

void TPrinterTextFile::Rewrite() {
    if (open_) Printer()->Abort();
    // Cleared before BeginDoc so that a failing start leaves the file closed.
    open_ = false;
    Printer()->BeginDoc();
    open_ = true;
    x_ = y_ = lineHeight_ = 0;
}

int TPrinterTextFile::FontHeight() {
    return Printer()->Canvas().TextHeight("0");
}

void TPrinterTextFile::NewLine() {
    // Advances by the tallest piece on the line, or by one font height for an empty line.
    y_ += lineHeight_ > 0 ? lineHeight_ : FontHeight();
    x_ = 0;
    lineHeight_ = 0;
}

void TPrinterTextFile::Write(const std::string& text) {
    if (!open_) throw EPrinter("File not open");
    TPrinter& printer = *Printer();
    TCanvas& canvas = printer.Canvas();
    size_t start = 0;
    // A trailing break leaves start at the end, where an empty piece and no further break end the
    // loop.
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!piece.empty()) {
            int height = FontHeight();
            // Pages break only at the start of a line with something already on the page, so the
            // first line on a page always prints, even if it is too tall.
            if (x_ == 0 && y_ > 0 && y_ + height > printer.PageHeight()) {
                printer.NewPage();
                y_ = 0;
            }
            lineHeight_ = std::max(lineHeight_, height);
            // Tab stops fall every eight widths of "0": with a width of 7, tab is 56, and x_ at 60
            // moves to (60/56 + 1) * 56 = 112.
            int tab = 8 * std::max(canvas.TextWidth("0"), 1);
            size_t from = 0;
            for (;;) {
                size_t stop = piece.find('\t', from);
                std::string part =
                    piece.substr(from, stop == std::string::npos ? std::string::npos : stop - from);
                if (!part.empty()) {
                    canvas.TextOut(x_, y_, part);
                    x_ += canvas.TextWidth(part);
                }
                if (stop == std::string::npos) break;
                x_ = (x_ / tab + 1) * tab;
                from = stop + 1;
            }
        }
        if (end == std::string::npos) break;
        NewLine();
        start = end + 1;
        // A "\r\n" pair counts as one break.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
}

void TPrinterTextFile::Writeln(const std::string& text) {
    Write(text);
    if (!open_) throw EPrinter("File not open");
    NewLine();
}

void TPrinterTextFile::Close() {
    if (!open_) return;
    // Cleared first so that a failing EndDoc, which aborts the job itself, still leaves the file
    // closed.
    open_ = false;
    Printer()->EndDoc();
}

// ---- Dialogs ----

bool TPrintDialog::Execute() {
    // The handler receives false for the print dialog and true for printer setup.
    return DialogHandler() ? DialogHandler()(false) : Printer()->RunDialog(false);
}

bool TPrinterSetupDialog::Execute() {
    return DialogHandler() ? DialogHandler()(true) : Printer()->RunDialog(true);
}

} // namespace vcl
