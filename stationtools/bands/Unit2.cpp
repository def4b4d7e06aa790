/*
 * Builds the help window, a small tool window whose client area is filled by one read-only memo
 * that scrolls vertically and holds the kManual text. The global Help stays null until the form
 * created here is assigned to it.
 */
#include "Unit2.h"

using namespace vcl;

THelp* Help = nullptr;

namespace {

// The manual is one string with lines ending in \r\n, the pair a Windows multi-line edit shows as
// a line break. A bare \n would not start a new line.
const char* const kManual =
    "How to generate a frequency program for the Sorvanta spectrometer with bandlister\r\n"
    "Version 2.4\r\n"
    "\r\n"
    "1. Save a spectral overview (OVS file) with the acquisition program, preferably while the antenna "
    "looks at cold sky.\r\n"
    "2. Start this program.\r\n"
    "3. If a frequency converter is used, choose its type.\r\n"
    "4. Enter the sweep length: the number of frequencies per sweep, default 200, at most 400.\r\n"
    "5. Enter the rf start and stop frequencies; their intermediate frequencies must lie within the "
    "instrument's range of 45 to 870 MHz.\r\n"
    "6. Enter the local oscillator (LO) frequency of the converter.\r\n"
    "7. Choose the file number of the program (FRQxxxxx.cfg).\r\n"
    "8. Browse to the folder of the OVS files; params.cfg can preset it.\r\n"
    "9. Double-click the OVS file and choose where to save the program.\r\n"
    "10. Open the new program in a text editor, check its header and look for wrong frequencies: "
    "inexact arithmetic can produce them when a large range is excluded.\r\n"
    "\r\n"
    "Configuration File:\r\n"
    "The file params.cfg beside the program holds the default folders and settings; edit it with a "
    "text editor.\r\n"
    "\r\n"
    "Plot max / Plot min:\r\n"
    "The level range of the plot in mV; Autoscale sets it from the file shown.\r\n"
    "\r\n"
    "Integrate Button:\r\n"
    "Averages the selected OVS files into one new file OVS_Integrated(n_files).prn.\r\n"
    "\r\n"
    "Delete Button:\r\n"
    "Deletes the selected files without asking.\r\n"
    "\r\n"
    "Save Program:\r\n"
    "Same as a double click on an OVS file.\r\n"
    "\r\n"
    "Redraw:\r\n"
    "Draws the plot of the current spectrum again.\r\n"
    "\r\n"
    "Excluding a frequency range:\r\n"
    "Use the scroll bars at the top left to leave out a range with strong interference.\r\n"
    "\r\n"
    "More about the instrument network: https://www.solar-network.example.org\r\n";

} // namespace

THelp::THelp(TComponent* owner) : TForm(owner, "THelp") {
    SetCaption("Help");
    SetBorderStyle(bsToolWindow);
    SetClientWidth(409);
    SetClientHeight(337);
    Memo1 = new TMemo(this);
    // The memo takes the full 409 by 337 client area that was just set, so no part of the form
    // shows around it.
    Memo1->SetBounds(0, 0, 409, 337);
    Memo1->SetScrollBars(ssVertical);
    // Read-only lets the operator scroll through the manual and select text without changing it.
    Memo1->SetReadOnly(true);
    Memo1->SetText(kManual);
    // This is called last, after the memo exists and has its size and text.
    ScaleToScreenResolution();
}
