#pragma once

#include <chrono>
#include <string>

#include "ChildProcess.h"
#include "WenzoUnderTest.h"

class PracticeBrowser;

// The real wenzo program on the X11 test desktop: its status line through --trace-status on its
// standard error. Stopped by its process id when the object goes; its log, settings and statistics
// stay in the artefact folder.
class WenzoProcess : public WenzoUnderTest {
public:
    // artefacts: an existing folder; name: what this run's files are called in it.
    WenzoProcess(PracticeBrowser& desktop, std::string artefacts, std::string name);
    ~WenzoProcess() override;

    // Starts wenzo with a fresh settings file and waits for its window with its buttons; then moves
    // the window to windowPlace. tickerUrl: where the news come from (a closed local port when empty,
    // so that no test reaches out).
    bool Start(const WenzoSettings& settings, const std::string& tickerUrl, Point windowPlace, std::string* error);
    bool Running() { return m_process.Running(); }
    // Ends the program with Escape on its window; true with its exit status when it ended in time.
    bool CloseWithEscape(std::chrono::milliseconds timeout, int* status);
    void Stop() { m_process.Stop(); }

    // Found again by its title when the window it had is gone.
    WindowHandle Window() override;
    std::string Log() const { return Trace(); }
    const std::string& LogPath() const { return TracePath(); }

private:
    PracticeBrowser& m_desktop;
    ChildProcess m_process;
};
