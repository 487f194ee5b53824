// Action pictures drawn at start-up.
#include "editor/app/main/menus/ActionIcons.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include <map>

namespace tevra::app {

namespace {

constexpr int kIconSize = 22;

struct Badge {
    const char* mark; // one to three characters
    QColor colour;
};

// Colours by tool bar: scheme files, data, image, settings, editing, insertions.
const QColor kFiles(70, 110, 160);
const QColor kData(60, 140, 90);
const QColor kImage(120, 90, 160);
const QColor kSettings(120, 120, 120);
const QColor kEditing(170, 100, 40);
const QColor kInsertions(30, 130, 150);

QIcon badge(const Badge& b)
{
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(b.colour.darker(130));
    painter.setBrush(b.colour);
    painter.drawRoundedRect(QRectF(1, 1, kIconSize - 2, kIconSize - 2), 4, 4);
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPixelSize(std::string_view(b.mark).size() > 2 ? 8 : 10);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, kIconSize, kIconSize), Qt::AlignCenter, QString::fromUtf8(b.mark));
    return QIcon(pixmap);
}

} // namespace

QIcon ActionIcon(const std::string& name)
{
    static const std::map<std::string, QStyle::StandardPixmap> standard = {
        {"mnNewScheme", QStyle::SP_FileIcon},       {"mnOpenScheme", QStyle::SP_DialogOpenButton},
        {"acStdSave", QStyle::SP_DialogSaveButton}, {"acTevraOpen", QStyle::SP_FileDialogContentsView},
        {"acUndo", QStyle::SP_ArrowBack},           {"acRedo", QStyle::SP_ArrowForward},
        {"acRefresh", QStyle::SP_BrowserReload},    {"acDelete", QStyle::SP_TrashIcon},
    };
    static const std::map<std::string, Badge> badges = {
        {"acInsertFragment", {"+Ф", kFiles}},
        {"acStdSaveFragment", {"Ф↓", kFiles}},
        {"acTevraInsertFragment", {"+Ф", kFiles}},
        {"acTevraSaveFragment", {"Ф↓", kFiles}},
        {"acImport", {"Им", kFiles}},
        {"acExport", {"Эк", kFiles}},
        {"acPreview", {"Пр", kFiles}},
        {"acPrintSetup", {"Пч", kFiles}},
        {"acDataCommon", {"ОД", kData}},
        {"acCard", {"Кр", kData}},
        {"acDataFind", {"?", kData}},
        {"acZoomAll", {"[ ]", kImage}},
        {"acZoomIn", {"+", kImage}},
        {"acZoom", {"[+]", kImage}},
        {"acZoomOut", {"−", kImage}},
        {"acMove", {"✥", kImage}},
        {"acSmallObjects", {"м", kImage}},
        {"acLayers", {"Сл", kImage}},
        {"acGrid", {"#", kSettings}},
        {"acShapeExtent", {"РО", kSettings}},
        {"acSelect", {"↖", kEditing}},
        {"acCut", {"✂", kEditing}},
        {"acCopy", {"Кп", kEditing}},
        {"acPaste", {"Вс", kEditing}},
        {"acRotate", {"↻", kEditing}},
        {"acChangeColor", {"Цв", kEditing}},
        {"acObjects", {"Об", kInsertions}},
        {"acPipes", {"Уч", kInsertions}},
        {"acConstructions", {"Зд", kInsertions}},
        {"acPrimitives", {"Пм", kInsertions}},
        {"acText", {"Т", kInsertions}},
    };
    if (const auto found = standard.find(name); found != standard.end()) {
        return QApplication::style()->standardIcon(found->second);
    }
    if (const auto found = badges.find(name); found != badges.end()) {
        return badge(found->second);
    }
    return {};
}

} // namespace tevra::app
