// The few texts of Qt's own dialogs that Qt's Russian catalogue lacks, in Russian. Installed after
// the catalogue, it is asked first, and it answers only the texts it holds, so that every other
// text still comes from the catalogue. Qt 6 moved the file list's type names to a context of their
// own ("QAbstractFileIconProvider"), which its Russian catalogue does not have: the open dialog
// listed every folder as "Folder". The print dialog's paper sizes named envelopes and postcards in
// English ("Envelope C5").
#pragma once

#include <QTranslator>

namespace tevra::gui {

class MissingQtTexts : public QTranslator {
public:
    using QTranslator::QTranslator;

    // The Russian text of `sourceText` in `context`; a null string when it is not one of ours.
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

} // namespace tevra::gui
