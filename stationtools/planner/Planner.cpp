#include "Planner.h"

#include "Ephemeris.h"
#include "StationConfig.h"
#include "WrittenFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cmath>
#include <cstdio>

namespace planner {

namespace {

// The settings a station can have; beyond them a number is a typing error (or
// no number at all) and would give no time of day.
constexpr double kLongitudeLimit = 360; // degrees, either way round
constexpr double kLatitudeLimit = 90;
constexpr double kHeightLimit = 20000; // metres
constexpr double kHorizonLimit = 90;   // degrees

} // namespace

namespace {

constexpr const char* kKeys[] = {"[longitude]=", "[latitude]=",    "[height]=",    "[horizon]=",
                                 "[focuscode]=", "[measuremode]=", "[monitoring]="};
constexpr int kKeyCount = static_cast<int>(sizeof kKeys / sizeof kKeys[0]);

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The value as the file has it: up to a comment ("//" after a blank), without
// the blanks around it. A number must be all of it.
std::string ValueText(const char* value) {
    std::string text = value;
    for (std::size_t at = text.find("//"); at != std::string::npos; at = text.find("//", at + 1))
        if (at > 0 && IsBlank(text[at - 1])) {
            text.resize(at);
            break;
        }
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Reads the numbers of the file; each key remembers what was wrong with its
// last line (empty: nothing), so a later good line mends an earlier one.
struct NumberReader {
    std::string problems[kKeyCount];

    // Each value is the number alone: "16E", "16 E" or "7.9" for a whole number
    // says something the number does not, so it is refused rather than cut short.
    station::ValueScan Decimal(int key, double& target) {
        return [this, key, &target](const char* value) {
            const std::string text = ValueText(value);
            char* end = nullptr;
            const double v = std::strtod(text.c_str(), &end);
            if (!text.empty() && *end == '\0') {
                target = v;
                problems[key].clear();
            } else {
                problems[key] = NoNumber(key, value);
            }
        };
    }
    // As "%i" reads it: a leading 0 is octal, 0x hexadecimal.
    station::ValueScan Integer(int key, int& target) {
        return [this, key, &target](const char* value) {
            const std::string text = ValueText(value);
            char* end = nullptr;
            const long long v = std::strtoll(text.c_str(), &end, 0);
            if (!text.empty() && *end == '\0') {
                target = static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
                problems[key].clear();
            } else {
                problems[key] = NoNumber(key, value);
            }
        };
    }
    // A code written as a decimal into every entry, which must be one of those
    // that `allowed` names.
    station::ValueScan Code(int key, unsigned& target, bool (*fits)(long long), const char* allowed) {
        return [this, key, &target, fits, allowed](const char* value) {
            const std::string text = ValueText(value);
            char* end = nullptr;
            errno = 0;
            const long long v = std::strtoll(text.c_str(), &end, 10);
            if (text.empty() || *end != '\0') {
                problems[key] = NoNumber(key, value);
            } else if (errno == ERANGE || !fits(v)) {
                problems[key] = std::string(kKeys[key]) + text + " is not " + allowed;
            } else {
                target = static_cast<unsigned>(v);
                problems[key].clear();
            }
        };
    }
    static std::string NoNumber(int key, const char* value) {
        return std::string(kKeys[key]) + ValueText(value) + " is no number";
    }
};

} // namespace

SchedulerSettings ReadSchedulerConfig(const std::string& path) {
    SchedulerSettings s;
    NumberReader n;
    std::string unreadable;
    s.fileRead = station::ReadStationConfig(
        path,
        {
            {kKeys[0], n.Decimal(0, s.longitude)},
            {kKeys[1], n.Decimal(1, s.latitude)},
            {kKeys[2], n.Decimal(2, s.height)},
            {kKeys[3], n.Decimal(3, s.horizon)},
            {kKeys[4],
             n.Code(
                 4, s.focusCode, [](long long v) { return v >= 0 && v <= 63; }, "between 0 and 63")},
            {kKeys[5], n.Code(
                           5, s.measureMode, [](long long v) { return v == 0 || v == 2 || v == 3 || v == 8; },
                           "one of 0, 2, 3 and 8")},
            {"[cfgpath]=", &s.cfgPath},
            {kKeys[6], n.Integer(6, s.monitoring)},
        },
        station::OverlongConfigLine::Skip, &unreadable);
    if (!unreadable.empty()) s.valueProblem = "autosched.cfg: " + unreadable + ": no schedule is made.";
    for (const std::string& problem : n.problems)
        if (!problem.empty()) {
            s.valueProblem = "autosched.cfg: " + problem + ": no schedule is made.";
            break;
        }
    if (std::fabs(s.horizon) <= kHorizonLimit) s.horizonHours = static_cast<float>(s.horizon / 15);
    return s;
}

std::string SettingsProblem(const SchedulerSettings& s) {
    if (!s.fileRead)
        return s.valueProblem.empty() ? "Cannot read autosched.cfg: no schedule is made." : s.valueProblem;
    if (!s.valueProblem.empty()) return s.valueProblem;
    const struct {
        const char* key;
        double value, limit;
    } ranges[] = {
        {"[longitude]=", s.longitude, kLongitudeLimit},
        {"[latitude]=", s.latitude, kLatitudeLimit},
        {"[height]=", s.height, kHeightLimit},
        {"[horizon]=", s.horizon, kHorizonLimit},
    };
    for (const auto& r : ranges) {
        // Written so that a value that is no number fails too.
        if (!(std::fabs(r.value) <= r.limit)) {
            char text[160];
            std::snprintf(text, sizeof text,
                          "autosched.cfg: %s%g is not between %g and %g: no schedule is made.", r.key,
                          r.value, -r.limit, r.limit);
            return text;
        }
    }
    return {};
}

namespace {

std::string SeriesProblem(ephem::EphemerisStatus status) {
    switch (status) {
    case ephem::EphemerisStatus::kIndexFileMissing:
        return "Index file not found !!!";
    case ephem::EphemerisStatus::kTermsFileMissing:
        return "Planetary terms file not found !!!";
    case ephem::EphemerisStatus::kOutOfMemory:
        return "Out of memory on planetary terms !";
    case ephem::EphemerisStatus::kSeriesCorrupt:
        return "Planetary terms files PLANETS.NDX and PLANETS.DAT are corrupt !!!";
    default:
        return "The ephemeris cannot compute the Sun !!!";
    }
}

} // namespace

std::optional<SunEvents> ComputeSunEvents(const SchedulerSettings& settings, const ClockTime& c,
                                          const std::string& seriesFolder, std::string* problem) {
    const double hour = c.hour + c.minute / 60.0 + c.second / 3600.0;
    const ephem::EphemerisResult r =
        ephem::ComputeEphemeris(settings.longitude, settings.latitude, 0, settings.height, ephem::kSun,
                                c.year, c.month, c.day, hour, seriesFolder);
    if (r.status != ephem::EphemerisStatus::kOk) {
        if (problem) *problem = SeriesProblem(r.status);
        return std::nullopt;
    }
    double hours[3];
    if (r.rise && r.transit && r.set) {
        const double toHours = 24 / ephem::astro::kTwoPi;
        hours[0] = *r.rise * toHours;
        hours[1] = *r.transit * toHours;
        hours[2] = *r.set * toHours;
    } else {
        hours[0] = r.day.rise * 24;
        hours[1] = r.day.transit * 24;
        hours[2] = r.day.set * 24;
    }
    // Series with absurd terms give absurd times; nothing is scheduled from them.
    for (double h : hours) {
        if (!(h >= 0 && h <= 24)) {
            if (problem)
                *problem = "The planetary terms give no sunrise, transit and sunset within the day !!!";
            return std::nullopt;
        }
    }
    // Damaged series can still give times within the day, hours off. The
    // mean Sun crosses the meridian at 12 h plus the longitude (west
    // positive) in hours; the true Sun keeps within about 17 minutes of it.
    const double off = std::fmod(std::fabs(hours[1] - 12 - settings.longitude / 15), 24.0);
    if (std::min(off, 24 - off) > 0.5) {
        if (problem) *problem = SeriesProblem(ephem::EphemerisStatus::kSeriesCorrupt);
        return std::nullopt;
    }
    SunEvents e;
    e.flag = r.day.flag;
    e.rise = static_cast<float>(hours[0]);
    e.transit = static_cast<float>(hours[1]);
    e.set = static_cast<float>(hours[2]);
    return e;
}

namespace {

std::string TimeText(int hour, int minute, int second) {
    char text[32];
    std::snprintf(text, sizeof text, "%02i:%02i:%02i", hour, minute, second);
    return text;
}

// A grid value before 0 h (an event near midnight and a horizon that moves it
// across) counts from the end of the day before.
float Fold(float quarters) {
    if (quarters < 0) quarters = std::fmod(quarters, 96.0f) + 96;
    return quarters;
}

// Cuts toward zero like a plain conversion, but a value that is no number or
// beyond the range of int gives 0 instead of undefined behaviour.
int Cut(double x) {
    return std::fabs(x) < 2e9 ? static_cast<int>(x) : 0;
}

struct GridTime {
    int hour, minute;
};

GridTime Grid(float quarters) {
    const int hour = Cut(quarters * 0.25f);
    return {hour, 15 * Cut(quarters - 4 * hour)};
}

} // namespace

EntryTimes SnapToGrid(const SunEvents& e, float z) {
    EntryTimes t;
    GridTime g = Grid(Fold((e.rise + z) * 60 / 15));
    t.start = TimeText(g.hour % 24, g.minute, 0);
    g = Grid(Fold((e.set - z) * 60 / 15 + 0.5f));
    t.stop = TimeText(g.hour % 24, g.minute, 0);
    g = Grid(Fold(e.transit * 60 / 15));
    t.restart = TimeText(g.hour % 24, g.minute, 0);

    const float m = std::fmod(e.set + 0.5f, 24.0f);
    const int q = Cut(m * 60 / 15);
    const int hour = Cut(q * 0.25f);
    const int minute = (q - 4 * hour) * 15;
    t.monitor = TimeText(hour, minute, 0);
    t.monitorMinute = hour * 60 + minute;

    if (e.flag == ephem::kStaysBelow) {
        t.day = SunDay::kStaysDown;
    } else if (e.flag == ephem::kStaysAbove) {
        t.day = SunDay::kStaysUp;
    } else {
        // The same quarters as above, before they are folded into the day; a
        // set before the rise is the next day's.
        const float set = e.set < e.rise ? e.set + 24 : e.set;
        const float start = std::floor((e.rise + z) * 60 / 15);
        const float stop = std::floor((set - z) * 60 / 15 + 0.5f);
        if (!(stop > start))
            t.day = SunDay::kStaysDown;
        else if (stop - start >= 96)
            t.day = SunDay::kStaysUp;
    }
    if (t.day == SunDay::kStaysDown) t.stop = TimeText(0, 0, 0);
    if (t.day == SunDay::kStaysUp) t.start = TimeText(0, 0, 0);
    return t;
}

std::string HoursText(float x) {
    if (!(std::fabs(x) <= 24)) return "--:--:--";
    int h = static_cast<int>(x);
    int m = static_cast<int>((x - h) * 60);
    int s = static_cast<int>(x * 3600 - m * 60 - h * 3600);
    // Single precision can round the seconds of a time just short of a full
    // minute up to 60: that is the next minute.
    if (s >= 60) {
        s -= 60;
        ++m;
    }
    if (m >= 60) {
        m -= 60;
        ++h;
    }
    return TimeText(h, m, s);
}

EventLabels FormatEventLabels(const SunEvents& e, const EntryTimes& t) {
    const std::string transit = "Transit=" + HoursText(e.transit);
    const std::string monitor =
        "Monitor=" + HoursText(std::fmod(e.set + 0.5f, 24.0f)) + " -> scheduler.ovs " + t.monitor;
    switch (t.day) {
    case SunDay::kStaysDown:
        return {"The Sun does not rise above the horizon on this day", "",
                "No recording -> scheduler.stop " + t.stop, monitor};
    case SunDay::kStaysUp:
        // Not setting is all the ephemeris says of such a day: with a horizon
        // above the true one the Sun may circle below it all day.
        return {e.flag == ephem::kStaysAbove ? "The Sun does not set on this day"
                                             : "The Sun stays above the horizon all day",
                transit + " -> scheduler.restart " + t.restart,
                "Recording all day -> scheduler.start " + t.start, "No monitoring run: the Sun does not set"};
    default:
        return {"Sunrise=" + HoursText(e.rise) + " -> scheduler.start " + t.start,
                transit + " -> scheduler.restart " + t.restart,
                "Sunset=" + HoursText(e.set) + " -> scheduler.stop " + t.stop, monitor};
    }
}

std::vector<std::string> ScheduleEntries(const EntryTimes& t, const SchedulerSettings& s) {
    // Entries at one time take effect in the order listed, so there the order
    // is what the day means: a restart at the stop's quarter ends with the
    // stop, the monitoring run follows the stop, and a start has the last word.
    enum Rank { kRestart, kStop, kMonitor, kStart };
    std::vector<std::pair<std::string, Rank>> ranked;
    char line[128];
    const int focus = static_cast<int>(s.focusCode), mode = static_cast<int>(s.measureMode);
    if (t.day != SunDay::kStaysDown) {
        std::snprintf(line, sizeof line, "%s,%02i,%01i   // nominal start", t.start.c_str(), focus, mode);
        ranked.emplace_back(line, kStart);
        std::snprintf(line, sizeof line, "%s,%02i,%01i   // restart just for security reason",
                      t.restart.c_str(), focus, mode);
        ranked.emplace_back(line, kRestart);
    }
    if (t.day != SunDay::kStaysUp) {
        std::snprintf(line, sizeof line, "%s,%02i,0   // nominal stop", t.stop.c_str(), focus);
        ranked.emplace_back(line, kStop);
        if (s.monitoring == 1) {
            std::snprintf(line, sizeof line, "%s,%02i,8   // radio monitoring (spectral overview)",
                          t.monitor.c_str(), focus);
            ranked.emplace_back(line, kMonitor);
        }
    }
    // Every entry begins with its zero-padded time and a comma.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        const int order = a.first.compare(0, 8, b.first, 0, 8);
        return order != 0 ? order < 0 : a.second < b.second;
    });
    std::vector<std::string> entries;
    for (auto& entry : ranked)
        entries.push_back(std::move(entry.first));
    return entries;
}

