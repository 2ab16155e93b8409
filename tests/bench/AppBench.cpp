#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/CBaseTemplateDlg.h"
#include "shell/MessageIds.h"
#include "control/VirtualTimerHost.h"
#include "platform/sim/SimDesktop.h"
#include "settings/CConfig.h"

namespace {

// The main window on an empty simulated desktop, with settings from a file that does not exist.
struct Window {
    Window() {
        CConfig::SetConfigPath((std::filesystem::temp_directory_path() / "wenzo-bench-none.ini").string());
        SetCurrentPlatform(&desktop);
        SetCurrentTimerHost(&timers);
        // Ctrl held at start-up: no news download during the measurements.
        desktop.SetKeyDown(VirtualKey::kControl, true);
        dialog = std::make_unique<CBaseTemplateDlg>();
        dialog->InitDialog();
        dialog->show();
        QApplication::processEvents();
    }
    ~Window() {
        dialog.reset();
        SetCurrentTimerHost(nullptr);
        SetCurrentPlatform(nullptr);
        CConfig::SetConfigPath("");
    }
    SimDesktop desktop;
    VirtualTimerHost timers;
    std::unique_ptr<CBaseTemplateDlg> dialog;
};

// One full repaint of the window (skin, labels, buttons, board picture), as every status change asks.
void BM_MainWindowRepaint(benchmark::State& state) {
    Window w;
    w.dialog->SetLabelText(0, std::string("Monitoring game..."), true);
    QImage target(w.dialog->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        w.dialog->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_MainWindowRepaint)->Unit(benchmark::kMicrosecond);

// Collapse and expand: moves, resizes and the face swap.
void BM_CollapseExpand(benchmark::State& state) {
    Window w;
    for (auto _ : state) {
        w.dialog->SendCommand(Cmd::kCollapse);
        w.dialog->SendCommand(Cmd::kCollapse);
    }
}
BENCHMARK(BM_CollapseExpand)->Unit(benchmark::kMicrosecond);

// An hour of the monitoring and elapsed-time timers on the virtual clock, through the routing table.
void BM_VirtualHourOfTimers(benchmark::State& state) {
    Window w;
    for (auto _ : state) {
        w.timers.SetTimer(107, 1000);
        w.timers.RunFor(60 * 60 * 1000);
        w.timers.KillTimer(107);
    }
}
BENCHMARK(BM_VirtualHourOfTimers)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
