// Printing onto a device that records each page as a metafile: the lines, their
// fonts and places, page breaks; and the dialogs' seam.
#include "win/Printers.h"

#include <gtest/gtest.h>

#include <map>

using namespace vcl;

namespace {

// One text-out record as it is read back: the text, the face name, the font height and weight in
// force when it was drawn, and its reference point.
struct Line {
    std::string text, face;
    int x, y, height, weight;
};

// What the recording device saw during one print job: the title from BeginDoc, each page's lines
// in drawing order, and whether EndDoc or Abort was called.
struct Job {
    std::string title;
    std::vector<std::vector<Line>> pages;
    bool ended = false, aborted = false;
};

// Converts length wide characters to the ANSI code page. Two bytes per character plus one leaves
// room for double-byte code pages. A failed conversion returns 0, which leaves an empty string.
std::string Narrow(const wchar_t* text, int length) {
    std::string out(static_cast<size_t>(length) * 2 + 1, '\0');
    int n = WideCharToMultiByte(CP_ACP, 0, text, length, out.data(), static_cast<int>(out.size()), nullptr,
                                nullptr);
    out.resize(static_cast<size_t>(std::max(n, 0)));
    return out;
}

// The text drawn on a page, with the font selected at the time.
struct PageReader {
    // Logical fonts keyed by their metafile handle-table index, so that a later select record can
    // find the font it names.
    std::map<DWORD, LOGFONTW> fonts;
    // Zero-initialised, so text drawn before any font is selected gets an empty face, height 0 and
    // weight 0.
    LOGFONTW current{};
    std::vector<Line> lines;
};

// EnumEnhMetaFile calls this once per record, in order. Font creation and selection update the
// reader's state, and each ExtTextOutW record adds a Line using the font current at that point.
// Returning nonzero keeps the enumeration going.
int CALLBACK ReadRecord(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
    auto& s = *reinterpret_cast<PageReader*>(data);
    switch (record->iType) {
    case EMR_EXTCREATEFONTINDIRECTW: {
        auto* font = reinterpret_cast<const EMREXTCREATEFONTINDIRECTW*>(record);
        s.fonts[font->ihFont] = font->elfw.elfLogFont;
        break;
    }
    case EMR_SELECTOBJECT: {
        // Selects of objects that aren't in the map, such as stock objects or non-font handles,
        // leave the current font unchanged.
        auto it = s.fonts.find(reinterpret_cast<const EMRSELECTOBJECT*>(record)->ihObject);
        if (it != s.fonts.end()) s.current = it->second;
        break;
    }
    case EMR_EXTTEXTOUTW: {
        auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
        // offString is a byte offset from the start of the record, not from emrtext.
        auto* chars =
            reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(record) + text->emrtext.offString);
        s.lines.push_back({Narrow(chars, static_cast<int>(text->emrtext.nChars)),
                           Narrow(s.current.lfFaceName, static_cast<int>(wcslen(s.current.lfFaceName))),
                           static_cast<int>(text->emrtext.ptlReference.x),
                           static_cast<int>(text->emrtext.ptlReference.y),
                           static_cast<int>(s.current.lfHeight), static_cast<int>(s.current.lfWeight)});
        break;
    }
    default:
        break;
    }
    return 1;
}

std::vector<Line> ReadPage(HENHMETAFILE page) {
    PageReader reader;
    // With a null DC and a null rectangle the records are only enumerated; nothing is played back.
    EnumEnhMetaFile(nullptr, page, &ReadRecord, &reader, nullptr);
    return reader.lines;
}

// Pages of 400 x 200 pixels of the screen, each kept as a metafile.
class RecordingDevice : public TPrintDevice {
  public:
    explicit RecordingDevice(Job& job) : job_(job) {}
    ~RecordingDevice() override {
        // A page that was begun but never ended still has an open metafile DC, so it is closed and
        // its metafile is deleted here.
        if (dc_) DeleteEnhMetaFile(CloseEnhMetaFile(dc_));
    }
    void BeginDoc(const std::string& title) override { job_.title = title; }
    // A null reference DC makes the metafile use the screen, which matches PixelsPerInch below.
    HDC BeginPage() override { return dc_ = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr); }
    void EndPage() override {
        HENHMETAFILE page = CloseEnhMetaFile(dc_);
        dc_ = nullptr;
        // Each page is read back and its metafile is deleted at once, so the Job keeps only the
        // extracted lines.
        job_.pages.push_back(ReadPage(page));
        DeleteEnhMetaFile(page);
    }
    void EndDoc() override { job_.ended = true; }
    void Abort() override { job_.aborted = true; }
    // Point sizes therefore become pixel heights at screen resolution, which the test checks with
    // MulDiv(size, ScreenPixelsPerInch(), 72).
    int PixelsPerInch() override { return ScreenPixelsPerInch(); }
    SIZE PageSize() override { return SIZE{400, 200}; }

  private:
    Job& job_;
    HDC dc_ = nullptr;
};

class Printing : public ::testing::Test {
  protected:
    void SetUp() override {
        // Every Printer() job in these tests goes to a RecordingDevice that fills this fixture's
        // job; TearDown clears the factory again.
        SetPrintDeviceFactory([this] { return std::make_unique<RecordingDevice>(job); });
    }
    void TearDown() override { SetPrintDeviceFactory(nullptr); }
    Job job;
};

} // namespace

