// A Wayland client for the backend's tests: a full-screen window whose every pixel is known,
// reporting on standard output each button press and release, key press and release and change of
// keyboard focus it receives. Without arguments it shows PatternColour; with "--seed N" the desktop
// conformance suite's PatternPixel(N, x, y).
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRasterWindow>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "PatternColour.h"
#include "PatternPixel.h"

namespace {

class PatternWindow : public QRasterWindow {
public:
    explicit PatternWindow(std::optional<int> seed) : m_seed(seed) {}

protected:
    void paintEvent(QPaintEvent*) override {
        if (m_image.size() != size()) {
            m_image = QImage(size(), QImage::Format_RGB32);
            for (int y = 0; y < m_image.height(); ++y) {
                auto* row = reinterpret_cast<uint32_t*>(m_image.scanLine(y));
                for (int x = 0; x < m_image.width(); ++x) {
                    row[x] = 0xFF000000u | (m_seed ? PatternPixel(*m_seed, x, y) : PatternColour(x, y));
                }
            }
        }
        QPainter painter(this);
        painter.drawImage(0, 0, m_image);
        if (!m_announced) {
            m_announced = true;
            Print("ready %d %d\n", width(), height());
        }
    }
    void mousePressEvent(QMouseEvent* event) override { Report("press", event); }
    void mouseReleaseEvent(QMouseEvent* event) override { Report("release", event); }
    // A key held past the desktop's repeat delay repeats on the client's side; only real presses count.
    void keyPressEvent(QKeyEvent* event) override {
        if (!event->isAutoRepeat()) Report("key", event);
    }
    void keyReleaseEvent(QKeyEvent* event) override {
        if (!event->isAutoRepeat()) Report("keyup", event);
    }
    void focusInEvent(QFocusEvent*) override { Print("%s\n", "focus in"); }
    void focusOutEvent(QFocusEvent*) override { Print("%s\n", "focus out"); }

private:
    template <typename... Args>
    static void Print(const char* format, Args... args) {
        std::printf(format, args...);
        std::fflush(stdout);
    }
    static void Report(const char* what, QMouseEvent* event) {
        const QPointF p = event->position();
        Print("%s %d %d %d\n", what, static_cast<int>(p.x()), static_cast<int>(p.y()),
              static_cast<int>(event->button()));
    }
    static void Report(const char* what, QKeyEvent* event) {
        Print("%s %x%s\n", what, event->nativeVirtualKey(), (event->modifiers() & Qt::ControlModifier) ? " ctrl" : "");
    }

    std::optional<int> m_seed;
    QImage m_image;
    bool m_announced = false;
};

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    std::optional<int> seed;
    if (argc == 3 && std::strcmp(argv[1], "--seed") == 0) {
        seed = std::atoi(argv[2]);
    }
    PatternWindow window(seed);
    window.setTitle(QStringLiteral("Wenzo pattern"));
    window.showFullScreen();
    return QGuiApplication::exec();
}
