// scheduler: Select All (Ctrl+A) over 1,000 rows of the list window, with the
// information panel shown, until the window has handled every message it
// queued, against reading the same files' bytes; then F4 over those rows.
#include "Bench.h"
#include "EventFiles.h"

#include "unmain.h"

#include "win/Forms.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Handles what the window queued, as its message loop would before the next
// key or click (bounded: the clock's timer keeps coming).
void Drain() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE) && std::chrono::steady_clock::now() < end)
        vcl::Application->ProcessMessages();
}

void SelectAllRows(int count) {
    namespace fs = std::filesystem;
    const fs::path home = fs::temp_directory_path() / ("station_bench_selection_" + std::to_string(count));
    fs::remove_all(home);
    fs::create_directories(home);
    std::size_t bytes = 0;
    const fs::path made = bench::WriteEventFolder("station_bench_selection_events", count, bytes);
    fs::rename(made, home / "Events");
    std::ofstream(home / "Preferences.ini", std::ios::binary) << "[Preferences]\r\nIndexColumn=1\r\n";
    const std::string folder = (home / "Events").string();

    TStartRequest request = ReadStartRequest({}, true);
    request.ProgramFile = (home / "scheduler.exe").string();
    {
        auto form = vcl::MakeForm<TfmReminder>(nullptr, request);
        form->Show();
        form->RefreshEventList(true, false);
        if (!form->Panel7->Visible()) form->EventInformation1Click(nullptr);
        Drain();
        vcl::TListView* list = form->ListView1;
        const int rows = list->Items().Count();

        std::size_t sink = 0;
        double raw = 1e300, select = 1e300;
        int selected = 0;
        for (int round = 0; round < 5; ++round) {
            list->ClearSelection();
            list->Items()[0]->SetSelected(true);
            Drain();
            select = std::min(select, bench::Seconds(
                                          [&] {
                                              form->SelectAll1Click(nullptr);
                                              Drain();
                                          },
                                          1));
            selected = list->SelCount();
            raw = std::min(raw, bench::Seconds([&] { sink += bench::ReadEventFolderRaw(folder); }, 1));
        }
        std::printf("  %d event files, %.1f MB: read bytes %.3f s; Select All over %d rows until the window "
                    "answers %.3f s (%d selected, described: %s), ratio %.2f\n",
                    count, bytes / 1e6, raw, rows, select, selected,
                    form->Memo1->Lines().Count() ? form->Memo1->Lines()[0].substr(0, 24).c_str() : "nothing",
                    select / raw);

        // F4 over all of them: one change of each file, then the list reads them again.
        const double toggle = bench::Seconds(
            [&] {
                form->ToggleEvent1Click(nullptr);
                Drain();
            },
            1);
        std::printf("  F4 over the %d selected rows %.3f s, ratio %.1f\n", selected, toggle, toggle / raw);
        // The same again in its parts: the changes of the files, then the refreshes that read them
        // (the list's own, and the one its notification of the runner asks of the list window).
        form->SelectAll1Click(nullptr);
        Drain();
        form->PopupMenu1Popup(nullptr);
        const bool enable = form->EnableEvent1->Visible();
        const double change = bench::Seconds(
            [&] { enable ? form->EnableEvent1Click(nullptr) : form->DisableEvent1Click(nullptr); }, 1);
        const int changed = list->SelCount();
        const double refresh = bench::Seconds(
            [&] {
                form->RefreshEventList(true, false);
                Drain();
            },
            1);
        std::printf("  of which the %d file changes %.3f s (%.2f ms each), the refresh after them %.3f s\n",
                    changed, change, change * 1000 / std::max(changed, 1), refresh);
        if (sink == 0) std::printf("  (nothing read)\n");
    }
    std::error_code ignored; // Wine may let go of the folder a little later
    fs::remove_all(home, ignored);
}

} // namespace

STATION_BENCH("scheduler", "select all", "select all of 1,000 rows until the window answers, then F4") {
    SelectAllRows(1000);
}