TEST_F(Printing, TextLinesFollowEachOtherInTheirFontsAndBreakPages) {
    Printer()->Title = "Vantick";
    TPrinterTextFile prn;
    prn.Rewrite();
    EXPECT_EQ(Printer()->PageWidth(), 400);
    EXPECT_EQ(Printer()->PageHeight(), 200);
    TFont& font = Printer()->Canvas().Font();
    font.SetName("Arial");
    font.SetSize(12);
    font.SetStyle(fsBold);
    prn.Writeln("Vantick - Popup Reminder");
    prn.Writeln();
    font.SetSize(10);
    font.SetStyle(0);
    for (int i = 0; i < 20; ++i)
        prn.Writeln("Reminder Title" + std::to_string(i) + " 05/01/2024 09:30:00");
    prn.Write("first\r\nsecond\tcolumn");
    prn.Close();

    EXPECT_EQ(job.title, "Vantick");
    EXPECT_TRUE(job.ended);
    EXPECT_FALSE(job.aborted);
    // The 24 lines don't fit in the 200-pixel page height, so at least one page break has to
    // happen.
    ASSERT_GE(job.pages.size(), 2u);
    const Line& heading = job.pages[0][0];
    EXPECT_EQ(heading.text, "Vantick - Popup Reminder");
    EXPECT_EQ(heading.face, "Arial");
    EXPECT_EQ(heading.weight, FW_BOLD);
    // A negative lfHeight asks for character height. At 96 dpi, for example, MulDiv(12, 96, 72) is
    // 16, so the expected height is -16.
    EXPECT_EQ(heading.height, -MulDiv(12, ScreenPixelsPerInch(), 72));
    EXPECT_EQ(heading.y, 0);

    // Every line in order, one under the other, inside its page; each page starts at the top.
    std::vector<std::string> texts;
    for (const auto& page : job.pages) {
        ASSERT_FALSE(page.empty());
        EXPECT_EQ(page.front().y, 0);
        for (size_t i = 0; i < page.size(); ++i) {
            texts.push_back(page[i].text);
            // The tabbed part starts to the right of x 0 and shares its y with the text before the
            // tab, so it is exempt from both the x check and the descending-y check.
            if (page[i].text != "column") {
                EXPECT_EQ(page[i].x, 0);
            }
            EXPECT_LE(page[i].y - page[i].height, 200) << page[i].text; // height is negative: y + size
            if (i > 0 && page[i].text != "column") {
                EXPECT_GT(page[i].y, page[i - 1].y);
            }
        }
    }
    // The heading, 20 reminders, then first, second and column make 24; the blank Writeln draws no
    // text record.
    ASSERT_EQ(texts.size(), 24u);
    EXPECT_EQ(texts[1], "Reminder Title0 05/01/2024 09:30:00");
    EXPECT_EQ(texts[20], "Reminder Title19 05/01/2024 09:30:00");
    EXPECT_EQ(texts[21], "first");
    EXPECT_EQ(texts[22], "second");
    EXPECT_EQ(texts[23], "column");
    const auto& last = job.pages.back();
    // The last three lines are first, second and column, so this is the first of them, drawn in
    // the 10-point regular font.
    const Line& body = last[last.size() - 3];
    EXPECT_EQ(body.height, -MulDiv(10, ScreenPixelsPerInch(), 72));
    EXPECT_EQ(body.weight, FW_NORMAL);
    // The blank line under the heading is one heading line high.
    const auto& first = job.pages[0];
    // The gap covers the heading line itself plus the blank line, so it is larger than a single
    // heading height.
    EXPECT_GT(first[1].y - first[0].y, -heading.height);
    // A tab goes to the next multiple of eight digit widths.
    const Line& second = last[last.size() - 2];
    const Line& column = last.back();
    EXPECT_EQ(column.y, second.y);
    EXPECT_GT(column.x, 0);
    // Leaves the shared printer canvas without a DC handle for the tests that follow.
    Printer()->Canvas().SetHandle(nullptr);
}

TEST_F(Printing, ADocumentLeftOpenIsThrownAwayAndTwoAtOnceAreRefused) {
    {
        TPrinterTextFile prn;
        prn.Rewrite();
        prn.Writeln("half a page");
        // While the text file's document is still open, a second BeginDoc raises EPrinter.
        EXPECT_THROW(Printer()->BeginDoc(), EPrinter);
    }
    // Destroying the text file with its document still open aborts the job instead of ending it.
    EXPECT_TRUE(job.aborted);
    EXPECT_FALSE(job.ended);
    EXPECT_FALSE(Printer()->Printing());
    TPrinterTextFile closed;
    // Writing to a text file that was never rewritten raises as well.
    EXPECT_THROW(closed.Writeln("x"), EPrinter);
}

TEST(PrintDialogs, AnswerThroughTheSeamAndTellWhichDialogItWas) {
    std::vector<bool> calls;
    // The handler gets true for the setup dialog and false for the print dialog, and its return
    // value becomes Execute's result: here true for print and false for setup.
    SetPrintDialogHandler([&](bool setup) {
        calls.push_back(setup);
        return !setup;
    });
    TPrintDialog print(nullptr);
    TPrinterSetupDialog setup(nullptr);
    EXPECT_TRUE(print.Execute());
    EXPECT_FALSE(setup.Execute());
    EXPECT_EQ(calls, (std::vector<bool>{false, true}));
    SetPrintDialogHandler(nullptr);
}

TEST(SystemPrinter, WithoutAPrinterBeginningADocumentRaises) {
    // Only meaningful when no printer name is found.
    if (!Printer()->PrinterName().empty()) GTEST_SKIP() << "a printer is installed";
    EXPECT_THROW(Printer()->BeginDoc(), EPrinter);
    EXPECT_FALSE(Printer()->Printing());
}
