// The two builds of the print preview. The editor and the viewer link the same preview; they
// differ only in what this record holds: the numbers of the two messages sent to the owner
// window, the prompt of "Печать страницы", where saved page files go, how the paper is drawn
// and which frame "Поля" shows, and the fonts and button widths of the form.
#pragma once

#include <QPoint>
#include <QString>

namespace tevra::gui {

// The base of the window messages of the desktop platform the programs came from; the
// numbers stay so that an owner routes the preview's requests like its other messages.
constexpr int kWmUser = 0x0400;

// Which frame "Поля" draws over the page.
enum class MarginFrame {
    // The printer's printable area (the editor).
    PrintableArea,
    // The area the viewer's page set-up leaves for printing, its offsets taken off.
    PageSetupArea,
};

struct PreviewBuild {
    // WM_DRAWPREVIEWPAGE: draw page n (from 1) on the given canvas.
    int drawPageMessage = kWmUser + 102;
    // WM_PRINTFROMPREVIEW: print the whole document.
    int printMessage = kWmUser + 103;
    // The prompt of the one-page print's input box.
    QString pageNumberPrompt = QStringLiteral("Номер страницы");
    // Saved pages go into the owner's directory (editor); otherwise the name is used as typed
    // (relative to the current directory).
    bool pageFilesInOwnerDirectory = true;
    // The paper is framed before it is filled (viewer) or filled first (editor).
    bool frameBeforeFill = false;
    // Drawing of the page is clipped to the printable area (editor).
    bool clipToPrintableArea = true;
    MarginFrame marginFrame = MarginFrame::PrintableArea;
    // The viewer's page set-up offsets (left, top) in printer device units.
    QPoint pageSetupOffset;
    // Pixel heights of the Arial fonts of the form (its status line uses it) and of the buttons.
    int formFontPixels = 11;
    int buttonFontPixels = 11;
    int buttonWidth = 90;
};

// The editor's build: messages WM_USER+102 and WM_USER+103, prompt "Номер страницы", pages
// saved into the scheme's directory, printable-area frame, paper clipped.
PreviewBuild EditorPreviewBuild();

// The viewer's build: messages WM_USER+20 and WM_USER+21, prompt "Введите номер страницы",
// pages saved under the name as typed, the page set-up frame for the given offsets, no
// clipping, a 12-pixel form font and narrower buttons.
PreviewBuild ViewerPreviewBuild(QPoint pageSetupOffset);

} // namespace tevra::gui
