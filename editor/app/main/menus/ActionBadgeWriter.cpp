// A build step, not part of the editor: draws every action badge and takes the style's standard
// icons at the sizes they are shown at (ActionBadges.h), and every pixmap of the shared standard
// icons (tool bar arrows, title bar buttons) in both layout directions, and writes their pixels
// as a C++ source file, so that the editor shows them without making them at start-up.
//     action_badge_writer <output .cpp>
// Runs on the offscreen platform (the build sets QT_QPA_PLATFORM); the badges' font, the style
// and its icons are those the editor has on the same machine.
#include "editor/app/main/menus/ActionBadges.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QStyleOption>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

std::string arrayName(int index)
{
    return "kPicture" + std::to_string(index);
}

struct Picture {
    const char* action;
    QImage image;
};

// The badges, then each standard icon at each size it is shown at.
std::vector<Picture> everyPicture()
{
    std::vector<Picture> pictures;
    for (const tevra::app::ActionBadge& badge : tevra::app::ActionBadges()) {
        pictures.push_back({badge.action, tevra::app::DrawActionBadge(badge)});
    }
    for (const tevra::app::StandardActionIcon& standard : tevra::app::StandardActionIcons()) {
        const QIcon icon = QApplication::style()->standardIcon(standard.pixmap);
        for (int size : tevra::app::kStandardIconSizes) {
            pictures.push_back(
                {standard.action,
                 icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied)});
        }
    }
    return pictures;
}

struct StandardPixmap {
    QStyle::StandardPixmap pixmap;
    Qt::LayoutDirection direction;
    QIcon::Mode mode;
    QIcon::State state;
    QImage image;
};

// Every pixmap each shared standard icon holds, as the style makes the icon in each direction.
std::vector<StandardPixmap> everySharedPixmap()
{
    std::vector<StandardPixmap> pixmaps;
    for (QStyle::StandardPixmap pixmap : tevra::app::SharedStandardPixmaps()) {
        for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            QStyleOption option;
            option.direction = direction;
            const QIcon icon = QApplication::style()->standardIcon(pixmap, &option);
            for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
                for (QIcon::State state : {QIcon::Off, QIcon::On}) {
                    for (const QSize& size : icon.availableSizes(mode, state)) {
                        QImage image = icon.pixmap(size, mode, state).toImage();
                        if (image.format() != QImage::Format_RGB32) {
                            image.convertTo(QImage::Format_ARGB32_Premultiplied);
                        }
                        pixmaps.push_back({pixmap, direction, mode, state, image});
                    }
                }
            }
        }
    }
    return pixmaps;
}

void writePixels(std::ostream& out, int index, const QImage& image)
{
    out << "const uint32_t " << arrayName(index) << "[" << image.width() * image.height() << "] = {";
    char text[16];
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        out << "\n   ";
        for (int x = 0; x < image.width(); ++x) {
            std::snprintf(text, sizeof text, " 0x%08x,", static_cast<unsigned>(row[x]));
            out << text;
        }
    }
    out << "\n};\n\n";
}

bool writeSource(const std::filesystem::path& target)
{
    const std::filesystem::path temporary = target.string() + ".new";
    std::ofstream out(temporary, std::ios::binary);
    out << "// Written by action_badge_writer when the program is built; do not edit.\n"
           "#include \"editor/app/main/menus/ActionBadgePixels.h\"\n\n"
           "namespace tevra::app {\n\nnamespace {\n\n";
    const std::vector<Picture> pictures = everyPicture();
    for (int i = 0; i < static_cast<int>(pictures.size()); ++i) {
        const QImage& image = pictures[i].image;
        if (image.format() != QImage::Format_ARGB32_Premultiplied || image.isNull()) {
            std::cerr << "action_badge_writer: the picture of " << pictures[i].action << " was not made\n";
            return false;
        }
        writePixels(out, i, image);
    }
    out << "const ActionPicturePixels kBuilt[] = {\n";
    for (int i = 0; i < static_cast<int>(pictures.size()); ++i) {
        out << "    {\"" << pictures[i].action << "\", " << pictures[i].image.width() << ", "
            << pictures[i].image.height() << ", " << arrayName(i) << "},\n";
    }
    out << "};\n\n";
    const std::vector<StandardPixmap> shared = everySharedPixmap();
    const int first = static_cast<int>(pictures.size());
    for (int i = 0; i < static_cast<int>(shared.size()); ++i) {
        if (shared[i].image.isNull()) {
            std::cerr << "action_badge_writer: the standard icon " << shared[i].pixmap << " was not made\n";
            return false;
        }
        writePixels(out, first + i, shared[i].image);
    }
    out << "const StandardIconPixels kStandardIcons[] = {\n";
    for (int i = 0; i < static_cast<int>(shared.size()); ++i) {
        const StandardPixmap& each = shared[i];
        out << "    {" << each.pixmap << ", " << each.direction << ", " << each.mode << ", " << each.state << ", "
            << each.image.width() << ", " << each.image.height() << ", " << each.image.format() << ", "
            << arrayName(first + i) << "},\n";
    }
    out << "};\n\n} // namespace\n\nstd::span<const ActionPicturePixels> BuiltActionPictures()\n{\n"
           "    return kBuilt;\n}\n\nstd::span<const StandardIconPixels> BuiltStandardIcons()\n{\n"
           "    return kStandardIcons;\n}\n\nconst char* BuiltIconStyleName()\n{\n    return \""
        << QApplication::style()->name().toStdString() << "\";\n}\n\nconst char* BuiltIconThemeName()\n{\n"
        << "    return \"" << QIcon::themeName().toStdString() << "\";\n}\n\n} // namespace tevra::app\n";
    out.close();
    if (!out) {
        std::cerr << "action_badge_writer: cannot write " << temporary << "\n";
        return false;
    }
    std::filesystem::rename(temporary, target);
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::cerr << "usage: action_badge_writer <output .cpp>\n";
        return 2;
    }
    QApplication application(argc, argv);
    return writeSource(argv[1]) ? 0 : 1;
}
