// The badges' table and drawing.
#include "editor/app/main/menus/ActionBadges.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

#include <array>
#include <string_view>

namespace tevra::app {

namespace {

// Colours by tool bar: scheme files, data, image, settings, editing, insertions.
const QColor kFiles(70, 110, 160);
const QColor kData(60, 140, 90);
const QColor kImage(120, 90, 160);
const QColor kSettings(120, 120, 120);
const QColor kEditing(170, 100, 40);
const QColor kInsertions(30, 130, 150);

// The element type and count come from the initialisers: 31 badges, whose order is the order
// ActionBadges() gives and the writer emits.
const std::array kBadges = {
    ActionBadge{"acInsertFragment", "+Ф", kFiles},
    ActionBadge{"acStdSaveFragment", "Ф↓", kFiles},
    ActionBadge{"acTevraInsertFragment", "+Ф", kFiles},
    ActionBadge{"acTevraSaveFragment", "Ф↓", kFiles},
    ActionBadge{"acImport", "Им", kFiles},
    ActionBadge{"acExport", "Эк", kFiles},
    ActionBadge{"acPreview", "Пр", kFiles},
    ActionBadge{"acPrintSetup", "Пч", kFiles},
    ActionBadge{"acDataCommon", "ОД", kData},
    ActionBadge{"acCard", "Кр", kData},
    ActionBadge{"acDataFind", "?", kData},
    ActionBadge{"acZoomAll", "[ ]", kImage},
    ActionBadge{"acZoomIn", "+", kImage},
    ActionBadge{"acZoom", "[+]", kImage},
    ActionBadge{"acZoomOut", "−", kImage},
    ActionBadge{"acMove", "✥", kImage},
    ActionBadge{"acSmallObjects", "м", kImage},
    ActionBadge{"acLayers", "Сл", kImage},
    ActionBadge{"acGrid", "#", kSettings},
    ActionBadge{"acShapeExtent", "РО", kSettings},
    ActionBadge{"acSelect", "↖", kEditing},
    ActionBadge{"acCut", "✂", kEditing},
    ActionBadge{"acCopy", "Кп", kEditing},
    ActionBadge{"acPaste", "Вс", kEditing},
    ActionBadge{"acRotate", "↻", kEditing},
    ActionBadge{"acChangeColor", "Цв", kEditing},
    ActionBadge{"acObjects", "Об", kInsertions},
    ActionBadge{"acPipes", "Уч", kInsertions},
    ActionBadge{"acConstructions", "Зд", kInsertions},
    ActionBadge{"acPrimitives", "Пм", kInsertions},
    ActionBadge{"acText", "Т", kInsertions},
};

// Eight actions take the style's icons; the writer takes each at the two sizes in
// kStandardIconSizes, giving 16 pictures.
const std::array kStandard = {
    StandardActionIcon{"mnNewScheme", QStyle::SP_FileIcon},
    StandardActionIcon{"mnOpenScheme", QStyle::SP_DialogOpenButton},
    StandardActionIcon{"acStdSave", QStyle::SP_DialogSaveButton},
    StandardActionIcon{"acTevraOpen", QStyle::SP_FileDialogContentsView},
    StandardActionIcon{"acUndo", QStyle::SP_ArrowBack},
    StandardActionIcon{"acRedo", QStyle::SP_ArrowForward},
    StandardActionIcon{"acRefresh", QStyle::SP_BrowserReload},
    StandardActionIcon{"acDelete", QStyle::SP_TrashIcon},
};

// Ten shared pixmaps, which the writer takes in both layout directions.
const std::array kShared = {
    QStyle::SP_ToolBarHorizontalExtensionButton,
    QStyle::SP_ToolBarVerticalExtensionButton,
    QStyle::SP_TitleBarMenuButton,
    QStyle::SP_TitleBarMinButton,
    QStyle::SP_TitleBarMaxButton,
    QStyle::SP_TitleBarCloseButton,
    QStyle::SP_TitleBarNormalButton,
    QStyle::SP_TitleBarShadeButton,
    QStyle::SP_TitleBarUnshadeButton,
    QStyle::SP_TitleBarContextHelpButton,
};

} // namespace

std::span<const ActionBadge> ActionBadges()
{
    // The arrays live at namespace scope, so the returned spans stay valid for the whole run.
    return kBadges;
}

std::span<const StandardActionIcon> StandardActionIcons()
{
    return kStandard;
}

std::span<const QStyle::StandardPixmap> SharedStandardPixmaps()
{
    return kShared;
}

QImage DrawActionBadge(const ActionBadge& badge)
{
    QPixmap pixmap(kActionBadgeSize, kActionBadgeSize);
    // The transparent fill keeps the corners outside the rounded square clear in the ARGB image.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline divides the colour's HSV value by 1.3; for kFiles, 160 becomes about 123.
    painter.setPen(badge.colour.darker(130));
    painter.setBrush(badge.colour);
    // The square is inset by one pixel on each side, so the antialiased 1-pixel outline stays
    // inside the 22-pixel picture.
    painter.drawRoundedRect(QRectF(1, 1, kActionBadgeSize - 2, kActionBadgeSize - 2), 4, 4);
    QFont font = QGuiApplication::font();
    font.setBold(true);
    // The size counts UTF-8 bytes: `?` (one byte) and `м` (two bytes) get 10 pixels, while `Сл`
    // (four bytes) and `✂` (three bytes) get 8.
    font.setPixelSize(std::string_view(badge.mark).size() > 2 ? 8 : 10);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The mark is centred on the whole 22-pixel square, not on the inset rectangle.
    painter.drawText(QRect(0, 0, kActionBadgeSize, kActionBadgeSize), Qt::AlignCenter, QString::fromUtf8(badge.mark));
    painter.end();
    // This is the format the writer checks each picture for and the format ActionIcon reads back.
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace tevra::app
