#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "WenzoUnderTest.h"

// wenzo.exe under Wine: its status line through --trace-file. Ended by its process handle when the
// object goes; its trace, settings and statistics stay in the artefact folder.
class WenzoProgram : public WenzoUnderTest {
public:
    // artefacts: an existing folder; name: what this run's files are called in it.
    WenzoProgram(std::string artefacts, std::string name);
    ~WenzoProgram() override;

    // Starts wenzo.exe with a fresh settings file, waits for its window with its buttons and moves
    // it so that its top-left corner is at windowPlace.
    bool Start(const WenzoSettings& settings, Point windowPlace, std::string* error);
    bool Running() const;
    // The program's exit status once it has ended; none while it runs or before it started.
    std::optional<unsigned long> ExitStatus() const;
    // Ends the program with Escape on its window; true with its exit status when it ended in time.
    bool CloseWithEscape(std::chrono::milliseconds timeout, int* status);
    void Stop();

private:
    // Through SendInput, so that the buttons see the pointer come and go as they would a user's.
    void MovePointer(Point screen) override;

    void* m_process = nullptr;
    unsigned long m_processId = 0;
};
