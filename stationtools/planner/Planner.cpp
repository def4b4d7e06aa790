#include "Planner.h"

#include "Ephemeris.h"
#include "StationConfig.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace planner {

SchedulerSettings ReadSchedulerConfig(const std::string& path) {
    SchedulerSettings s;
    double horizonDegrees = 0;
    station::ReadStationConfig(path, {
                                         {"[longitude]=", &s.longitude},
                                         {"[latitude]=", &s.latitude},
                                         {"[height]=", &s.height},
                                         {"[horizon]=", &horizonDegrees},
                                         {"[focuscode]=", &s.focusCode},
                                         {"[measuremode]=", &s.measureMode},
                                         {"[cfgpath]=", &s.cfgPath},
                                         {"[monitoring]=", &s.monitoring},
                                     });
    s.horizonHours = static_cast<float>(horizonDegrees / 15);
    return s;
}

std::optional<SunEvents> ComputeSunEvents(const SchedulerSettings& settings, const ClockTime& c,
                                          const std::string& seriesFolder) {
    const double hour = c.hour + c.minute / 60.0 + c.second / 3600.0;
    const ephem::EphemerisResult r =
        ephem::ComputeEphemeris(settings.longitude, settings.latitude, 0, settings.height, ephem::kSun,
                                c.year, c.month, c.day, hour, seriesFolder);
    if (r.status != ephem::EphemerisStatus::kOk) return std::nullopt;
    SunEvents e;
    e.flag = r.day.flag;
    if (r.rise && r.transit && r.set) {
        const double toHours = 24 / ephem::astro::kTwoPi;
        e.rise = static_cast<float>(*r.rise * toHours);
        e.transit = static_cast<float>(*r.transit * toHours);
        e.set = static_cast<float>(*r.set * toHours);
    } else {
        e.rise = static_cast<float>(r.day.rise * 24);
        e.transit = static_cast<float>(r.day.transit * 24);
        e.set = static_cast<float>(r.day.set * 24);
    }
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
    while (quarters < 0)
        quarters += 96;
    return quarters;
}

struct GridTime {
    int hour, minute;
};

GridTime Grid(float quarters) {
    const int hour = static_cast<int>(quarters * 0.25f);
    return {hour, 15 * static_cast<int>(quarters - 4 * hour)};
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
    const int q = static_cast<int>(m * 60 / 15);
    const int hour = static_cast<int>(q * 0.25f);
    const int minute = static_cast<int>((q - 4 * hour) * 15);
    t.monitor = TimeText(hour, minute, 0);
    t.monitorMinute = hour * 60 + minute;
    return t;
}

std::string HoursText(float x) {
    const int h = static_cast<int>(x);
    const int m = static_cast<int>((x - h) * 60);
    const int s = static_cast<int>(x * 3600 - m * 60 - h * 3600);
    return TimeText(h, m, s);
}

EventLabels FormatEventLabels(const SunEvents& e, const EntryTimes& t) {
    return {"Sunrise=" + HoursText(e.rise) + " -> scheduler.start " + t.start,
            "Transit=" + HoursText(e.transit) + " -> scheduler.restart " + t.restart,
            "Sunset=" + HoursText(e.set) + " -> scheduler.stop " + t.stop,
            "Monitor=" + HoursText(std::fmod(e.set + 0.5f, 24.0f)) + " -> scheduler.ovs " + t.monitor};
}

std::vector<std::string> ScheduleEntries(const EntryTimes& t, const SchedulerSettings& s) {
    char line[128];
    std::vector<std::string> entries;
    const int focus = static_cast<int>(s.focusCode), mode = static_cast<int>(s.measureMode);
    std::snprintf(line, sizeof line, "%s,%02i,%01i   // nominal start", t.start.c_str(), focus, mode);
    entries.push_back(line);
    std::snprintf(line, sizeof line, "%s,%02i,%01i   // restart just for security reason", t.restart.c_str(),
                  focus, mode);
    entries.push_back(line);
    std::snprintf(line, sizeof line, "%s,%02i,0   // nominal stop", t.stop.c_str(), focus);
    entries.push_back(line);
    if (s.monitoring == 1) {
        std::snprintf(line, sizeof line, "%s,%02i,8   // radio monitoring (spectral overview)",
                      t.monitor.c_str(), focus);
        entries.push_back(line);
    }
    auto lessNoCase = [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
        });
    };
    std::stable_sort(entries.begin(), entries.end(), lessNoCase);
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

bool WriteScheduleFile(const std::string& path, const std::string& text) {
    if (path.empty()) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && written;
}

ObservationPlanner::ObservationPlanner(SchedulerSettings settings, Clock clock, Stamp stamp,
                                       std::string seriesFolder)
    : settings_(std::move(settings)), clock_(std::move(clock)), stamp_(std::move(stamp)),
      seriesFolder_(std::move(seriesFolder)) {}

ObservationPlanner::TickView ObservationPlanner::Tick() {
    TickView view;
    const ClockTime c = clock_();
    char text[64];
    std::snprintf(text, sizeof text, "Date: %02d-%02d-%04d", c.day, c.month, c.year);
    view.date = text;
    std::snprintf(text, sizeof text, "Local time: %02d:%02d:%02d", c.hour, c.minute, c.second);
    view.time = text;

    if (std::optional<SunEvents> events = ComputeSunEvents(settings_, c, seriesFolder_)) {
        entries_ = SnapToGrid(*events, settings_.horizonHours);
        view.events = FormatEventLabels(*events, *entries_);
    }
    if (!entries_) return view;

    const ClockTime again = clock_();
    const int now = again.hour * 60 + again.minute;
    if (entries_->monitorMinute <= now + 30 && ScheduleEntries(*entries_, settings_) != lastWritten_)
        view.wroteSchedule = SaveNow();
    return view;
}

bool ObservationPlanner::SaveNow() {
    if (!entries_) return false;
    std::vector<std::string> entries = ScheduleEntries(*entries_, settings_);
    if (!WriteScheduleFile(settings_.cfgPath, ScheduleFileText(entries, stamp_()))) return false;
    lastWritten_ = std::move(entries);
    return true;
}

} // namespace planner
