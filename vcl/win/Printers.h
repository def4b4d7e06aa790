// Printing: the print and printer set-up dialogs, the printer as a canvas of
// pages, and text printed line by line.
//
// The printer's canvas counts in pixels of the screen (its fonts have the sizes
// they have on the screen); the system scales them to the printer's resolution.
#pragma once

#include "win/Canvas.h"
#include "win/Classes.h"

#include <memory>

namespace vcl {

class EPrinter : public Exception {
    using Exception::Exception;
};

// Where pages go: the system's printer, or a stand-in of a test.
class TPrintDevice {
  public:
    virtual ~TPrintDevice() = default;
    virtual void BeginDoc(const std::string& title) = 0;
    // The context to draw the next page on, in its own pixels.
    virtual HDC BeginPage() = 0;
    virtual void EndPage() = 0;
    virtual void EndDoc() = 0;
    // Throws the document away.
    virtual void Abort() = 0;
    // Pixels per inch of the device, and the printable part of a page in them.
    virtual int PixelsPerInch() = 0;
    virtual SIZE PageSize() = 0;
};

// Test seam: the devices that documents are printed on; an empty factory
// restores the system's printer. Returns the factory that was in place.
using PrintDeviceFactory = std::function<std::unique_ptr<TPrintDevice>()>;
PrintDeviceFactory SetPrintDeviceFactory(PrintDeviceFactory factory);

class TPrinter {
  public:
    TPrinter();
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // The printer chosen in the dialogs; the system's default until then.
    std::string PrinterName() const;
    // The name the job has in the printer's queue.
    std::string Title;

    // Raises EPrinter when no printer can be opened or a document is open.
    void BeginDoc();
    void NewPage();
    // Ejects the last page.
    void EndDoc();
    void Abort();
    bool Printing() const { return device_ != nullptr; }
    // 1 on the first page.
    int PageNumber() const { return pageNumber_; }
    // The printable area in the canvas's pixels.
    int PageWidth() const { return pageWidth_; }
    int PageHeight() const { return pageHeight_; }
    TCanvas& Canvas() { return canvas_; }

  private:
    friend class TPrintDialog;
    friend class TPrinterSetupDialog;
    void StartPage();
    void FinishPage();
    bool RunDialog(bool setup);
    // DEVMODE and DEVNAMES of the printer chosen in a dialog.
    HGLOBAL devMode_ = nullptr, devNames_ = nullptr;
    std::unique_ptr<TPrintDevice> device_;
    TCanvas canvas_;
    int pageNumber_ = 0, pageWidth_ = 0, pageHeight_ = 0;
};

// The program's one printer.
TPrinter* Printer();

// Text sent to the printer as to a text file: lines one under the other in the
// font the canvas has when each is written, a new page when the next line does
// not fit. CR LF, LF and CR inside a text break lines; tabs go to every eighth
// character.
class TPrinterTextFile {
  public:
    TPrinterTextFile() = default;
    // A document still open is thrown away.
    ~TPrinterTextFile();
    TPrinterTextFile(const TPrinterTextFile&) = delete;
    TPrinterTextFile& operator=(const TPrinterTextFile&) = delete;

    // Opens a document on Printer().
    void Rewrite();
    void Write(const std::string& text);
    void Writeln(const std::string& text = "");
    // Prints what is left and ejects the page.
    void Close();

  private:
    void NewLine();
    int FontHeight();

    bool open_ = false;
    int x_ = 0, y_ = 0, lineHeight_ = 0;
};

// The print dialog: true when the user chose to print (and maybe another printer).
class TPrintDialog : public TComponent {
  public:
    explicit TPrintDialog(TComponent* owner) : TComponent(owner) {}
    bool Execute();
};

// The printer set-up dialog: true when the user confirmed a printer.
class TPrinterSetupDialog : public TComponent {
  public:
    explicit TPrinterSetupDialog(TComponent* owner) : TComponent(owner) {}
    bool Execute();
};

// Test seam: answers the print (setup false) and printer set-up (setup true)
// dialogs in place of the system; an empty handler restores the system's.
// Returns the handler that was in place.
using PrintDialogHandler = std::function<bool(bool setup)>;
PrintDialogHandler SetPrintDialogHandler(PrintDialogHandler handler);

} // namespace vcl
