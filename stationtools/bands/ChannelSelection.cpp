/*
 * Turns a loaded overview spectrum and the program settings into channel positions, with all steps
 * sharing one BandState. ApplyExclusion copies into the Kept arrays every point outside the
 * excluded range. SelectChannels then checks the state, derives the start index and window width,
 * and gives each channel one kept index, either by lowest level or at the window's last point.
 * MarkProgram turns those indexes into frequencies. SelectChannels reads LastKept and KeptLevel
 * set by ApplyExclusion, and MarkProgram reads what SelectChannels stored.
 */
#include "ChannelSelection.h"

#include <algorithm>
#include <cmath>

namespace bands {

namespace {

// Start value of a window's best level: only a point below it is a candidate.
constexpr float NoLevel = 5000.0f;

// Truncation toward zero into an index; anything beyond the spectrum on
// either side behaves alike once the scan clamps it, so it is held there.
int IndexOf(double x) {
    // The negated test also catches NaN. Holding x within [-13201, 26402] keeps the int cast from
    // overflowing.
    if (!(x > -OvsPoints)) return -OvsPoints;
    if (x > 2.0 * OvsPoints) return 2 * OvsPoints;
    return static_cast<int>(x);
}

int ClampIndex(int m) {
    return std::clamp(m, 0, LastOvsIndex);
}

const char* ConverterMessage(Converter c) {
    switch (c) {
    case Converter::Usb:
        return "Downconverter if=rf-lo (USB) Error:\nPlease check LO-frequency, rf-startfrequency\nand "
               "rf-stopfrequency!\n(rf-LO) must be within the Sorvanta frequency range\n(45...870MHZ).";
    case Converter::Lsb:
        return "Downconverter if=lo-rf (LSB) Error:\nPlease check LO-frequency, rf-startfrequency\nand "
               "rf-stopfrequency!\n(LO-rf) must be within the Sorvanta frequency range\n(45...870MHZ).";
    case Converter::Up:
        return "Upconverter if=rf+lo Error:\nPlease check LO-frequency, rf-startfrequency\nand "
               "rf-stopfrequency!\n(LO+rf) must be within the Sorvanta frequency range\n(45...870MHZ).";
    case Converter::Direct:
        break;
    }
    return "";
}

} // namespace

void ApplyExclusion(BandState& s, int lowerEdge, int upperEdge) {
    int kept = 0;
    for (int j = 0; j < OvsPoints; ++j) {
        // Frequencies are scaled to 0.0001 MHz to compare with the edges, inclusive at both ends:
        // edges 880000 and 900000 drop 88.0 through 90.0 MHz. With both edges at NoEdge nothing is
        // dropped, since 45.0 MHz scales to 450000. LastKept ends at -1 when every point is
        // dropped.
        double x = s.OvsFrequency[j] * EdgeUnitsPerMHz;
        if (lowerEdge <= x && x <= upperEdge) continue;
        s.KeptFrequency[kept] = s.OvsFrequency[j];
        s.KeptLevel[kept] = s.OvsLevel[j];
        ++kept;
    }
    s.LastKept = kept - 1;
}

Selection SelectChannels(BandState& s, const ProgramSettings& p) {
    Selection r;
    const std::int32_t n = AtoL(p.sweepLength);
    const std::int32_t nonLin = s.NonLinChans;
    if (!s.HasSpectrum()) {
        r.message = "Please select a complete OVS-File first!";
        return r;
    }
    if (s.LastKept < 0) {
        r.message = "No frequency is left outside the excluded range!";
        return r;
    }
    if (nonLin < 0 || n <= nonLin) {
        r.message =
            Format("Sweeplength = %i not allowed.\n It must exceed the %i nonlinear channels", n, nonLin);
        return r;
    }
    if (n > LastOvsIndex) {
        r.message = Format("Sweeplength = %i not allowed.\n Enter value from 10 to 400", n);
        return r;
    }
    r.computed = true;

    // Single precision where stored, each expression evaluated wider.
    float rfStart = Single(AtoF(p.rfStart));
    // The excluded width in whole MHz, truncated, is taken off the stop frequency: edges 880000
    // and 900000 give 2.
    const std::int64_t gap = (std::int64_t{p.upperEdge} - p.lowerEdge) / EdgeUnitsPerMHz;
    float rfStop = Single(AtoF(p.rfStop) - static_cast<double>(gap));
    if (rfStart > rfStop) std::swap(rfStart, rfStop);
    const int channels = n - nonLin;
    const float deltaF = Single((static_cast<double>(rfStop) - rfStart) / channels);
    const float eighth = Single((static_cast<double>(rfStop) - rfStart) / (channels * 8.0));
    const float lo = Single(AtoF(p.lo));
    r.deltaLabel = Format("DeltaF=%6.3f/%6.3f MHz", static_cast<double>(deltaF), static_cast<double>(eighth));

    // The window is deltaF in spectrum steps, rounded and held to [0, 13201]: deltaF 0.5 MHz gives
    // 8.5, so 8 points. A window of 0 leaves the scans below without a pass.
    const double points = deltaF / OvsStepMHz + 0.5;
    const int w = points >= 1.0 ? (points >= OvsPoints ? OvsPoints : static_cast<int>(points)) : 0;
    r.window = w;

    int m = 0;
    bool outOfRange = false;
    switch (p.converter) {
    case Converter::Direct:
        // Direct: an rfStart of 47 MHz gives (47-45)/0.0625 = 32.
        m = IndexOf((rfStart - OvsFirstMHz) / OvsStepMHz);
        break;
    case Converter::Usb:
        m = IndexOf((static_cast<double>(rfStart) - lo - OvsFirstMHz) / OvsStepMHz);
        outOfRange =
            static_cast<double>(rfStart) - lo < OvsFirstMHz || static_cast<double>(rfStop) - lo > OvsLastMHz;
        break;
    case Converter::Lsb:
        m = IndexOf((static_cast<double>(lo) - rfStart - OvsFirstMHz) / OvsStepMHz);
        outOfRange =
            static_cast<double>(lo) - rfStart > OvsLastMHz || static_cast<double>(lo) - rfStop < OvsFirstMHz;
        break;
    case Converter::Up:
        rfStart = Single(static_cast<double>(rfStart) + lo);
        rfStop = Single(static_cast<double>(rfStop) + lo);
        m = IndexOf((rfStart - OvsFirstMHz) / OvsStepMHz);
        outOfRange = rfStart < OvsFirstMHz || rfStop > OvsLastMHz;
        break;
    }
    // An out-of-range converter only sets the message; computed stays true and the scan still
    // runs.
    if (outOfRange) r.message = ConverterMessage(p.converter);
    r.startIndex = m;
    s.RfStart = rfStart;
    s.RfStop = rfStop;
    s.SweepLength = n;

    std::vector<std::int32_t>& index = s.ChannelIndex;
    const std::vector<double>& level = s.KeptLevel;
    const int lastKept = s.LastKept;
    const bool minimum = p.method == Method::MinimumDetection;
    // A window that runs off the kept points falls back to the last ones.
    auto pick = [lastKept](int at, int back) { return at < lastKept ? at : lastKept - back; };

    if (p.converter != Converter::Lsb) {
        // The non-linear channels all take the start index. Each later channel scans the next w
        // points from where the previous one stopped: with w=8 and m=32, it takes 32..39 and the
        // next takes 40..47.
        for (int c = 0; c < nonLin; ++c)
            index[c] = m;
        for (int c = nonLin; c < n; ++c) {
            float best = NoLevel;
            for (int u = 0; u < w; ++u) {
                // Clamping at every step makes a scan that runs past the spectrum keep reading the
                // last point.
                m = ClampIndex(m);
                if (minimum) {
                    // Only a strictly lower level wins, so among equal levels the first one is
                    // kept.
                    if (level[m] < best) {
                        best = Single(level[m]);
                        // At or past the last kept point, pick counts back by the channels still
                        // to come: with lastKept 1000, n=100 and c=95, it gives 995.
                        index[c] = pick(m, n - c);
                    }
                } else if (u == w - 1) {
                    index[c] = pick(m, n - c);
                }
                ++m;
            }
        }
    } else {
        // The intermediate frequency falls as the radio frequency rises: scan
        // downwards and store in reverse. The first pass overwrites one of the
        // non-linear channels, so this scan covers one window more.
        for (int c = n - nonLin; c < n; ++c)
            index[c] = m;
        // Here c runs from n-nonLin down to 0 while m falls, giving n-nonLin+1 windows.
        for (int i = 0; i <= n - nonLin; ++i) {
            const int c = n - nonLin - i;
            float best = NoLevel;
            for (int u = 0; u < w; ++u) {
                m = ClampIndex(m);
                if (minimum) {
                    if (level[m] < best) {
                        best = Single(level[m]);
                        index[c] = pick(m, n - i);
                    }
                } else if (u == w - 1) {
                    index[c] = pick(m, n - nonLin - i - 1);
                }
                --m;
            }
        }
    }
    // Start indexes beyond the kept points, fallbacks below the first one and
    // indexes kept from an earlier computation all end on a kept point.
    const int last = p.converter == Converter::Lsb ? n : n - 1;
    // Negative fallbacks are raised to 0 and indexes past lastKept are lowered to it. For Lsb the
    // clamp also reaches entry n.
    for (int c = 0; c <= last; ++c)
        index[c] = std::clamp(index[c], 0, lastKept);
    return r;
}

std::string ProgramProblem(const BandState& s) {
    // A sweep length of 0 means SelectChannels has not yet accepted a length.
    if (s.SweepLength < 1 || s.SweepLength > LastOvsIndex)
        return Format("Sweeplength = %i not allowed.\n Enter value from 10 to 400", s.SweepLength);
    if (s.LastKept < 0) return "No frequency is left outside the excluded range!";
    return {};
}

bool MarkProgram(BandState& s, Converter converter) {
    if (!ProgramProblem(s).empty()) return false;
    const int n = s.SweepLength;
    for (int k = 1; k <= n; ++k) {
        // For Lsb, mark k reads the indexes in reverse: with n=3, marks 1 to 3 take
        // ChannelIndex[2], [1] and [0]. Clamping again keeps an index from an earlier, longer kept
        // list within LastKept.
        int i = converter == Converter::Lsb ? s.ChannelIndex[n - k] : s.ChannelIndex[k - 1];
        i = std::clamp(i, 0, s.LastKept);
        s.MarkFrequency[k] = Single(s.KeptFrequency[i]);
    }
    return true;
}

} // namespace bands
