#include "Overview.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#endif

namespace bands {

namespace {

bool ReadWholeFile(const std::string& path, std::string& out) {
#ifdef _WIN32
    // Straight to the system: the C library's stream adds a lock and a copy
    // per call, which under Wine cost as much as the read itself.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    std::size_t want = GetFileSizeEx(h, &size) && size.QuadPart > 0 && size.QuadPart < (1LL << 30)
                           ? static_cast<std::size_t>(size.QuadPart)
                           : 0;
    // One read of the size the file has now, then whatever it grew by.
    out.resize(want + 1);
    std::size_t have = 0;
    for (;;) {
        if (have == out.size()) out.resize(out.size() + (1 << 12));
        DWORD got = 0;
        const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(out.size() - have, 1u << 30));
        if (!ReadFile(h, out.data() + have, ask, &got, nullptr) || got == 0) break;
        have += got;
    }
    CloseHandle(h);
    out.resize(have);
    return true;
#else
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
#endif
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

    // Where the next line starts; moving it on past lines taken elsewhere.
    const char* Position() const { return data_.data() + pos_; }
    void MoveTo(const char* p) { pos_ = static_cast<std::size_t>(p - data_.data()); }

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

// Four decimal digits as a number, 0..9999, in one go; false when any of
// them is no digit.
bool FourDigits(const char* q, unsigned& value) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint32_t v;
        std::memcpy(&v, q, 4);
        // Every byte 0x30..0x39: its high half 3, and still 3 with 6 added.
        if (((v & 0xF0F0F0F0u) | (((v + 0x06060606u) & 0xF0F0F0F0u) >> 4)) != 0x33333333u) return false;
        v -= 0x30303030u;
        v = v * 10 + (v >> 8); // bytes 0 and 2: the pairs
        value = (v & 0xFFu) * 100 + ((v >> 16) & 0xFFu);
        return true;
    } else {
        value = 0;
        for (int k = 0; k < 4; ++k) {
            if (q[k] < '0' || q[k] > '9') return false;
            value = value * 10 + static_cast<unsigned>(q[k] - '0');
        }
        return true;
    }
}

// The form the averager and the acquisition program write, "%8.4lf": blanks,
// maybe a minus, digits, a point and four decimals, ended by ';' or the line
// end (a CR or LF, or the end of the text). The digits as one whole number
// over 10000 is exactly the number that from_chars gives (both round the same
// quotient once), at a fraction of the cost. Anything else is left to
// ScanNumber.
bool ScanFixed4(const char*& p, const char* end, double& value) {
    const char* q = p;
    while (q < end && *q == ' ')
        ++q;
    const bool negative = q < end && *q == '-';
    q += negative;
    const char* const digits = q;
    std::uint64_t whole = 0;
    for (; q < end && static_cast<unsigned char>(*q - '0') < 10; ++q)
        whole = whole * 10 + static_cast<unsigned>(*q - '0');
    // Up to 11 digits before the point: 15 in all stay exact in a double.
    unsigned decimals;
    if (q == digits || q - digits > 11 || end - q < 5 || *q != '.' || !FourDigits(q + 1, decimals))
        return false;
    q += 5;
    if (q < end && *q != ';' && *q != '\r' && *q != '\n') return false;
    const double magnitude = static_cast<double>(whole * 10000 + decimals) / 10000.0;
    value = negative ? -magnitude : magnitude;
    p = q;
    return true;
}

