// What the viewer's windows share for the whole run: the settings object,
// the one page set-up, the printer and the print dialogs. The viewer's
// main() owns the one of the program: the start-up object sets its
// settings, the main window becomes the page set-up's owner, and the main
// window and the graph and report hooks hand it to every window they make.
// A test or a tool makes its own and puts its fakes in it.
//
// The page set-up and the printer are made on first use, not at start: a
// printer loads the platform's print support, which a start that prints
// nothing should not pay for.
#pragma once

#include <QPointer>

#include <memory>

class QPrinter;
class QWidget;

namespace viewer {

class PrintDialogs;
class TKwDefault;
class TParamPage;

class ViewerServices {
public:
    ViewerServices();
    ~ViewerServices();
    ViewerServices(const ViewerServices&) = delete;
    ViewerServices& operator=(const ViewerServices&) = delete;

    // The settings object (not owned); nullptr while there is none: the
    // windows then use the built-in values. A page set-up made on first use
    // from other settings goes with them.
    TKwDefault* Settings() const { return settings_; }
    void SetSettings(TKwDefault* settings);

    // The page set-up as it stands: the one set, or the one made on first
    // use; nullptr before either.
    TParamPage* PageSetup() const;
    // Sets the page set-up (not owned; a test's own).
    void SetPageSetup(TParamPage* pageSetup) { pageSetup_ = pageSetup; }
    // The window a page set-up made from now on belongs to (not owned; the
    // main window): its dialog opens over that window and goes with it.
    // Without one, the page set-up lives as long as this object.
    void SetPageSetupOwner(QWidget* owner) { owner_ = owner; }
    // The page set-up, made on first use with the viewer's printer and the
    // settings object, which give the printer the stored orientation;
    // nullptr while there is no settings object.
    TParamPage* EnsurePageSetup();
    // The viewer's one printer, with the page set-up made first: every
    // window takes the printer here, so the stored orientation is on it
    // before anything measures, sets up or prints a page.
    QPrinter& Printer();

    // The printer set-up, print and page set-up dialogs: the ones set (not
    // owned), else the platform's.
    PrintDialogs& Dialogs() const;
    void SetDialogs(PrintDialogs* dialogs) { dialogs_ = dialogs; }

private:
    TKwDefault* settings_ = nullptr;
    TParamPage* pageSetup_ = nullptr;
    QWidget* owner_ = nullptr;
    QPointer<TParamPage> owned_;       // made by EnsurePageSetup in the owner window
    std::unique_ptr<TParamPage> made_; // made by EnsurePageSetup without an owner
    PrintDialogs* dialogs_ = nullptr;
};

// The printer of `services` (ViewerServices::Printer); without services (a
// tool or a test that has none), the viewer's printer as it stands.
QPrinter& PrinterOf(ViewerServices* services);

} // namespace viewer