namespace {

constexpr int kBoxInner = 71; // between "/*" and "*/"

std::string BoxLine(const std::string& text) {
    std::string inner = text.substr(0, kBoxInner);
    inner.resize(kBoxInner, ' ');
    return "/*" + inner + "*/";
}

} // namespace

std::string ScheduleFileText(const std::vector<std::string>& entries, const std::string& created) {
    const std::string dashes = "/*" + std::string(kBoxInner, '-') + "*/";
    const std::string blankBox = BoxLine("");
    std::vector<std::string> lines = {
        dashes,
        BoxLine("  Solar radio-spectrometer station: observation schedule"),
        dashes,
        blankBox,
        BoxLine("  File: scheduler.cfg   (written by obsplanner, revision 1.0)"),
        blankBox,
        dashes,
        " ",
        "/* Automatically created by: obsplanner.exe on " + created,
        " ",
        "/* Each schedule-entry is composed of:",
        "/* - Starttime hh:mm:ss (UT) + delimiter",
        "/* - focuscodes decimal (00...63) to be applied + delimiter",
        "/* - Planned measurement-mode (0, 2, 3, 8)",
        "/* - additional comment initiated by //",
        "/* each entry will be repeated automatically every day",
        "/* empty lines are allowed to separate diffent tasks",
        " ",
        " ",
    };
    lines.insert(lines.end(), entries.begin(), entries.end());
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

bool WriteScheduleFile(const std::string& path, const std::string& text, std::string* reason) {
    if (path.empty()) {
        if (reason) *reason = "no schedule path";
        return false;
    }
    return station::ReplaceFileContents(path, text, reason);
}

std::string ScheduleNotWrittenText(const std::string& path, const std::string& reason) {
    return "Schedule not written, the old file stays: " + path + ": " + reason;
}

ObservationPlanner::ObservationPlanner(SchedulerSettings settings, Clock clock, Stamp stamp,
                                       std::string seriesFolder)
    : settings_(std::move(settings)), clock_(std::move(clock)), stamp_(std::move(stamp)),
      seriesFolder_(std::move(seriesFolder)), settingsProblem_(SettingsProblem(settings_)) {}

ObservationPlanner::TickView ObservationPlanner::Tick() {
    TickView view;
    const ClockTime c = clock_();
    char text[64];
    std::snprintf(text, sizeof text, "Date: %02d-%02d-%04d", c.day, c.month, c.year);
    view.date = text;
    std::snprintf(text, sizeof text, "Local time: %02d:%02d:%02d", c.hour, c.minute, c.second);
    view.time = text;

    // Settings that make no sense are never computed with: an infinite or
    // huge horizon or place gives no time of day.
    if (!settingsProblem_.empty()) {
        view.problem = settingsProblem_;
        return view;
    }
    if (std::optional<SunEvents> events = ComputeSunEvents(settings_, c, seriesFolder_, &view.problem)) {
        entries_ = SnapToGrid(*events, settings_.horizonHours);
        view.events = FormatEventLabels(*events, *entries_);
    }
    if (!entries_) return view;

    const ClockTime again = clock_();
    const int now = again.hour * 60 + again.minute;
    if (entries_->monitorMinute <= now + 30 && ScheduleEntries(*entries_, settings_) != lastWritten_)
        view.wroteSchedule = SaveNow();
    view.writeProblem = writeProblem_;
    return view;
}

bool ObservationPlanner::SaveNow() {
    if (!entries_ || settings_.cfgPath.empty()) return false;
    std::vector<std::string> entries = ScheduleEntries(*entries_, settings_);
    std::string reason;
    if (!WriteScheduleFile(settings_.cfgPath, ScheduleFileText(entries, stamp_()), &reason)) {
        writeProblem_ = ScheduleNotWrittenText(settings_.cfgPath, reason);
        return false;
    }
    writeProblem_.clear();
    lastWritten_ = std::move(entries);
    return true;
}

} // namespace planner
