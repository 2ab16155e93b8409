/*
 * Builds the about box from rectangles in dialog units: an icon, the program's name and rights, an
 * OK button, two captions, two hidden link placeholders and two framed notices, each kept in
 * m_controls under its id. The links are not widgets that draw themselves: paintEvent writes each
 * link's address into its placeholder's rectangle. Mouse moves and presses go through LinkAt,
 * which gives both link rectangles to AboutBoxLogic::LinkAt. The result sets the hand cursor on
 * hover, and a left press opens that link's target.
 */
#include "app/CAboutDlg.h"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QUrl>
#include <algorithm>

#include "shell/Geometry.h"
#include "support/SupportAddresses.h"
#include "support/UrlOpener.h"
#include "ui/DialogFontUnits.h"
#include "ui/ResourceImage.h"

namespace {

// Position and width come from rect as given; only the height can grow, to the label's own size
// hint.
QLabel* Static(QWidget* parent, const QString& text, QRect rect, Qt::Alignment align) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(align);
    // A line's letters grow with the screen's density a little faster than the dialog units' rows.
    rect.setHeight(std::max(rect.height(), label->sizeHint().height()));
    label->setGeometry(rect);
    return label;
}

// The notices' font: light, and 11 pixels high on a 96-dpi screen, in proportion on a denser one.
QFont NoticeFont(const QFont& base, int dotsPerInch) {
    QFont font(base);
    // The height scales by dots per inch over 96, so a 144-dpi screen gives 1.5 times the base
    // height; below 96 dpi the clamp keeps the base height.
    font.setPixelSize(AboutBoxLogic::kNoticeFontHeight * std::max(dotsPerInch, 96) / 96);
    font.setWeight(QFont::ExtraLight);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromLatin1(kTitle));
    setFont(DialogFontUnits::DialogFont());
    const DialogFontUnits du(font());
    // The dialog font is set first because du converts dialog units through font(); the size is
    // fixed, so the user cannot resize the box.
    setFixedSize(du.Size(237, 140));
    setMouseTracking(true);

    // The style's large icon size, which follows the screen's density.
    QStyleOption option;
    option.initFrom(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_LargeIconSize, &option, this);
    auto* icon = new QLabel(this);
    icon->setPixmap(ResourceIcon(128).pixmap(iconSize, iconSize));
    // Only the top-left corner comes from the dialog-unit rectangle; the size is the style's icon
    // size in pixels, not 20 by 20 units.
    icon->setGeometry(QRect(du.Rect(11, 17, 20, 20).topLeft(), QSize(iconSize, iconSize)));

    Static(this, QString::fromLatin1(kProgramName), du.Rect(40, 10, 119, 8), Qt::AlignLeft | Qt::AlignTop)
        ->setWordWrap(false);
    Static(this, QString::fromLatin1(RightsNotice()), du.Rect(40, 25, 181, 25), Qt::AlignLeft | Qt::AlignTop);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(du.Rect(180, 7, 50, 14));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Control looks ids up here and returns null for any id never inserted.
    m_controls.insert(IDOK_BUTTON, ok);

    Static(this, QStringLiteral("Contact"), du.Rect(9, 51, 88, 8), Qt::AlignHCenter | Qt::AlignTop);
    Static(this, QStringLiteral("Website"), du.Rect(137, 51, 88, 8), Qt::AlignHCenter | Qt::AlignTop);

    // The link areas are invisible placeholders; the dialog draws the addresses into them.
    struct Area {
        int id;
        QRect rect;
    };
    for (const Area& area :
         {Area{IDC_SUPPORT_LINK, du.Rect(7, 61, 110, 11)}, Area{IDC_WEBSITE_LINK, du.Rect(141, 61, 89, 11)}}) {
        auto* placeholder = new QWidget(this);
        placeholder->setGeometry(area.rect);
        // Hidden, the placeholder neither draws nor takes the mouse, yet its geometry still serves
        // LinkRect.
        placeholder->hide();
        m_controls.insert(area.id, placeholder);
    }

    const QFont noticeFont = NoticeFont(font(), logicalDpiY());
    struct Notice {
        int id;
        QString text;
        QRect rect;
    };
    for (const Notice& notice :
         {Notice{IDC_WARNING_NOTICE, QString::fromLatin1(WarningNotice()), du.Rect(7, 74, 223, 24)},
          Notice{IDC_TRADEMARK_NOTICE, QString::fromLatin1(TrademarkNotice()), du.Rect(7, 99, 223, 37)}}) {
        // The shrinking below stops at the base pixel height, so on a 96-dpi screen the notice
        // font is never reduced.
        QLabel* label = Static(this, notice.text, notice.rect, Qt::AlignCenter);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setWordWrap(true);
        label->setMargin(2);
        label->setFont(noticeFont);
        // Rounding may still leave a line too many for the frame: a pixel smaller then.
        for (QFont smaller = noticeFont; label->heightForWidth(label->width()) > label->height() &&
                                         smaller.pixelSize() > AboutBoxLogic::kNoticeFontHeight;) {
            smaller.setPixelSize(smaller.pixelSize() - 1);
            label->setFont(smaller);
        }
        m_controls.insert(notice.id, label);
    }
}

QRect CAboutDlg::LinkRect(int id) const {
    // Any other id gives an empty rectangle rather than a lookup in m_controls.
    if (id != IDC_WEBSITE_LINK && id != IDC_SUPPORT_LINK) return {};
    return Control(id)->geometry();
}

int CAboutDlg::LinkAt(QPoint pos) const {
    const auto area = [this](int id) {
        const QRect rect = LinkRect(id);
        return RectAt(rect.x(), rect.y(), rect.width(), rect.height());
    };
    // The website area is passed before the support area.
    return AboutBoxLogic::LinkAt({pos.x(), pos.y()}, area(IDC_WEBSITE_LINK), area(IDC_SUPPORT_LINK));
}

QString CAboutDlg::LinkText(int id) {
    // An unknown id gives an empty URL, so the address shown is whatever DisplayAddress makes of
    // it.
    return DisplayAddress(LinkTarget(id));
}

QUrl CAboutDlg::LinkTarget(int id) {
    if (id == IDC_WEBSITE_LINK) return WebsiteUrl();
    if (id == IDC_SUPPORT_LINK) return SupportUrl();
    return {};
}

void CAboutDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    // The colour's low byte is taken as red, the next as green and the third as blue.
    painter.setPen(QColor(kLinkColour & 0xFF, (kLinkColour >> 8) & 0xFF, (kLinkColour >> 16) & 0xFF));
    for (int id : {IDC_WEBSITE_LINK, IDC_SUPPORT_LINK}) {
        const QRect rect = LinkRect(id);
        QString text = LinkText(id);
        // A long support address gives way to the site's name rather than being cut.
        if (painter.fontMetrics().horizontalAdvance(text) > rect.width()) text = LinkTarget(id).host();
        painter.drawText(rect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text);
    }
}

void CAboutDlg::mouseMoveEvent(QMouseEvent* event) {
    // A result of 0 means the point is over neither link.
    if (LinkAt(event->position().toPoint()) != 0) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
    QDialog::mouseMoveEvent(event);
}

void CAboutDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // The link opens before the base handler sees the press; other buttons only reach the base
        // handler.
        if (const int link = LinkAt(event->position().toPoint()); link != 0) OpenUrl(LinkTarget(link));
    }
    QDialog::mousePressEvent(event);
}
