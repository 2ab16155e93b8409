/*
 * Paints a skinned dialog: the skin bitmap below a client top, the slot texts over it, and four
 * CBitmapBtn children whose clicks reach OnCommand with their command ids. SkinDialogState holds
 * the slot texts, their rectangles and the button faces; this class turns them into Qt geometry
 * shifted down by m_nClientTop, repaints only a slot whose text changed, and shows a tool tip per
 * slot. Set-up runs once, at the first show or at an earlier InitDialog call.
 */
#include "ui/CSkinDialog.h"

#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QToolTip>
#include <string>
#include <utility>

#include "ui/CBitmapBtn.h"
#include "ui/DialogFontUnits.h"
#include "ui/ResourceImage.h"

// The skin is converted to RGB32 once, here, and not at each paint.
CSkinDialog::CSkinDialog(int dialogId, int skinId, QWidget* parent)
    : QDialog(parent), m_nDialogId(dialogId), m_skin(ResourceImage(skinId).convertToFormat(QImage::Format_RGB32)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    for (int i = 0; i < kButtonCount; ++i) {
        auto* button = new CBitmapBtn(kButtonIds[static_cast<std::size_t>(i)], this);
        // The lambda captures the button itself, so each click sends that button's id.
        connect(button, &QAbstractButton::clicked, this, [this, button] { OnCommand(button->CommandId()); });
        m_buttons[static_cast<std::size_t>(i)] = button;
    }
}

CSkinDialog::~CSkinDialog() = default;

// The flag makes later calls and later shows do nothing, so state set after start-up is not reset.
void CSkinDialog::InitDialog() {
    if (!m_bInitDone) {
        m_bInitDone = true;
        OnInitDialog();
    }
}

// The state starts first, so that the client rectangle and the faces are read from it afterwards.
bool CSkinDialog::OnInitDialog() {
    StartSkinState();
    m_rcClient = ClientRect();
    for (int i = 0; i < kButtonCount; ++i) {
        LoadFaces(i, InitialFaces(i));
    }
    return true;
}

void CSkinDialog::LoadFaces(int button, const FaceIds& f) {
    m_buttons[static_cast<std::size_t>(button)]->LoadBitmaps(f.normal, f.hover, f.pressed, f.disabled);
}

void CSkinDialog::OnCommand(int) {}

// Set-up runs before the base show handling, so faces and slots are ready for the first paint.
void CSkinDialog::showEvent(QShowEvent* event) {
    InitDialog();
    QDialog::showEvent(event);
}

bool CSkinDialog::SetLabelText(int slot, const QString& text, bool invalidate) {
    std::string utf8 = text.toStdString();
    // The same text again draws the same pixels: no repaint every monitoring cycle.
    if (slot >= 0 && slot < kSlotCount && SlotText(slot) == utf8) {
        return true;
    }
    if (!StoreLabelText(slot, std::move(utf8))) {
        return false;
    }
    if (invalidate) {
        // Only that slot's rectangle is repainted.
        update(SlotRect(slot));
    }
    return true;
}

QString CSkinDialog::LabelText(int slot) const {
    return QString::fromStdString(SlotText(slot));
}

QRect CSkinDialog::SlotRect(int slot) const {
    if (slot < 0 || slot >= kSlotCount) return {};
    // Slot rectangles are kept in client coordinates; moving them down by the client top gives
    // widget coordinates. An invalid slot gives an empty rectangle.
    return ToQRect(SlotRectangle(slot)).translated(0, m_nClientTop);
}

CBitmapBtn* CSkinDialog::Button(int index) const {
    return index >= 0 && index < kButtonCount ? m_buttons[static_cast<std::size_t>(index)] : nullptr;
}

// All four buttons are created in the constructor, so none is null; the first match wins, and an
// unknown id gives nullptr.
CBitmapBtn* CSkinDialog::ButtonById(int commandId) const {
    for (CBitmapBtn* button : m_buttons) {
        if (button->CommandId() == commandId) {
            return button;
        }
    }
    return nullptr;
}

void CSkinDialog::SetAutoPlayButton(bool on) {
    // Button 0's faces and the enabled states of buttons 1 and 2 all come from the state's rule
    // for on.
    const AutoPlayButtons states = AutoPlayButtonStates(on);
    LoadFaces(0, states.autoPlayFaces);
    m_buttons[2]->setEnabled(states.showHintEnabled);
    m_buttons[1]->setEnabled(states.playHintEnabled);
    update();
}

void CSkinDialog::SetCollapseButton(bool expanded) {
    LoadFaces(3, CollapseButtonFaces(expanded));
    update();
}

void CSkinDialog::SetClientTop(int top) {
    m_nClientTop = top;
    m_rcClient = ClientRect();
    // The state is told the client's new size, which is smaller by the client top.
    ResizeClient({m_rcClient.width(), m_rcClient.height()});
    update();
}

void CSkinDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // A minimised window reports no height; the slots stay where they were.
    if (event->size().height() > 0) {
        // A 300 by 200 widget with a client top of 20 gives a client rectangle at (0, 20), 300 by
        // 180, and ResizeClient receives 300 by 180.
        m_rcClient = QRect(QPoint(0, 0), event->size()).adjusted(0, m_nClientTop, 0, 0);
        ResizeClient({m_rcClient.width(), m_rcClient.height()});
    }
}

const QFont& CSkinDialog::LabelFont() const {
    // Built on first use and cached in the mutable member, so a const call can fill it.
    if (!m_labelFont) {
        QFont font(QString::fromLatin1(kLabelFontFace));
        font.setPixelSize(kLabelFontPixels);
        font.setWeight(QFont::Normal);
        font.setStyleHint(QFont::SansSerif);
        font.setStyleStrategy(QFont::PreferAntialias);
        m_labelFont = font;
    }
    return *m_labelFont;
}

void CSkinDialog::SetSlotToolTip(int slot, const QString& tip) {
    if (slot >= 0 && slot < kSlotCount) {
        m_slotToolTips[static_cast<std::size_t>(slot)] = tip;
    }
}

QString CSkinDialog::SlotToolTip(int slot) const {
    return slot >= 0 && slot < kSlotCount ? m_slotToolTips[static_cast<std::size_t>(slot)] : QString();
}

bool CSkinDialog::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) {
        return QDialog::event(event);
    }
    const auto* help = static_cast<QHelpEvent*>(event);
    // The first slot with a tip whose rectangle holds the pointer wins; passing that rectangle
    // makes the tip hide once the pointer leaves it.
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const QString& tip = m_slotToolTips[static_cast<std::size_t>(slot)];
        if (!tip.isEmpty() && SlotRect(slot).contains(help->pos())) {
            QToolTip::showText(help->globalPos(), tip, this, SlotRect(slot));
            return true;
        }
    }
    // Outside every slot with a tip, any shown tip is hidden and QDialog's own tool tip handling
    // is never run.
    QToolTip::hideText();
    event->ignore();
    return true;
}

void CSkinDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect client = ClientRect();
    // Black first, so any part of the client that the skin does not cover stays black.
    painter.fillRect(client, Qt::black);
    // The skin is read from row SkinSourceTop down, in a piece the client's size, and drawn
    // unscaled.
    painter.drawImage(client.topLeft(), m_skin, QRect(0, SkinSourceTop(), client.width(), client.height()));

    painter.setFont(LabelFont());
    // TextDontClip lets a text longer than its slot run on past the slot's edge.
    constexpr int kFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        painter.setPen(IsWhiteSlot(slot) ? Qt::white : Qt::black);
        painter.drawText(SlotRect(slot), kFlags, LabelText(slot));
    }
}
