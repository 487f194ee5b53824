// The editor window's data commands that open the cards' forms: "Общие данные" (the common-data
// card), "Текст над графическими примитивами" (the result-text dialog, after the question a
// scheme converted from a DOS file asks first), and the objects menu that a double click during a
// section's drawing pops up.
#include "editor/app/main/windows/EditorWindow.h"

#include "editor/app/main/windows/MainWindow.h"
#include "editor/app/main/windows/WaitCursorScope.h"
#include "editor/app/main/windows/WindowCardHost.h"
#include "editor/common/Paths.h"
#include "editor/model/document/CardServices.h"
#include "platform/codepage/CodePage.h"
#include "editor/app/main/windows/ExceptionMessage.h"
#include "editor/common/SilentAbort.h"
#include "platform/ui/UiServices.h"

#include <QMenu>

namespace tevra::app {

namespace {

constexpr const char* kHeatLibrary = "HEAT.CML";
constexpr const char* kConvertedCaption = "Подтверждение";

// The question a scheme converted from a DOS file asks before its result texts are edited: its
// captions still hold what the old version wrote.
std::string convertedSchemeQuestion(const std::string& schemeName)
{
    return "Схема " + schemeName +
           " была конвертирована из старой версии.\n"
           "По умолчанию надписи над объектами содержат старую информацию.\n"
           "Для редактирования надписей необходимо сначала загрузить новую информацию.\n"
           "Загрузить новую информацию?";
}

} // namespace

void TfrmEdMain::mnCommonDataClick()
{
    if (GetLibraryName() != kHeatLibrary)
        return;
    try {
        cardHost_->openCard(model::CardClass::OID, 0, nullptr, Shape());
    } catch (const model::SilentAbort&) {
        // The card has reported why it could not open; nothing changes in the window.
    } catch (const std::exception& error) {
        ShowExceptionMessage(error);
    }
}

void TfrmEdMain::mnResTextClick()
{
    if (GetLibraryName() != kHeatLibrary)
        return;
    if (Imported != 0) {
        const std::string name = toUtf8(CodePage::Ansi1251, FileNameWithoutExt(Caption()));
        if (currentUiServices().showMessage(MessageKind::Question, kConvertedCaption, convertedSchemeQuestion(name),
                                            MessageButtons::YesNo) != MessageAnswer::Yes)
            return;
        {
            WaitCursorScope wait;
            InitResTextDescriptions();
            Shape().UpdateCaptions();
            frmPaint_->RepaintDocument();
        }
        Imported = 0;
    }
    cardHost_->showResTextDialog();
}

void TfrmEdMain::popUpObjectMenu(model::PixelPoint desktopPoint)
{
    // The drawing tool comes back once an object has been chosen.
    main_.PendingToolAction = main_.CurrentTool();
    // The hand goes onto the object chosen last.
    popUpMenuAt(menu("mnObjects"), desktopPoint, insertion_->choices().ChosenObject);
}

} // namespace tevra::app
