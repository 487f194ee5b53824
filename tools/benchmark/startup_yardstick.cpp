// The yardstick of the editor's start-up: the least a Qt 6 Widgets program does to show a main
// window with a menu bar. Its process ends once the window's central widget has been painted for
// the first time, as the editor's does under TEVRAED_QUIT_AFTER_FIRST_PAINT, so that
// tools/benchmark/startup_benchmark.py times both programs the same way.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPaintEvent>
#include <QScreen>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

class QuittingOnFirstPaint : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!painted_) {
            painted_ = true;
            // Queued, so that this paint ends first; then the process ends there, as the editor's
            // does, so that both are timed from start to the first paint and not beyond.
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    std::fflush(nullptr);
                    std::_Exit(EXIT_SUCCESS);
                },
                Qt::QueuedConnection);
        }
    }

private:
    bool painted_ = false;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("yardstick"));
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&Файл"));
    file->addAction(QStringLiteral("&Открыть"));
    file->addAction(QStringLiteral("&Выход"), &application, &QCoreApplication::quit);
    window.menuBar()->addMenu(QStringLiteral("&Справка"))->addAction(QStringLiteral("&О программе"));
    window.setCentralWidget(new QuittingOnFirstPaint);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        window.setGeometry(screen->availableGeometry());
    }
    window.showMaximized();
    return application.exec();
}
