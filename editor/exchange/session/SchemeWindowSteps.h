// What a scheme session asks of the editor window that shows its scheme: the trackbar positions
// the file head keeps, the caption, the undo history, the error-list window and repainting. The
// editor window implements it; tests and tools use a plain one that records the calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tevra::exchange {

class SchemeWindowSteps {
public:
    virtual ~SchemeWindowSteps() = default;

    // The trackbar positions written into the file head.
    virtual int32_t HorizontalPosition() const { return 0; }
    virtual int32_t VerticalPosition() const { return 0; }
    // The window's caption (ANSI code page).
    virtual std::string Caption() const { return {}; }
    virtual void SetCaption(const std::string& /*ansiCaption*/) {}
    // The scheme now lives at this path (a save under another name or directory): the window's
    // document finds the scheme's tables by it from here on, also in the rest of the save.
    virtual void SetFileName(const std::string& /*path*/) {}
    // Empties the undo history; with `keepChanges` every table change it recorded stays,
    // without, each goes back.
    virtual void ClearHistory(bool /*keepChanges*/) {}
    // The window has changes since the last save (the history's changed mark).
    virtual bool IsModified() const { return false; }
    // Shows the error-list window with these lines (UTF-8) at the window's first paint.
    virtual void ShowErrorList(const std::vector<std::string>& /*lines*/) {}
    // Draws the scheme again.
    virtual void Repaint() {}
};

} // namespace tevra::exchange
