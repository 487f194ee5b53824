// A build step, not part of the editor: draws every action badge (ActionBadges.h) and writes their
// pixels as a C++ source file, so that the editor shows them without drawing them at start-up.
//     action_badge_writer <output .cpp>
// Runs on the offscreen platform (the build sets QT_QPA_PLATFORM); the badges' font is the
// application font the editor has on the same machine.
#include "editor/app/main/menus/ActionBadges.h"

#include <QGuiApplication>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

using tevra::app::kActionBadgeSize;

std::string arrayName(int index)
{
    return "kBadge" + std::to_string(index);
}

void writePixels(std::ostream& out, int index, const QImage& image)
{
    out << "const uint32_t " << arrayName(index) << "[" << kActionBadgeSize * kActionBadgeSize << "] = {";
    char text[16];
    for (int y = 0; y < kActionBadgeSize; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        out << "\n   ";
        for (int x = 0; x < kActionBadgeSize; ++x) {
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
    const auto badges = tevra::app::ActionBadges();
    for (int i = 0; i < static_cast<int>(badges.size()); ++i) {
        const QImage image = tevra::app::DrawActionBadge(badges[i]);
        if (image.format() != QImage::Format_ARGB32_Premultiplied || image.width() != kActionBadgeSize ||
            image.height() != kActionBadgeSize) {
            std::cerr << "action_badge_writer: the badge of " << badges[i].action << " was not drawn\n";
            return false;
        }
        writePixels(out, i, image);
    }
    out << "const ActionBadgePixels kBuilt[] = {\n";
    for (int i = 0; i < static_cast<int>(badges.size()); ++i) {
        out << "    {\"" << badges[i].action << "\", " << arrayName(i) << "},\n";
    }
    out << "};\n\n} // namespace\n\nstd::span<const ActionBadgePixels> BuiltActionBadges()\n{\n"
           "    return kBuilt;\n}\n\n} // namespace tevra::app\n";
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
    QGuiApplication application(argc, argv);
    return writeSource(argv[1]) ? 0 : 1;
}
