// The main window's in-process fragment clipboard: copy writes the selection of an editor window
// as a scheme body (no file head) and remembers the window's scheme file as the source of the
// records; paste reads the body back as a copied fragment that follows the mouse and copies its
// table records from that source. The clipboard outlives the window it was copied from and stays
// after a paste, so one copy can be pasted many times.
#pragma once

#include <optional>
#include <string>

namespace tevra::app {

class TfrmEdMain;

class FragmentClipboard {
public:
    // True once something was copied.
    bool HasFragment() const { return body_.has_value(); }
    // The scheme file of the window the fragment was copied from (`ClipboardSource`).
    const std::string& ClipboardSource() const { return source_; }

    // `mnCopyClick`: nothing without a selection.
    void Copy(TfrmEdMain& window);
    // `mnCutClick`: copy, then the window's delete (one undo step).
    void Cut(TfrmEdMain& window);
    // `mnPasteClick`: clears the selection; with a fragment copied, it becomes the window's
    // entity under creation and the objects tool is chosen.
    void Paste(TfrmEdMain& window);

private:
    std::optional<std::string> body_;
    std::string source_;
};

} // namespace tevra::app
