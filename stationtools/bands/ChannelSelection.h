// Choosing one point of the overview spectrum for each channel of a
// frequency program.
#pragma once

#include "BandData.h"

#include <string>

namespace bands {

// What the main window's controls hold when a program is computed.
struct ProgramSettings {
    std::string sweepLength = "200"; // Edit1
    std::string rfStart = "45.0";    // Edit2
    std::string rfStop = "870.0";    // Edit3
    std::string lo = "0.0";          // Edit4
    int lowerEdge = NoEdge;          // ScrollBar1.Position, 0.0001 MHz
    int upperEdge = NoEdge;          // ScrollBar2.Position
    Converter converter = Converter::Direct;
    Method method = Method::MinimumDetection;
};

// ApplyExclusion: KeptFrequency/KeptLevel := the points of the current
// spectrum outside [lowerEdge, upperEdge] (in 0.0001 MHz), LastKept their last
// index.
void ApplyExclusion(BandState& s, int lowerEdge, int upperEdge);

struct Selection {
    // False: refused (message says why) and the state is left as it was.
    bool computed = false;
    std::string deltaLabel; // Label2: "DeltaF=%6.3f/%6.3f MHz"
    // A converter range warning (the computation went on), or the refusal.
    std::string message;
    int window = 0;     // points per channel
    int startIndex = 0; // index of the start frequency, before the scan clamps it
};

// SelectChannels: fills ChannelIndex for SweepLength channels and updates
// SweepLength, RfStart and RfStop. Every stored index names a kept point.
// Refused while no complete spectrum is loaded, when nothing is kept, and for
// a channel count not above NonLinChans or beyond the arrays.
Selection SelectChannels(BandState& s, const ProgramSettings& p);

// Why no program can be taken from the state (SweepLength, LastKept); empty
// when one can.
std::string ProgramProblem(const BandState& s);

// The program's channels as the plot marks them: MarkFrequency[k] := kept
// frequency of channel k = 1..SweepLength (the LSB converter stores its
// channels in reverse). False, with nothing changed, when ProgramProblem says so.
bool MarkProgram(BandState& s, Converter converter);

} // namespace bands
