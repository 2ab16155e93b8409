#pragma once

#include <QDialog>
#include <QHash>
#include <QString>
#include <functional>
#include <string>

// The "Program options" dialog: edits copies of the eight settings and, on OK, writes all of them
// to the settings file. A write that fails is reported and the dialog stays open, so nothing looks
// saved that was not; Cancel and Escape write nothing.
class CProgramOptions : public QDialog {
public:
    enum : int { IDD = 130 };
    enum ControlId : int {
        IDC_SPEED_LABEL = 1001,
        IDC_TEST_SOUND = 1036,
        IDC_BROWSE = 1037,
        IDC_SOUND_FILE = 1040,
        IDC_PLAY_TIME = 1041,
        IDC_PLAY_AGAIN = 1042,
        IDC_ON_TOP = 1043,
        IDC_HINT = 1044,
        IDC_SPEED = 1045,
        IDC_SOUND = 1047,
        IDC_DEFAULT = 1161,
        IDC_TRAY = 1263,
        IDOK_BUTTON = 1,
        IDCANCEL_BUTTON = 2,
    };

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

    // Writes the eight keys through one CConfig; false when any write failed.
    bool SaveSettings();

    void SetFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }
    void SetSoundPlayer(SoundPlayer player) { m_player = std::move(player); }

    // "Play Speed        %d"
    static QString SpeedLabel(int position);

    // OK: save, then close with OK; a failed save keeps the dialog open and says why.
    void accept() override;

private:
    template <class T>
    T* Add(int id, T* control, int x, int y, int width, int height);
    void OnInitDialog();
    void DoDataExchange(bool saveAndValidate);
    void UpdateSpeedLabel();
    void OnSoundEnabling();
    void OnPlayAgainRule();
    void OnPlayTimeRule();
    void OnTestSound();
    void OnBrowse();
    void OnDefaults();
    void ReportSaveFailure(const QString& path);

    int m_nOnTop = 0;
    int m_nHint = 0;
    int m_nTray = 0;
    int m_nPlayAgain = 0;
    int m_nSound = 0;
    QString m_strSoundFile;
    QHash<int, QWidget*> m_controls;
    FileChooser m_chooser;
    SoundPlayer m_player;
};
