/*
 * Builds and writes the frequency program as CR LF text. MarkProgram first turns the channel
 * indices left by SelectChannels into MarkFrequency; then come the header, the channel count, the
 * sweep rate, the LO line and one line per channel, whose radio frequency depends on the
 * converter. WriteFrequencyProgram asks ProgramProblem before building anything, so a refused
 * program leaves no file. It sets ProgramMarked only once the file is written.
 */
#include "FrequencyProgram.h"

#include <algorithm>

namespace bands {

std::string ProposedProgramName(const BandState& s, const std::string& fileNumberText) {
    // The number is zero-padded to five digits, so "42" gives "frq00042.cfg". OutputPath is joined
    // with no separator.
    return s.OutputPath + Format("frq%05i.cfg", static_cast<int>(AtoL(fileNumberText)));
}

std::string FrequencyProgramText(BandState& s, const ProgramSettings& p, std::int32_t fileNumber,
                                 const std::string& timeText) {
    // On refusal, nothing has been changed, LoFreq included.
    if (!MarkProgram(s, p.converter)) return {};
    const int n = s.SweepLength;
    const char* frame = "/*------------------------------------------------------------*/\r\n";
    const char* empty = "/*                                                            */\r\n";
    std::string text;
    text.reserve(1024 + static_cast<std::size_t>(n) * 20);
    text += frame;
    text += "/* Made by the station software team with bandlister V2.4     */\r\n";
    text += frame;
    text += Format("/* Programname: FRQ%05i.cfg  [minimum of a spectral overview]*/\r\n",
                   static_cast<int>(fileNumber));
    text += empty;
    text += "/* Revision: V2.2  Date: " + timeText + "  Autor: bandlister V2.4     */\r\n";
    text += empty;
    text += "/* Purpose: Frequencyprogram for Sorvanta spectrometer        */\r\n";
    text += "/* all entries may be edited manually using Notepad...        */\r\n";
    text += frame;
    text += "\r\n[target]=SORVANTA\r\n\r\n";
    // Integer halves: 200 channels give testpoint 100.
    text += Format("[on_line_testpoint_number]=%i\r\n\r\n", n / 2);
    text += Format("[number_of_measurements_per_sweep]=%i\r\n", n);
    text += Format("[number_of_sweeps_per_second]=%i\r\n\r\n", MeasurementsPerSecond / n);

    // 0 - LO rather than -LO, so that no LO prints as 0.000000 here too.
    float lo = Single(AtoF(p.lo));
    if (p.converter == Converter::Up) lo = 0.0f - lo;
    // LoFreq is set before the loop, so it holds the negated value for the up-converter.
    s.LoFreq = lo;
    text += Format("[external_lo]=%f\r\n\r\n", static_cast<double>(lo));

    for (int k = 1; k <= n; ++k) {
        // The radio frequency whose intermediate frequency f the instrument measures.
        const double f = s.MarkFrequency[k];
        double rf = f;
        // With an LO of 100 and f = 10.7, USB gives 110.7. The up-converter's LO was negated
        // above, so it gives -89.3.
        if (p.converter == Converter::Usb || p.converter == Converter::Up) rf = f + lo;
        // LSB mirrors: an LO of 100 and f = 10.7 give 89.3. A direct converter keeps rf = f.
        if (p.converter == Converter::Lsb) rf = lo - f;
        // Channel 1 at 110.7 becomes "[0001]=0110.700,0".
        text += Format("[%04i]=%08.3f,0\r\n", k, rf);
    }
    return text;
}

WriteResult WriteFrequencyProgram(BandState& s, const std::string& path, const ProgramSettings& p,
                                  const std::string& fileNumberText, const std::string& timeText) {
    WriteResult r;
    r.message = ProgramProblem(s);
    // Checked here so that a refusal carries ProgramProblem's message and the path is never
    // opened.
    if (!r.message.empty()) return r;
    std::string text = FrequencyProgramText(s, p, AtoL(fileNumberText), timeText);
    if (!WriteWholeFile(path, text)) {
        r.message = Format("Can't create file \"%s\"!", path.c_str());
        return r;
    }
    r.written = true;
    // Set only after a successful write, so the plot marks the channels of a program that exists
    // on disk.
    s.ProgramMarked = true;
    return r;
}

} // namespace bands
