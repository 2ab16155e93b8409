#include "ui/CSkinDialog.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include "ui/CBitmapBtn.h"
#include "ui/ResourceImage.h"

namespace {

struct FaceIds {
    int normal, hover, pressed, disabled;
};

constexpr FaceIds kAutoPlayFaces{150, 151, 152, 164};
constexpr FaceIds kStopFaces{153, 154, 155, 159};
constexpr FaceIds kPlayHintFaces{144, 145, 146, 162};
constexpr FaceIds kShowHintFaces{147, 148, 149, 163};
constexpr FaceIds kCollapseFaces{138, 139, 140, 160};
constexpr FaceIds kExpandFaces{141, 142, 143, 161};

void Load(CBitmapBtn* button, const FaceIds& f) {
    button->LoadBitmaps(f.normal, f.hover, f.pressed, f.disabled);
}

}  // namespace

CSkinDialog::CSkinDialog(int dialogId, int skinId, QWidget* parent)
    : QDialog(parent), m_nDialogId(dialogId), m_skin(ResourceImage(skinId).convertToFormat(QImage::Format_RGB32)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    for (int i = 0; i < kButtonCount; ++i) {
        auto* button = new CBitmapBtn(kButtonIds[static_cast<std::size_t>(i)], this);
        connect(button, &QAbstractButton::clicked, this, [this, button] { OnCommand(button->CommandId()); });
        m_buttons[static_cast<std::size_t>(i)] = button;
    }
}

CSkinDialog::~CSkinDialog() = default;

void CSkinDialog::InitDialog() {
    if (!m_bInitDone) {
        m_bInitDone = true;
        OnInitDialog();
    }
}

bool CSkinDialog::OnInitDialog() {
    m_bExpanded = true;
    m_rcClient = ClientRect();
    Load(m_buttons[0], kAutoPlayFaces);
    Load(m_buttons[1], kPlayHintFaces);
    Load(m_buttons[2], kShowHintFaces);
    Load(m_buttons[3], kCollapseFaces);
    return true;
}

void CSkinDialog::OnCommand(int) {}

void CSkinDialog::showEvent(QShowEvent* event) {
    InitDialog();
    QDialog::showEvent(event);
}

bool CSkinDialog::SetLabelText(int slot, const QString& text, bool invalidate) {
    if (slot < 0 || slot >= kSlotCount) {
        return false;
    }
    // The same text again draws the same pixels: no repaint every monitoring cycle.
    if (m_texts[static_cast<std::size_t>(slot)] == text) {
        return true;
    }
    m_texts[static_cast<std::size_t>(slot)] = text;
    if (invalidate) {
        update(m_slotRects[static_cast<std::size_t>(slot)]);
    }
    return true;
}

QString CSkinDialog::LabelText(int slot) const {
    return slot >= 0 && slot < kSlotCount ? m_texts[static_cast<std::size_t>(slot)] : QString();
}

QRect CSkinDialog::SlotRect(int slot) const {
    return slot >= 0 && slot < kSlotCount ? m_slotRects[static_cast<std::size_t>(slot)] : QRect();
}

CBitmapBtn* CSkinDialog::Button(int index) const {
    return index >= 0 && index < kButtonCount ? m_buttons[static_cast<std::size_t>(index)] : nullptr;
}

CBitmapBtn* CSkinDialog::ButtonById(int commandId) const {
    for (CBitmapBtn* button : m_buttons) {
        if (button->CommandId() == commandId) {
            return button;
        }
    }
    return nullptr;
}

void CSkinDialog::SetAutoPlayButton(bool on) {
    if (on) {
        Load(m_buttons[0], kStopFaces);
        m_buttons[2]->setEnabled(false);
        m_buttons[1]->setEnabled(false);
    } else {
        Load(m_buttons[0], kAutoPlayFaces);
        m_buttons[2]->setEnabled(m_bExpanded);
        m_buttons[1]->setEnabled(true);
    }
    update();
}

void CSkinDialog::SetCollapseButton(bool expanded) {
    Load(m_buttons[3], expanded ? kCollapseFaces : kExpandFaces);
    update();
}

// Rectangles given as (left, top, right, bottom) with exclusive right and bottom edges.
void CSkinDialog::SetSlotRects(int w, int h) {
    const auto edges = [](int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r - 1, b - 1)); };
    m_slotRects[0] = edges(9, h - 20, w - 75, h - 3);
    m_slotRects[1] = edges(w - 59, h - 19, w, h - 4);
    m_slotRects[2] = edges(w - 218, h - 137, w - 116, h - 124);
    m_slotRects[3] = edges(w - 115, h - 137, w - 5, h - 124);
    m_slotRects[4] = edges(w - 218, h - 119, w - 5, h - 104);
    for (QRect& slot : m_slotRects) {
        slot.translate(0, m_nClientTop);
    }
}

void CSkinDialog::SetClientTop(int top) {
    m_nClientTop = top;
    m_rcClient = ClientRect();
    if (m_rcClient.height() > 0) {
        SetSlotRects(m_rcClient.width(), m_rcClient.height());
    }
    update();
}

void CSkinDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // A minimised window reports no height; keep the slots where they were.
    if (event->size().height() > 0) {
        m_rcClient = QRect(QPoint(0, 0), event->size()).adjusted(0, m_nClientTop, 0, 0);
        SetSlotRects(m_rcClient.width(), m_rcClient.height());
    }
}

void CSkinDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect client = ClientRect();
    const int sourceY = m_bExpanded ? 0 : m_nCollapseOffset;
    painter.fillRect(client, Qt::black);
    painter.drawImage(client.topLeft(), m_skin, QRect(0, sourceY, client.width(), client.height()));

    if (!m_labelFont) {
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(13);
        font.setWeight(QFont::Normal);
        font.setStyleHint(QFont::SansSerif);
        font.setStyleStrategy(QFont::PreferAntialias);
        m_labelFont = font;
    }
    painter.setFont(*m_labelFont);
    constexpr int kFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        painter.setPen(slot < 2 ? Qt::white : Qt::black);
        painter.drawText(m_slotRects[static_cast<std::size_t>(slot)], kFlags, m_texts[static_cast<std::size_t>(slot)]);
    }
}