// The usual point line at p, "%8.4lf;%8.4lf" and its line end (CR LF, LF or
// the end of the text), shorter than the line limit: the line reader would
// hand out this very line and the general scan would read the same two
// numbers. Gives the start of the next line; nothing for any other line.
const char* FastPointLine(const char* const p, const char* const end, double& frequency, double& level) {
    const char* q = p;
    if (!ScanFixed4(q, end, frequency) || q == end || *q != ';') return nullptr;
    ++q;
    if (!ScanFixed4(q, end, level) || q - p >= static_cast<std::ptrdiff_t>(PointLineLimit)) return nullptr;
    if (q == end) return q;
    if (*q == '\n') return q + 1;
    if (*q == '\r' && end - q >= 2 && q[1] == '\n') return q + 2;
    return nullptr;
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

std::string MissingPointsText(int lastPoint) {
    return Format("The selected OVS-File is corrupted.\n%i data points are missing!",
                  LastOvsIndex - lastPoint);
}

std::string OverviewFile::Problem() const {
    if (pointLines != OvsPoints) return MissingPointsText(pointLines - 1);
    if (firstBadLine != 0)
        return Format("The selected OVS-File is corrupted.\nLine %i holds no data point!", firstBadLine);
    return {};
}

void ReadOverviewFile(const std::string& path, OverviewFile& file, std::size_t headerLimit) {
    file.pointLines = 0;
    file.firstBadLine = 0;
    file.opened = ReadWholeFile(path, file.bytes);
    if (file.opened) ParseOverviewText(file, headerLimit);
}

void ParseOverviewText(OverviewFile& file, std::size_t headerLimit) {
    file.pointLines = 0;
    file.firstBadLine = 0;
    LineReader lines(file.bytes);
    const char* begin;
    const char* end;
    if (!lines.Next(headerLimit, begin, end)) return;
    const char* const textEnd = file.bytes.data() + file.bytes.size();
    for (;;) {
        double f, l;
        if (const char* next = FastPointLine(lines.Position(), textEnd, f, l)) {
            const int k = file.pointLines++;
            if (k < OvsPoints) {
                file.frequency[k] = f;
                file.level[k] = l;
            }
            lines.MoveTo(next);
            continue;
        }
        if (!lines.Next(PointLineLimit, begin, end)) break;
        int k = file.pointLines++;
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

// Threads that parse files for the averager, started on first use and kept
// for the life of the program: starting a thread costs more than parsing a
// file (tens of milliseconds each under Wine, on a busy machine), so each
// averaging must not start its own. One caller at a time holds them, with the
// file slots they fill, which keep their storage from one averaging to the next.
class ParseWorkers {
  public:
    // Nothing when no thread could be started.
    static ParseWorkers* Get() {
        // Never destroyed: the threads wait for work until the process ends.
        static ParseWorkers* const workers = Launch();
        return workers;
    }

    std::size_t Count() const { return count_; }

    // False while another caller holds the workers.
    bool TryHold() { return busy_.try_lock(); }
    void Release() { busy_.unlock(); }
    // While held:
    std::vector<OverviewFile>& Slots() { return slots_; }
    // Runs job() on every worker; Wait before the next Start or Release.
    void Start(std::function<void()> job) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job_ = std::move(job);
            running_ = count_;
            ++generation_;
        }
        wake_.notify_all();
    }
    void Wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [&] { return running_ == 0; });
        job_ = nullptr;
    }

  private:
    static ParseWorkers* Launch() {
        const std::size_t wanted = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
        auto* workers = new ParseWorkers;
        for (std::size_t w = 0; w < wanted; ++w) {
            try {
                std::thread(&ParseWorkers::Loop, workers).detach();
            } catch (const std::system_error&) {
                break; // as many as there are
            }
            ++workers->count_;
        }
        if (workers->count_ == 0) {
            delete workers;
            return nullptr;
        }
        return workers;
    }

    void Loop() {
        std::uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return generation_ != seen; });
                seen = generation_;
            }
            job_();
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (--running_ == 0) done_.notify_all();
            }
        }
    }

    ParseWorkers() = default;

    std::mutex busy_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::function<void()> job_;
    std::uint64_t generation_ = 0;
    std::size_t running_ = 0;
    std::size_t count_ = 0;
    std::vector<OverviewFile> slots_;
};

// Hands the selected files, read, to `take` one by one in list order, until it
// answers false. The workers read the files in rounds, each file of a round
// into a slot of its own, taking the next file as they come free; while take
// goes through one round the workers fill the next. The files are still taken
// in order, so whatever take adds up comes out bit for bit as reading one file
// after the other would give. Workers and the main thread meet twice a round,
// never for each file: under Wine every wait and wake-up is a call to the
// server that costs more than parsing a small file.
void ReadInListOrder(const std::vector<const std::string*>& names, const std::string& folder,
                     const std::function<bool(std::size_t, const OverviewFile&)>& take) {
    auto read = [&](std::size_t i, OverviewFile& file) {
        try {
            ReadOverviewFile(JoinPath(folder, *names[i]), file, 120);
        } catch (...) {
            // No memory for the file: it counts as one that gave no points.
            file.opened = false;
            file.pointLines = 0;
        }
    };
    const std::size_t n = names.size();
    ParseWorkers* pool = n > 1 ? ParseWorkers::Get() : nullptr;
    if (!pool || !pool->TryHold()) {
        // No workers to be had: the files are read here, one by one.
        OverviewFile file;
        for (std::size_t i = 0; i < n; ++i) {
            read(i, file);
            if (!take(i, file)) return;
        }
        return;
    }
    // However this ends, a round under way is done before the locals go.
    struct Holder {
        ParseWorkers* pool;
        bool running = false;
        ~Holder() {
            if (running) pool->Wait();
            pool->Release();
        }
    } holder{pool};

    const std::size_t round = std::min(n, pool->Count() * 4);
    std::vector<OverviewFile>& slots = pool->Slots();
    if (slots.size() < 2 * round) slots.resize(2 * round);
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    auto startRound = [&](std::size_t first, OverviewFile* into) {
        const std::size_t count = std::min(round, n - first);
        next = 0;
        pool->Start([&read, &next, &stop, first, into, count] {
            for (std::size_t j; !stop.load(std::memory_order_relaxed) && (j = next.fetch_add(1)) < count;)
                read(first + j, into[j]);
        });
        holder.running = true;
    };
    OverviewFile* filled = slots.data();
    OverviewFile* spare = slots.data() + round;
    startRound(0, filled);
    for (std::size_t first = 0; first < n; first += round) {
        pool->Wait();
        holder.running = false;
        if (first + round < n) startRound(first + round, spare);
        const std::size_t count = std::min(round, n - first);
        for (std::size_t j = 0; j < count; ++j) {
            if (!take(first + j, filled[j])) {
                stop = true;
                return;
            }
        }
        std::swap(filled, spare);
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
