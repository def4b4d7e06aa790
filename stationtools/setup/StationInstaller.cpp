/*
 * Runs a station's installation and removal for the window, reporting each line and step through
 * the InstallerEvents callbacks. Install builds a StationSite from the drive and instrument number
 * and runs the folder and copy commands through the CommandRunner. It then writes the settings
 * files and the upload script, and makes the desktop shortcuts when asked. Every failed step adds
 * to failures_ and the run goes on, so the summary and the return value both come from that count.
 * Uninstall retries the tree removal, then removes each shortcut.
 */
#include "StationInstaller.h"

#include <windows.h>

#include <cstdio>
#include <exception>

namespace station {

namespace {

const char* const kDashes = "--------------------------------------------------------------";

// Fills the single %s of fmt with text; with the 512-byte buffer, a result longer than 511
// characters comes back cut short.
std::string Format(const char* fmt, const std::string& text) {
    char buf[512];
    std::snprintf(buf, sizeof buf, fmt, text.c_str());
    return buf;
}

} // namespace

// Defined outside the unnamed namespace so that it matches the header's extern declaration.
const char* const kLogTitle = "Sorvanta-xx Installation script:";

const std::vector<std::string>& HelpLines() {
    // Built once, on the first call, so the reference returned stays valid for the rest of the
    // program.
    static const std::vector<std::string> lines = {
        " ",
        "Help Sorvanta installer V2.1, 2019-05-26:",
        "This tool should help you to quickly get all software installed which is required to operate a "
        "Sorvanta "
        "solar radio spectrometer.",
        "And it should help in providing data to the international Sorvanta network within short time.",
        " ",
        "Drive selection: Select one of your local or external discs.",
        "If you don't have administrator rights, don't use drive c:, use another drive.",
        "For communication port execute device manager (devmgmt.msc) or press button 'Check ports'.",
        "Name for FIT file should contain your country. No special character, except -",
        "Please agree on this name with the principal investigator of the network (mail to "
        "pi@solar-network.example.org).",
        "Title of your Sorvanta application. No special character except -",
        "Name of the location of the instrument. No special character except -",
        "Geographical latitude in decimal degree. (south=negative)",
        "Geographical longitude in decimal degree. (east=negative)",
        "Altitude of your antenna im meter above sea level.",
        "Instrument or focus code describes your configuration. It's also applied to the SUB-D25 connector.",
        "It is meant for numbering your instrument, start with 01 for your first instrument.",
        "Gain control value to be optimized during commissioning with any text-editor.",
        "Elevation of the Sun at sun-rise / sun-set in degree above local horizon. (Just a rough estimation)",
        "Ask for the FTP password by mail to upload@solar-network.example.org (copy to "
        "pi@solar-network.example.org).",
        "CheckBox allows to create links to all applications on your desktop (default)",
        "All configuration parameters can be edited anytime with a simple text-editor (e.g. NotePad)",
        "Automatic scheduler needs to be configured inside the application tickdesk.exe",
        "We suggest every hour and every 15 minutes at 01, 16, 31 and 46, when FIT-files are ready",
        "Before installation of PERL check your system if it is 32Bit or 64Bit",
        "After installation of PERL you may most probably need to restart your PC",
        "If the installation was successful, execute sorvanta.exe and obsplanner.exe",
        "Optionally execute FLUXVIEW and/or DAILYCURVES and/or pycurves",
        "To generate a new frequency file, execute BANDLISTER",
        "In case you want to use Python version of Fluxview, you first need to install Python 2.7 from here:",
        "https://www.example.org/downloads/python-2.7.18/",
        "Installer for Windows: python-2.7.18.msi",
        "In case you want to use free visualisation tool quorvis.jar, install Java Run Time System first!",
        "Help/Info shows this list.",
        "Delete Sorvanta erases the whole Sorvanta installation INCLUDING OVS-, LOG-, FIT-archive and "
        "FIT-Backup!",
        "",
        "Hardware and software of the network: https://www.solar-network.example.org",
    };
    return lines;
}

std::string UninstallQuestion(const std::string& instrumentText) {
    // Names the root folder from the same instrument number that Uninstall parses, so the question
    // names the tree that the removal erases.
    return Format("Do you really want to erase %s folders?", StationRoot(InstrumentNumber(instrumentText)));
}

StationInstaller::StationInstaller(CommandRunner& runner, InstallerEvents events)
    : runner_(runner), events_(std::move(events)) {}

void StationInstaller::Log(const std::string& line) {
    if (events_.log) events_.log(line);
}

void StationInstaller::Step() {
    // Every step moves the bar, but the bar never goes past maximum_: each shortcut retry adds a
    // step, so a run can count more steps than maximum_.
    ++steps_;
    if (events_.progress) events_.progress(steps_ < maximum_ ? steps_ : maximum_, maximum_);
}

bool StationInstaller::ExecuteAndLog(const StationCommand& command, const char* failure) {
    // The line is logged before it runs, so a failure shows which command it was; each call is one
    // progress step whether it worked or not, and the failure prefix lets a retry log a softer
    // message.
    Log(command.line);
    CommandResult result = runner_.Run(command);
    Step();
    if (!result.ok) Log(failure + result.error);
    return result.ok;
}

bool StationInstaller::WriteFile(const std::string& rest, const std::string& text) {
    // rest is relative to the station root: drive 'e' with root SORVANTA-01 and rest
    // Application\sorvanta.cfg gives e:\SORVANTA-01\Application\sorvanta.cfg.
    std::string path = std::string(1, site_.drive) + ":\\" + site_.root + "\\" + rest;
    if (WriteFileBytes(path, text)) return true;
    Log("Error: cannot write " + path);
    return false;
}

void StationInstaller::Generate(bool written, const std::string& rest) {
    // Counts one step per settings file; whoever failed (WriteFile or the template read) has
    // already logged the error, so here a failure only adds to failures_.
    Step();
    if (written)
        Log("Generate \\" + site_.root + "\\" + rest);
    else
        ++failures_;
}

bool StationInstaller::WriteInstrumentConfig() {
    // position_ is filled here and read by WriteSchedulerConfig, so this write must come before
    // that one.
    position_ = ConvertPosition(values_);
    return WriteFile("Application\\sorvanta.cfg", InstrumentConfigText(values_, position_, site_, clock()));
}

bool StationInstaller::WriteSchedulerConfig() {
    return WriteFile("AutoScheduler\\autosched.cfg", SchedulerConfigText(values_, position_, site_, clock()));
}

bool StationInstaller::WriteFrequencyGeneratorConfig() {
    return WriteFile("FrequencyGenerator\\params.cfg", FrequencyGeneratorConfigText(site_, clock()));
}

bool StationInstaller::WriteWebGeneratorConfig() {
    return WriteFile("WebGenerator\\wwwpar.cfg", WebGeneratorConfigText(site_, clock()));
}

bool StationInstaller::WritePythonPlotterConfig() {
    return WriteFile("FluxViewerPython\\fluxview.cfg", PythonPlotterConfigText(site_));
}

bool StationInstaller::WritePlotterConfig() {
    return WriteFile("FluxViewer\\fluxview.cfg", PlotterConfigText(site_));
}

bool StationInstaller::WriteUploadScript() {
    // The template's path is the removal command's subject, so the file read here is the same file
    // deleted afterwards.
    StationCommand removal = RemoveTemplateCommand(site_);
    std::string templateText;
    if (!ReadFileBytes(removal.subject, templateText)) {
        Log("Error: cannot open the template " + removal.subject);
        return false;
    }
    // The template goes only once the script stands.
    if (!WriteFile("PerlScripts\\ftpupload.pl",
                   UploadScriptText(templateText, site_, values_.fitName, values_.ftpPassword)))
        return false;
    // A failed removal counts as a failure here; the script was written, so returning true keeps
    // Generate from counting it a second time.
    if (!ExecuteAndLog(removal)) ++failures_;
    return true;
}

void StationInstaller::MakeShortcuts(unsigned instrument) {
    Log("Generate links on the desktop.");
    std::vector<StationCommand> missing = ShortcutCommands(site_, instrument);
    // Each round runs only the shortcuts that failed in the round before: with 8 shortcuts, 2
    // failing in round 1 and both working in round 2, round 3 never runs and nothing is counted.
    const int rounds = 3;
    for (int round = 1; round <= rounds && !missing.empty(); ++round) {
        Log("Trial: " + std::to_string(round));
        std::vector<StationCommand> still;
        for (const StationCommand& c : missing)
            if (!ExecuteAndLog(c, round < rounds ? "Not yet, tried again in the next trial: " : "Error: "))
                still.push_back(c);
        missing.swap(still);
    }
    // Each shortcut that still fails after the last round counts as one failure.
    failures_ += static_cast<int>(missing.size());
}

bool StationInstaller::Install(const StationValues& values, char drive, bool createLinks) {
    steps_ = 0;
    failures_ = 0;
    maximum_ = createLinks ? 72 : 48;
    // The bar is reset before any check, so a refused run does not keep the previous run's
    // position.
    if (events_.progress) events_.progress(0, maximum_);
    values_ = values;
    // The name becomes part of the upload script's file pattern and of every
    // FIT file's name: refuse it before anything is made.
    if (std::string problem = FitNameProblem(values.fitName); !problem.empty()) {
        Log(problem);
        return false;
    }
    // Any std::exception from MakeSite is reported as no drive chosen, and the run stops before
    // anything is made.
    unsigned instrument = InstrumentNumber(values.instrument);
    try {
        site_ = MakeSite(drive, instrument);
    } catch (const std::exception&) {
        Log("Error: no drive chosen");
        return false;
    }

    // A failed folder or copy does not stop the run: later commands still go, and each failure is
    // counted once.
    for (const StationCommand& c : FolderCommands(site_))
        if (!ExecuteAndLog(c)) ++failures_;
    for (const StationCommand& c : CopyCommands(site_))
        if (!ExecuteAndLog(c)) ++failures_;

    // Each writer's result goes to Generate, which logs the file's path relative to the root on
    // success.
    Generate(WriteInstrumentConfig(), "Application\\sorvanta.cfg");
    Generate(WriteSchedulerConfig(), "AutoScheduler\\autosched.cfg");
    Generate(WriteFrequencyGeneratorConfig(), "FrequencyGenerator\\params.cfg");
    Generate(WriteWebGeneratorConfig(), "WebGenerator\\wwwpar.cfg");
    Generate(WritePythonPlotterConfig(), "FluxViewerPython\\fluxview.cfg");
    Generate(WritePlotterConfig(), "FluxViewer\\fluxview.cfg");
    Generate(WriteUploadScript(), "PerlScripts\\ftpupload.pl");

    if (createLinks) MakeShortcuts(instrument);

    // Forces the bar full, whatever number of steps actually ran.
    if (events_.progress) events_.progress(maximum_, maximum_);
    // The dashed lines frame the summary; the closing one is the last line that a finished run
    // writes.
    Log(kDashes);
    if (failures_ == 0) {
        Log("End of installation and preliminary configuration.");
        Log("Some parameters probably need to be edited manually, depending on local situation regarding "
            "rfi, "
            "frequency range etc.");
        Log("Now you may at least execute SORVANTA-xx, SCHEDULER-xx, DAILYCURVES-xx. Other applications on "
            "demand.");
        Log("Here xx denotes to your instrument 01...24 which the maximum number of Sorvanta on one PC.");
    } else {
        Log("Installation not complete: " + std::to_string(failures_) +
            (failures_ == 1 ? " step" : " steps") + " failed, see the error lines above.");
    }
    Log(kDashes);
    return failures_ == 0;
}

bool StationInstaller::Uninstall(const std::string& instrumentText, char drive) {
    unsigned instrument = InstrumentNumber(instrumentText);
    try {
        site_ = MakeSite(drive, instrument);
    } catch (const std::exception&) {
        Log("Error: no drive chosen");
        return false;
    }
    // A file still held open by a program that is just ending can keep the
    // tree alive for a moment: up to three tries.
    StationCommand removal = RemoveStationCommand(site_);
    CommandResult removed;
    // Stops at the first success, and the 50 ms pause comes only between tries, so three failures
    // wait about 100 ms in all. The removal runs through runner_.Run directly, so its line is not
    // logged and it takes no progress step.
    for (int attempt = 0; attempt < 3 && !removed.ok; ++attempt) {
        if (attempt > 0) Sleep(50);
        removed = runner_.Run(removal);
    }
    bool ok = removed.ok;
    if (removed.ok) {
        Log(Format("Erasing folder %s, applications and data done...", site_.root));
    } else {
        Log(Format("Error: Erasing %s did not succed.", site_.root));
        Log("Error: " + removed.error);
    }
    // The shortcuts are removed even when the tree removal failed; ExecuteAndLog logs each one
    // that fails, and the success line appears only when all of them went.
    bool linksGone = true;
    for (const StationCommand& c : RemoveShortcutCommands(instrument))
        if (!ExecuteAndLog(c)) linksGone = false;
    if (linksGone) Log("Desktop links erased...");
    return ok && linksGone;
}

bool StationInstaller::StartPortProbe() {
    // The port checker is taken from the runner's working folder, the kit, and that folder is also
    // its working directory.
    std::string program = runner_.WorkDir() + "\\portprobe.exe";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION pi{};
    // CreateProcessA may modify the command line, so it gets a mutable copy; the quotes keep a
    // path with spaces as one argument.
    std::string line = "\"" + program + "\"";
    if (!CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        runner_.WorkDir().c_str(), &si, &pi)) {
        Log("Error: cannot start " + program + " (error " + std::to_string(GetLastError()) + ")");
        return false;
    }
    // Nothing waits on the child, so both handles are closed at once; the process keeps running.
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
}

} // namespace station
