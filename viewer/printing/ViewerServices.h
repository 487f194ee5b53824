// What the viewer's windows share for the whole run: the settings object,
// the one page set-up and the print dialogs. The viewer's main() owns the
// one of the program: the start-up object sets its settings, the main
// window its page set-up, and the main window and the graph and report
// hooks hand it to every window they make. A test or a tool makes its own
// and puts its fakes in it.
#pragma once

#include <memory>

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
    // Sets the page set-up (not owned; the main window's, made at start).
    void SetPageSetup(TParamPage* pageSetup) { pageSetup_ = pageSetup; }
    // The page set-up, made on first use with the viewer's printer and the
    // settings object (it then lives as long as this object); nullptr while
    // there is no settings object.
    TParamPage* EnsurePageSetup();

    // The printer set-up, print and page set-up dialogs: the ones set (not
    // owned), else the platform's.
    PrintDialogs& Dialogs() const;
    void SetDialogs(PrintDialogs* dialogs) { dialogs_ = dialogs; }

private:
    TKwDefault* settings_ = nullptr;
    TParamPage* pageSetup_ = nullptr;
    std::unique_ptr<TParamPage> made_; // the one EnsurePageSetup made
    PrintDialogs* dialogs_ = nullptr;
};

} // namespace viewer
