#pragma once

#include <QDialog>
#include <QHash>
#include <QString>
#include <functional>
#include <string>

#include "shell/ProgramOptionsLogic.h"

// The "Program options" dialog on Qt; its rules are ProgramOptionsLogic's.
class CProgramOptions : public QDialog, public ProgramOptionsLogic {
public:
    // Asks for a WAV file; empty when the user cancels.
    using FileChooser = std::function<QString(QWidget* parent, const QString& current)>;
    using SoundPlayer = std::function<void(const std::string& path)>;

    explicit CProgramOptions(QWidget* parent = nullptr);
    ~CProgramOptions() override = default;

    // The control with a dialog id (check boxes, list, slider, edit, buttons, speed group box).
    QWidget* Control(int id) const { return m_controls.value(id, nullptr); }
    template <class T>
    T* ControlAs(int id) const {
        return qobject_cast<T*>(Control(id));
    }

    void SetFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }
    void SetSoundPlayer(SoundPlayer player) { m_player = std::move(player); }

    // "Play Speed        %d"
    static QString SpeedLabel(int position) {
        return QString::fromStdString(ProgramOptionsLogic::SpeedLabel(position));
    }

    // OK: save, then close with OK; a failed save keeps the dialog open and says why.
    void accept() override;

protected:
    // --- ProgramOptionsView ---
    void ExchangeCheck(int id, int& state, bool save) override;
    void ExchangeText(int id, std::string& text, bool save) override;
    int SliderPosition() const override;
    void SetSliderPosition(int position) override;
    int ListSelection() const override;
    void SelectListItem(int index) override;
    void EnableOptionControl(int id, bool enable) override;
    void SetSpeedLabel(const std::string& text) override;
    std::string ChooseSoundFile(const std::string& current) override;
    void PlayOptionsSound(const std::string& path) override;
    void ReportSaveFailure(const std::string& settingsPath) override;

private:
    template <class T>
    T* Add(int id, T* control, int x, int y, int width, int height);
    void OnInitDialog();

    QHash<int, QWidget*> m_controls;
    FileChooser m_chooser;
    SoundPlayer m_player;
};
