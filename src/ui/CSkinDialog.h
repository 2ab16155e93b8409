#pragma once

#include <QDialog>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <array>
#include <optional>

#include "shell/SkinDialogState.h"

class CBitmapBtn;

// A dialog whose client area is painted from one skin bitmap, with five short texts written at
// fixed places and four bitmap buttons (slots, faces and their rules: SkinDialogState).
class CSkinDialog : public QDialog, public SkinDialogState {
public:
    CSkinDialog(int dialogId, int skinId, QWidget* parent = nullptr);
    ~CSkinDialog() override;

    // Runs OnInitDialog once; the first show does it by itself.
    void InitDialog();

    // The part of the widget the skin covers: all of it, less a menu bar along the top.
    QRect ClientRect() const { return rect().adjusted(0, m_nClientTop, 0, 0); }
    int ClientTop() const { return m_nClientTop; }

    bool SetLabelText(int slot, const QString& text, bool invalidate = true);
    QString LabelText(int slot) const;
    QRect SlotRect(int slot) const;
    // What the slots' texts are written in.
    const QFont& LabelFont() const;
    // A longer text shown when the pointer rests on the slot; empty for none.
    void SetSlotToolTip(int slot, const QString& tip);
    QString SlotToolTip(int slot) const;

    virtual void SetAutoPlayButton(bool on);
    virtual void SetCollapseButton(bool expanded);

    CBitmapBtn* Button(int index) const;
    CBitmapBtn* ButtonById(int commandId) const;

    bool IsExpanded() const { return m_bExpanded; }
    int CollapseOffset() const { return m_nCollapseOffset; }
    int DialogId() const { return m_nDialogId; }
    const QImage& Skin() const { return m_skin; }

protected:
    // Start-up: expanded, client rectangle read, the four buttons given their faces.
    virtual bool OnInitDialog();
    // A button was clicked; the main window routes the id.
    virtual void OnCommand(int commandId);

    // Leaves top rows of the widget to a menu bar; skin and text slots start below them.
    void SetClientTop(int top);

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void LoadFaces(int button, const FaceIds& faces);

    int m_nDialogId;
    QImage m_skin;
    std::array<CBitmapBtn*, kButtonCount> m_buttons{};
    mutable std::optional<QFont> m_labelFont;
    std::array<QString, kSlotCount> m_slotToolTips;
    QRect m_rcClient;
    int m_nClientTop = 0;
    bool m_bInitDone = false;
};
