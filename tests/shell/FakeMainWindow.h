/*
 * Gives the tests a MainWindowLogic whose view methods draw nothing. They keep each control's
 * rectangle, visibility, enabled flag and text in a map, track the client size against a fixed
 * frame, and add a short note to the log for each request, in call order. The tests drive the
 * shared logic through HandleMessage and HandleCommand, then compare the log and the control map
 * with what they expect. Answers such as optionsAnswer and soundPlays must be set before the call
 * that reads them.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "shell/MainWindowLayout.h"
#include "shell/MainWindowLogic.h"
#include "shell/SkinDialogState.h"

// A shell that draws nothing: it keeps the controls' rectangles, states and texts, the window's
// outer size, and a log of what the shared logic asked of it, in order.
class FakeMainWindow : public MainWindowLogic, public SkinDialogState {
public:
    // What the logic last set for one control; the defaults are those of a shown, enabled control.
    struct ControlState {
        Rect rect;
        bool visible = true;
        bool enabled = true;
        std::string text;
    };

    FakeMainWindow() {
        // Every template control starts at its template place with its template text, shown and
        // enabled; only the ticker place is then hidden.
        for (const auto& control : MainWindowLayout::kTemplateControls) {
            controls[control.id] = {MainWindowLayout::TemplatePlace(control.id), true, true, control.text};
        }
        controls[Ctl::kTickerPlace].visible = false;
    }
    // ShutDown runs here so that a test which never calls it still withdraws the window handle and
    // stops the timers before the fake is gone.
    ~FakeMainWindow() override { ShutDown(); }

    std::vector<std::string> log;
    std::map<int, ControlState> controls;
    // The frame a window manager adds around the client area.
    Size frame{6, 28};
    // 1.0 means the toolkit scales nothing itself, so the whole screen density is left to the
    // logic.
    double devicePixelRatio = 1.0;
    // Starts at the template's 227 x 328 and changes when SetOuterSize is called.
    Size client = MainWindowLayout::TemplateClientSize();
    bool optionsAnswer = false;
    bool soundPlays = true;
    std::vector<std::string> labels = std::vector<std::string>(5);

    // --- MainDialogView ---
    bool SetLabelText(int slot, const std::string& text, bool) override {
        // The trace comes before the store, so even a text the store refuses reaches TraceLabel.
        TraceLabel(slot, text);
        if (!StoreLabelText(slot, text)) return false;
        labels[static_cast<std::size_t>(slot)] = text;
        return true;
    }
    void SetAutoPlayButton(bool on) override {
        // The shared rule decides both hint buttons; the fake only copies the result into the
        // enabled flags, which the tests then read.
        const AutoPlayButtons buttons = AutoPlayButtonStates(on);
        controls[Cmd::kShowHint].enabled = buttons.showHintEnabled;
        controls[Cmd::kPlayHint].enabled = buttons.playHintEnabled;
        Note(on ? "stop faces" : "autoplay faces");
    }
    bool IsExpanded() const override { return m_bExpanded; }
    void DisplaySetBoard(const std::string& text) override { Note("board " + text); }
    void DisplaySetHint(const std::vector<int32_t>&) override { Note("hint"); }
    bool IsOverAutoPlayButton(Point) override { return false; }

    // --- MainWindowView ---
    SkinDialogState& SkinState() override { return *this; }
    void StartSkin() override {
        StartSkinState();
        Note("start skin");
    }
    void SetCollapseButton(bool expanded) override { Note(expanded ? "collapse faces" : "expand faces"); }
    Size SkinSize() const override { return {227, 328}; }
    void SetWindowIcons() override { Note("window icons"); }
    void AttachDisplay() override { Note("attach display"); }
    void LoadSmallIcons() override { Note("small icons"); }
    void DisplaySetAlwaysHint(bool on) override { Note(on ? "always hint" : "hint once"); }
    void SetWindowOrder(bool topmost, bool front) override {
        Note(std::string(topmost ? "topmost" : "not topmost") + (front ? ", to front" : ""));
    }
    bool PlaySoundFile(const std::string& path) override {
        Note("sound " + path);
        return soundPlays;
    }
    uintptr_t NativeWindowId() override { return 0x4242; }
    void FillTrayIconData() override { Note("tray record"); }
    void StartTickerThread() override { Note("ticker thread"); }
    Size ClientSize() const override { return client; }
    Rect ControlRect(int id) const override { return controls.at(id).rect; }
    void PlaceControl(int id, const Rect& rect, bool repaint) override {
        controls[id].rect = rect;
        // Only placements without a repaint are logged, which is how the start-up log shows the
        // quiet move of control 1010.
        if (!repaint) Note("place quietly " + std::to_string(id));
    }
    void ShowControl(int id, bool show) override { controls[id].visible = show; }
    void EnableControl(int id, bool enable) override { controls[id].enabled = enable; }
    void SetControlText(int id, const std::string& text) override { controls[id].text = text; }
    // Client plus frame: the template's 227 x 328 with the 6 x 28 frame gives 233 x 356.
    Size OuterSize() const override { return {client.width + frame.width, client.height + frame.height}; }
    void SetOuterSize(Size outer) override {
        // The inverse of OuterSize: asking for 233 x 387 leaves a client of 227 x 359.
        client = {outer.width - frame.width, outer.height - frame.height};
        Note("outer " + std::to_string(outer.width) + "x" + std::to_string(outer.height));
    }
    double DevicePixelRatio() const override { return devicePixelRatio; }
    void RepaintWindow() override { Note("repaint"); }
    void EndMainDialog() override { Note("end dialog"); }
    intptr_t DefaultSysCommand(uintptr_t command) override {
        Note("system " + std::to_string(command));
        return 0;
    }
    void OnPaint() override { Note("paint"); }
    intptr_t OnQueryDragIcon() const override { return 128; }
    bool RunOptionsDialog() override {
        Note("options dialog");
        return optionsAnswer;
    }
    void OnRequestFeature() override { Note("RequestAFeature"); }
    void OnAbout() override { Note("about box"); }
    void OnWebsite() override { Note("Forum"); }
    void OnBugReport() override { Note("BugReport"); }
    void OnKelu() override { Note("game page"); }
    void OnInstructions() override { Note("HelpFile"); }
    void HideIntoTray() override { Note("hide into tray"); }
    intptr_t OnTrayNotify(uintptr_t wParam, intptr_t lParam) override {
        Note("tray notify " + std::to_string(wParam) + " " + std::to_string(lParam));
        return 0;
    }
    void OnTrayRestore() override { Note("tray restore"); }
    void RemoveTrayIcon() override { Note("remove tray icon"); }

    // The play control's work is its own tests'; here only that it is reached.
    void OnAutoPlay() override { Note("AutoPlay"); }
    void OnShowHint() override { Note("ShowHint"); }
    void OnPlayHint() override { Note("PlayHint"); }
    void OnPlayTimer(int id) override { Note("play timer " + std::to_string(id)); }

    using MainWindowLogic::OnTrayTimer;

private:
    // Entries are only appended, so the log keeps the order in which the logic made its requests.
    void Note(std::string what) { log.push_back(std::move(what)); }
};
