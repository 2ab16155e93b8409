// A Wayland client for the backend's tests: a full-screen window whose every pixel is known
// (PatternColour), reporting each button press and key it receives on standard output.
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRasterWindow>
#include <cstdio>

#include "PatternColour.h"

namespace {

class PatternWindow : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent*) override {
        if (m_image.size() != size()) {
            m_image = QImage(size(), QImage::Format_RGB32);
            for (int y = 0; y < m_image.height(); ++y) {
                auto* row = reinterpret_cast<uint32_t*>(m_image.scanLine(y));
                for (int x = 0; x < m_image.width(); ++x) {
                    row[x] = 0xFF000000u | PatternColour(x, y);
                }
            }
        }
        QPainter painter(this);
        painter.drawImage(0, 0, m_image);
        if (!m_announced) {
            m_announced = true;
            std::printf("ready %d %d\n", width(), height());
            std::fflush(stdout);
        }
    }
    void mousePressEvent(QMouseEvent* event) override { Report("press", event); }
    void mouseReleaseEvent(QMouseEvent* event) override { Report("release", event); }
    void keyPressEvent(QKeyEvent* event) override {
        std::printf("key %x%s\n", event->nativeVirtualKey(), (event->modifiers() & Qt::ControlModifier) ? " ctrl" : "");
        std::fflush(stdout);
    }

private:
    void Report(const char* what, QMouseEvent* event) {
        const QPointF p = event->position();
        std::printf("%s %d %d %d\n", what, static_cast<int>(p.x()), static_cast<int>(p.y()),
                    static_cast<int>(event->button()));
        std::fflush(stdout);
    }

    QImage m_image;
    bool m_announced = false;
};

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    PatternWindow window;
    window.setTitle(QStringLiteral("Wenzo pattern"));
    window.showFullScreen();
    return QGuiApplication::exec();
}
