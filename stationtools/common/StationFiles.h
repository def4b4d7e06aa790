// The files an installation writes into a station's folder tree: the settings
// files of the acquisition program and of the station tools, and the upload
// script made from its template. Texts are built here byte for byte; writing
// them is a plain file copy.
#pragma once

#include <string>

namespace station {

// Where a station lives: "<drive>:\<root>\...".
struct StationSite {
    char drive = 'c'; // lower case, as the drive box gives it
    std::string root; // "SORVANTA-%02u"
};

// The integer value of the instrument-number text as atol reads it (0 when it
// is no number).
unsigned InstrumentNumber(const std::string& text);
std::string StationRoot(unsigned instrument);
// Throws std::invalid_argument unless drive is a letter.
StationSite MakeSite(char drive, unsigned instrument);

// The leading decimal number of a text as atof reads it, in single precision;
// 0 when there is none (or it does not fit).
float LeadingNumber(const std::string& text);

// The values typed into the installer's window, as text; the defaults are the
// window's.
struct StationValues {
    std::string serialPort = "COM11";
    std::string fitName = "XCOUNTRY";
    std::string titleComment = "XTOWN";
    std::string location = "XNAME";
    std::string latitude = "-40.5";
    std::string longitude = "-60.2"; // west positive
    std::string altitude = "430";
    std::string instrument = "01";
    std::string agcLevel = "120";
    std::string horizon = "4.5";
    std::string ftpPassword = "qqqqqqq";
};

// Latitude, longitude and altitude as the settings files store them.
struct Position {
    float latitude = 0;
    float longitude = 0;
    float altitude = 0;
};
Position ConvertPosition(const StationValues& values);

// Local time of a file's header line.
struct Stamp {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
Stamp LocalStamp();

// The settings files, CR LF line ends, the degree sign as the byte 0xB0.
std::string InstrumentConfigText(const StationValues& v, const Position& p, const StationSite& site,
                                 const Stamp& when);
std::string SchedulerConfigText(const StationValues& v, const Position& p, const StationSite& site,
                                const Stamp& when);
std::string FrequencyGeneratorConfigText(const StationSite& site, const Stamp& when);
std::string WebGeneratorConfigText(const StationSite& site, const Stamp& when);
std::string PlotterConfigText(const StationSite& site);
std::string PythonPlotterConfigText(const StationSite& site);

// Account of the network's upload server: the same for every station.
inline constexpr const char* kUploadAccount = "vantupload";

// The text as a Perl double-quoted string literal body, so that Perl gets back
// exactly the bytes typed (no interpolation, no escapes taken from the text).
std::string PerlDoubleQuoted(const std::string& text);

// The text as a literal part of a Perl pattern between slashes: punctuation
// escaped, so that nothing in it is a pattern operator, ends the pattern or
// interpolates a variable.
std::string PerlRegexQuoted(const std::string& text);

// Why a FIT-file name cannot be used (the message for the installer's log), or
// nothing when it can: it names files and ends its settings value at a blank,
// so it is neither empty nor holds blanks, control characters or characters
// that no file name may hold.
std::string FitNameProblem(const std::string& name);

// The upload script from its template: the lines that name the source and
// backup folders, the date, the login and the FIT-file pattern are replaced;
// every other line is kept; a line feed follows every line.
std::string UploadScriptText(const std::string& templateText, const StationSite& site,
                             const std::string& fitName, const std::string& password);

// Whole-file helpers; false when the file cannot be opened (or not written in full).
bool ReadFileBytes(const std::string& path, std::string& bytes);
bool WriteFileBytes(const std::string& path, const std::string& bytes);

} // namespace station
