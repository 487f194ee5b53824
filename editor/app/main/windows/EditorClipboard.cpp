// Copy, cut and paste of fragments between editor windows through the main window's clipboard.
#include "editor/app/main/windows/EditorClipboard.h"

#include "editor/app/main/windows/EditorWindow.h"
#include "editor/app/main/windows/ExceptionMessage.h"
#include "editor/app/main/windows/MainWindow.h"
#include "editor/app/main/windows/WaitCursorScope.h"
#include "editor/exchange/schemefile/SchemeFileHead.h"
#include "editor/exchange/schemefile/SchemeStreamVersion.h"
#include "editor/model/fragments/InsertedFragment.h"
#include "editor/model/selection/ChosenShape.h"
#include "editor/common/SilentAbort.h"
#include "platform/bytes/ByteReader.h"
#include "platform/bytes/ByteWriter.h"
#include "platform/codepage/PathText.h"
#include "platform/ui/UiServices.h"
#include "editor/common/LibraryList.h"

#include <QAction>
#include <QGuiApplication>

namespace tevra::app {

void FragmentClipboard::Copy(TfrmEdMain& window)
{
    if (window.Shape().SelectedCount() == 0)
        return;
    // The copy names its scheme as a fragment does, in code page 1251, so that a paste finds the
    // records to copy; a name that code page cannot hold is said and nothing is copied.
    const CodePagePath source = pathToCodePage(CodePage::Ansi1251, window.FileName);
    if (!source.ok()) {
        currentUiServices().showError(kErrorCaption, source.failure);
        return;
    }
    WaitCursorScope wait;
    // The chosen copy shares the document's extents and frees its own indexes when it goes.
    std::unique_ptr<model::DChosenShape> chosen = window.Shape().CreateChosenShape("CopiedFragment");
    tevra::ByteWriter out;
    chosen->saveToStream(out);
    source_ = source.bytes;
    body_ = out.bytes();
}

void FragmentClipboard::Cut(TfrmEdMain& window)
{
    if (window.Shape().SelectedCount() == 0)
        return;
    Copy(window);
    window.DoSelectDelete();
}

void FragmentClipboard::Paste(TfrmEdMain& window)
{
    window.Shape().ClearSelection();
    if (!body_)
        return;
    // The clipboard always holds a body of the present format.
    exchange::SetSchemeStreamVersion(exchange::SchemeFileVersion);
    try {
        tevra::ByteReader in(*body_);
        model::DCopiedFragment::CreateFromFragment(source_, window.Shape(), in);
        TfrmMain& main = window.MainWindow();
        // An entity is under creation, so choosing the objects tool pops up no insertion menu.
        main.ExecuteTool(main.action("acObjects"), true);
    } catch (const model::SilentAbort&) {
        // The fragment reports its own errors (an empty body shows its message).
    } catch (const std::exception& error) {
        ShowExceptionMessage(error);
    }
}

} // namespace tevra::app
