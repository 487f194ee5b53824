// Reads the X server's screen directly (one GetImage of the root window),
// for the tests that check the real viewer's windows from outside:
//   x11_screen_grab save <file.png>
//       writes the whole screen as the X server holds it;
//   x11_screen_grab compare <window id> <left> <top>
//       compares the screen where the window stands with the window's own
//       image, prints the share of differing pixels and exits 1 above 2 %
//       or when the window's image is one colour (nothing painted).
// xwd -root is no oracle here: once visible top-level windows use a
// colormap other than the root's (Qt makes one of its own), it reads the
// screen window by window and returns later windows black although the
// screen shows them.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace {

QImage Grab(WId window, int left, int top, int width, int height)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(window, left, top, width, height)
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

bool OneColour(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != image.pixel(0, 0))
                return false;
        }
    }
    return true;
}

int Compare(WId window, int left, int top)
{
    const QImage own = Grab(window, 0, 0, -1, -1);
    if (own.isNull()) {
        std::printf("window %#llx could not be read\n", static_cast<unsigned long long>(window));
        return 1;
    }
    const QImage screen = Grab(0, left, top, own.width(), own.height());
    if (screen.size() != own.size()) {
        std::printf("the window does not lie wholly on the screen\n");
        return 1;
    }
    long differing = 0;
    for (int y = 0; y < own.height(); ++y) {
        for (int x = 0; x < own.width(); ++x) {
            if ((screen.pixel(x, y) & 0xFFFFFF) != (own.pixel(x, y) & 0xFFFFFF))
                ++differing;
        }
    }
    const long all = static_cast<long>(own.width()) * own.height();
    // The share through QString::number, which writes '.' whatever the locale Qt took.
    const QString share = QString::number(100.0 * static_cast<double>(differing) / static_cast<double>(all), 'f', 1);
    std::printf("%dx%d+%d+%d: %ld of %ld pixels differ (%s%%)\n", own.width(), own.height(), left, top, differing, all,
                share.toUtf8().constData());
    if (OneColour(own)) {
        std::printf("the window's own image is one colour: nothing was painted\n");
        return 1;
    }
    return differing * 50 > all ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() == 3 && arguments[1] == "save") {
        return Grab(0, 0, 0, -1, -1).save(arguments[2]) ? 0 : 1;
    }
    if (arguments.size() == 5 && arguments[1] == "compare") {
        bool ok = false;
        const WId window = arguments[2].toULongLong(&ok, 0);
        if (ok)
            return Compare(window, arguments[3].toInt(), arguments[4].toInt());
    }
    std::fprintf(stderr, "usage: x11_screen_grab save <file.png> | compare <window id> <left> <top>\n");
    return 2;
}
