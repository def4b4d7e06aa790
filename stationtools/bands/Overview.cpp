#include "Overview.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace bands {

namespace {

bool ReadWholeFile(const std::string& path, std::string& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    // One read of the size the file has now, then whatever it grew by.
    long size = std::fseek(f, 0, SEEK_END) == 0 ? std::ftell(f) : -1;
    std::rewind(f);
    out.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    out.resize(std::fread(out.data(), 1, out.size(), f));
    char buf[1 << 12];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    std::fclose(f);
    return true;
}

// Hands out the lines of a text file's content as the stations' text-mode
// line reader does: CR LF or LF ends a line, a last line may lack its end,
// and a line of `limit` or more characters fails the read.
class LineReader {
  public:
    explicit LineReader(const std::string& data) : data_(data) {}
    bool Next(std::size_t limit, const char*& begin, const char*& end) {
        if (pos_ >= data_.size()) return false;
        std::size_t nl = data_.find('\n', pos_);
        std::size_t stop = nl == std::string::npos ? data_.size() : nl;
        std::size_t contentEnd = stop;
        if (nl != std::string::npos && contentEnd > pos_ && data_[contentEnd - 1] == '\r') --contentEnd;
        if (contentEnd - pos_ >= limit) return false;
        begin = data_.data() + pos_;
        end = data_.data() + contentEnd;
        pos_ = nl == std::string::npos ? data_.size() : nl + 1;
        return true;
    }

  private:
    const std::string& data_;
    std::size_t pos_ = 0;
};

constexpr std::size_t PointLineLimit = 80;

// One "%lf": blanks, then a decimal number; only finite values count.
bool ScanNumber(const char*& p, const char* end, double& value) {
    while (p < end && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    const char* q = p;
    if (q < end && *q == '+') {
        ++q;
        if (q < end && (*q == '+' || *q == '-')) return false;
    }
    auto r = std::from_chars(q, end, value);
    if (r.ec != std::errc() || !std::isfinite(value)) return false;
    p = r.ptr;
    return true;
}

bool ScanPoint(const char* p, const char* end, double& frequency, double& level) {
    if (!ScanNumber(p, end, frequency)) return false;
    if (p >= end || *p != ';') return false;
    ++p;
    return ScanNumber(p, end, level);
}

} // namespace

std::string OverviewFile::Problem() const {
    if (pointLines != OvsPoints)
        return Format("The selected OVS-File is corrupted.\n%i data points are missing!",
                      OvsPoints - pointLines);
    if (firstBadLine != 0)
        return Format("The selected OVS-File is corrupted.\nLine %i holds no data point!", firstBadLine);
    return {};
}

void ReadOverviewFile(const std::string& path, OverviewFile& file, std::size_t headerLimit) {
    file.pointLines = 0;
    file.firstBadLine = 0;
    file.opened = ReadWholeFile(path, file.bytes);
    if (!file.opened) return;
    LineReader lines(file.bytes);
    const char* begin;
    const char* end;
    if (!lines.Next(headerLimit, begin, end)) return;
    while (lines.Next(PointLineLimit, begin, end)) {
        int k = file.pointLines++;
        double f, l;
        if (!ScanPoint(begin, end, f, l)) {
            if (file.firstBadLine == 0) file.firstBadLine = k + 2;
        } else if (k < OvsPoints) {
            file.frequency[k] = f;
            file.level[k] = l;
        }
    }
}

std::string EntriesText(int entries) {
    return Format("Overview=%i entries", entries);
}

OverviewReport ReadOverview(BandState& s, const std::string& path) {
    OverviewFile file;
    ReadOverviewFile(path, file);
    OverviewReport r;
    s.LevelMax = -1.0;
    s.LevelMin = 99999.9;
    r.complete = file.Complete();
    if (r.complete) {
        s.OvsFrequency.swap(file.frequency);
        s.OvsLevel.swap(file.level);
        s.LastPoint = LastOvsIndex;
        for (int k = 0; k < OvsPoints; ++k) {
            double level = s.OvsLevel[k];
            if (level > s.LevelMax) s.LevelMax = level;
            // The first point never sets the minimum.
            if (k >= 1 && level < s.LevelMin) s.LevelMin = level;
        }
        r.entriesLabel = EntriesText(LastOvsIndex);
    } else {
        std::fill(s.OvsFrequency.begin(), s.OvsFrequency.end(), 0.0);
        std::fill(s.OvsLevel.begin(), s.OvsLevel.end(), 0.0);
        s.LastPoint = -1;
        r.message = file.Problem();
    }
    r.maxLabel = Format("Max: %12.6g", s.LevelMax);
    return r;
}

std::string IntegratedFileName(unsigned count) {
    return Format("OVS_Integrated(%3u_files).prn", count);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '\\' || folder.back() == '/') return folder + name;
#ifdef _WIN32
    return folder + "\\" + name;
#else
    return folder + "/" + name;
#endif
}

IntegrateResult IntegrateSelected(BandState& s, const std::vector<std::string>& selected,
                                  const std::string& folder) {
    IntegrateResult r;
    auto clearSums = [&s] {
        std::fill(s.SumFrequency.begin(), s.SumFrequency.end(), 0.0);
        std::fill(s.SumLevel.begin(), s.SumLevel.end(), 0.0);
    };
    clearSums();
    unsigned count = 0;
    OverviewFile file;
    for (const std::string& name : selected) {
        if (!HasPrnExtension(name)) continue;
        ReadOverviewFile(JoinPath(folder, name), file, 120);
        if (!file.Complete()) {
            r.message = name + ":\n" + file.Problem();
            clearSums();
            return r;
        }
        for (int k = 0; k < OvsPoints; ++k) {
            s.SumFrequency[k] += file.frequency[k];
            s.SumLevel[k] += file.level[k];
        }
        ++count;
    }
    if (count < 2) {
        r.message = "Please select at least two files from list for Integration!";
        clearSums();
        return r;
    }

    std::string text = "Frequency[MHz];Amplitude RX1[mV]\r\n";
    text.reserve(text.size() + OvsPoints * 24);
    char line[700]; // room for two of the widest "%8.4lf"
    for (int k = 0; k < OvsPoints; ++k) {
        int n = std::snprintf(line, sizeof line, "%8.4lf;%8.4lf\r\n", s.SumFrequency[k] / count,
                              s.SumLevel[k] / count);
        text.append(line, static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sizeof line) - 1)));
    }
    clearSums();

    std::string name = IntegratedFileName(count);
    if (WriteWholeFile(JoinPath(folder, name), text)) {
        r.written = true;
        r.fileName = name;
    } else {
        r.message = Format("Can't create file \"%s\"!", name.c_str());
    }
    return r;
}

} // namespace bands
