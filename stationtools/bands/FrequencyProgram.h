// The frequency program frq%05i.cfg that the acquisition program runs.
#pragma once

#include "BandData.h"
#include "ChannelSelection.h"

#include <string>

namespace bands {

// Save dialog settings for the program file.
constexpr const char* ProgramDialogTitle = "Save Sorvanta frequencyfile";
constexpr const char* ProgramDefaultExt = "cfg";
constexpr const char* ProgramInitialName = "frq00000.cfg";

// The name proposed in the save dialog: OutputPath (a plain prefix) and
// "frq%05i.cfg" of the file number text (Edit5).
std::string ProposedProgramName(const BandState& s, const std::string& fileNumberText);

// The whole file, CR LF line ends, for the program of SweepLength channels
// computed last; fills MarkFrequency as MarkProgram does. LoFreq := the LO
// (Edit4), negated for the up-converter. `timeText` is the time of day in the
// system's short time format. Empty when ProgramProblem objects.
std::string FrequencyProgramText(BandState& s, const ProgramSettings& p, std::int32_t fileNumber,
                                 const std::string& timeText);

struct WriteResult {
    bool written = false;
    std::string message; // why nothing was written
};

// WriteFrequencyProgram: writes the program to the path the operator chose and
// sets ProgramMarked. The caller runs ApplyExclusion and SelectChannels first.
WriteResult WriteFrequencyProgram(BandState& s, const std::string& path, const ProgramSettings& p,
                                  const std::string& fileNumberText, const std::string& timeText);

} // namespace bands
