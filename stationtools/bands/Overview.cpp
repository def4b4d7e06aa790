#include "Overview.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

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

// The form the averager and the acquisition program write, "%8.4lf": blanks,
// maybe a minus, digits, a point and four decimals, ended by ';' or the line
// end. The digits as one whole number over 10000 is exactly the number that
// from_chars gives (both round the same quotient once), at a fraction of the
// cost. Anything else is left to ScanNumber.
bool ScanFixed4(const char*& p, const char* end, double& value) {
    const char* q = p;
    while (q < end && *q == ' ')
        ++q;
    const bool negative = q < end && *q == '-';
    if (negative) ++q;
    std::uint64_t whole = 0;
    int digits = 0;
    for (; q < end && *q >= '0' && *q <= '9'; ++q, ++digits)
        whole = whole * 10 + static_cast<unsigned>(*q - '0');
    // Up to 11 digits before the point: 15 in all stay exact in a double.
    if (digits == 0 || digits > 11 || end - q < 5 || *q != '.') return false;
    for (int k = 1; k <= 4; ++k) {
        if (q[k] < '0' || q[k] > '9') return false;
        whole = whole * 10 + static_cast<unsigned>(q[k] - '0');
    }
    q += 5;
    if (q < end && *q != ';') return false;
    const double magnitude = static_cast<double>(whole) / 10000.0;
    value = negative ? -magnitude : magnitude;
    p = q;
    return true;
}

bool ScanPoint(const char* p, const char* end, double& frequency, double& level) {
    const char* start = p;
    if (!ScanFixed4(p, end, frequency) && !ScanNumber(p = start, end, frequency)) return false;
    if (p >= end || *p != ';') return false;
    ++p;
    start = p;
    return ScanFixed4(p, end, level) || ScanNumber(p = start, end, level);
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

namespace {

// Hands the selected files, read, to `take` one by one in list order, until it
// answers false. Several worker threads parse files ahead (worker w takes the
// files w, w + W, ... into a slot of its own); the files are still taken in
// order, so whatever take adds up comes out bit for bit as reading one file
// after the other would give.
void ReadInListOrder(const std::vector<const std::string*>& names, const std::string& folder,
                     const std::function<bool(std::size_t, const OverviewFile&)>& take) {
    const std::size_t workers =
        std::min<std::size_t>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u), names.size());
    struct Slot {
        OverviewFile file;
        bool full = false;
    };
    std::vector<Slot> slots(std::max<std::size_t>(workers, 1));
    auto read = [&](std::size_t i, OverviewFile& file) { ReadOverviewFile(JoinPath(folder, *names[i]), file, 120); };

    std::mutex mutex;
    std::condition_variable changed;
    bool stop = false;
    std::vector<std::thread> threads;
    // However this ends, the workers are stopped and joined.
    struct Joiner {
        std::vector<std::thread>& threads;
        std::mutex& mutex;
        std::condition_variable& changed;
        bool& stop;
        ~Joiner() {
            {
                std::lock_guard<std::mutex> lock(mutex);
                stop = true;
            }
            changed.notify_all();
            for (std::thread& t : threads)
                if (t.joinable()) t.join();
        }
    } joiner{threads, mutex, changed, stop};
    auto work = [&](std::size_t w) {
        for (std::size_t i = w; i < names.size(); i += workers) {
            {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [&] { return stop || !slots[w].full; });
                if (stop) return;
            }
            try {
                read(i, slots[w].file);
            } catch (...) {
                // No memory for the file: it counts as one that gave no points.
                slots[w].file.opened = false;
                slots[w].file.pointLines = 0;
            }
            {
                std::lock_guard<std::mutex> lock(mutex);
                slots[w].full = true;
            }
            changed.notify_all();
        }
    };
    try {
        if (workers > 1)
            for (std::size_t w = 0; w < workers; ++w)
                threads.emplace_back(work, w);
    } catch (const std::system_error&) {
        // Too few threads to be had: the files are read here, one by one.
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        changed.notify_all();
        for (std::thread& t : threads)
            t.join();
        threads.clear();
        stop = false;
    }

    if (threads.empty()) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            read(i, slots[0].file);
            if (!take(i, slots[0].file)) return;
        }
        return;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        Slot& slot = slots[i % workers];
        {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [&] { return slot.full; });
        }
        const bool more = take(i, slot.file);
        {
            std::lock_guard<std::mutex> lock(mutex);
            slot.full = false;
            if (!more) stop = true;
        }
        changed.notify_all();
        if (!more) break;
    }
}

} // namespace

void AppendFixed4(std::string& out, double value) {
    char text[400]; // the widest finite double with four decimals fits
    const std::to_chars_result r =
        std::isfinite(value) ? std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 4)
                             : std::to_chars_result{text, std::errc::invalid_argument};
    if (r.ec != std::errc()) {
        out += Format("%8.4lf", value);
        return;
    }
    const auto length = static_cast<std::size_t>(r.ptr - text);
    if (length < 8) out.append(8 - length, ' ');
    out.append(text, length);
}

IntegrateResult IntegrateSelected(BandState& s, const std::vector<std::string>& selected,
                                  const std::string& folder) {
    IntegrateResult r;
    auto clearSums = [&s] {
        std::fill(s.SumFrequency.begin(), s.SumFrequency.end(), 0.0);
        std::fill(s.SumLevel.begin(), s.SumLevel.end(), 0.0);
    };
    clearSums();
    std::vector<const std::string*> prn;
    for (const std::string& name : selected)
        if (HasPrnExtension(name)) prn.push_back(&name);

    unsigned count = 0;
    bool failed = false;
    ReadInListOrder(prn, folder, [&](std::size_t i, const OverviewFile& file) {
        if (!file.Complete()) {
            r.message = *prn[i] + ":\n" + file.Problem();
            failed = true;
            return false;
        }
        for (int k = 0; k < OvsPoints; ++k) {
            s.SumFrequency[k] += file.frequency[k];
            s.SumLevel[k] += file.level[k];
        }
        ++count;
        return true;
    });
    if (failed) {
        clearSums();
        return r;
    }
    if (count < 2) {
        r.message = "Please select at least two files from list for Integration!";
        clearSums();
        return r;
    }

    std::string text = "Frequency[MHz];Amplitude RX1[mV]\r\n";
    text.reserve(text.size() + OvsPoints * 24);
    for (int k = 0; k < OvsPoints; ++k) {
        // "%8.4lf;%8.4lf", without the formatter's cost per number.
        AppendFixed4(text, s.SumFrequency[k] / count);
        text += ';';
        AppendFixed4(text, s.SumLevel[k] / count);
        text += "\r\n";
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
