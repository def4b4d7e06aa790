// bandlister's settings file params.cfg.
#pragma once

#include "BandData.h"

#include <string>
#include <vector>

namespace bands {

// What the main window shows after reading the settings.
struct ParamsResult {
    bool found = false;
    // Texts of Edit1 (sweep length), Edit2 (rf start), Edit3 (rf stop), Edit4 (LO),
    // Edit5 (file number) and Edit8 (non-linear channels). Without a settings
    // file they are the window's defaults.
    std::string sweepLength = "200";
    std::string rfStart = "45.0";
    std::string rfStop = "870.0";
    std::string lo = "0.0";
    std::string fileNumber = "00001";
    std::string nonLinChans;
    // The folder the OVS folder list is to show; empty to stay where it is.
    std::string ovsFolder;
    // Message-box texts, in the order they are to be shown.
    std::vector<std::string> messages;
};

// Reads the settings into the state (SweepLength, RfStart, RfStop, LoFreq,
// NonLinChans, OvsPath, OutputPath) and returns what the window shows.
ParamsResult ReadParams(BandState& s, const std::string& path = "params.cfg");

// A folder of that name exists; a trailing separator is allowed.
bool FolderExists(const std::string& path);

} // namespace bands
