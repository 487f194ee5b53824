// The section length typed in the real editor window (a section selected, key L) while another
// program holds the section's record locked: the dialog tells that nothing was saved, stays open,
// and the record read back by python3-dbfread keeps its length. Without the lock the same steps
// write the length, which shows the lock and nothing else is what refused it.
#include "editor/app/main/tests/DemoWindowFixture.h"
#include "editor/app/measure/MeasureDialogs.h"
#include "editor/model/document/SelectedShape.h"
#include "tevra/dbf/table.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace tevra::app {
namespace {

using namespace tevra::model;

constexpr const char* kLockedText = "База данных заблокирована. Изменения не были сохранены";

class LengthWriteTest : public testing::DemoWindowFixture {
protected:
    // A section of the demo selected by the select tool's click on it (the first whose click
    // point is not covered by an object on it).
    DPipe* selectFirstSection()
    {
        window->action("acSelect")->trigger();
        for (DEntity* entity : editor->Shape().layer(kLayerPipes).entities()) {
            auto* pipe = dynamic_cast<DPipe*>(entity);
            if (pipe == nullptr)
                continue;
            click(pointOn(*pipe));
            if (editor->Shape().SelectedCount() == 1 && editor->Shape().selection()->GetSelected(0) == pipe)
                return pipe;
        }
        return nullptr;
    }

    // Another program's handle on the section table holding the section's record locked.
    std::unique_ptr<dbf::Table> lockRecordOf(const DPipe& pipe)
    {
        auto other = dbf::Table::open((demoDir() / "DEMOuch").string());
        if (!other || other->select_tag("entityID") != dbf::ErrorCode::Ok ||
            other->seek(std::to_string(pipe.entityId())) != dbf::SeekResult::Found ||
            other->lock_record(other->record_number()) != dbf::ErrorCode::Ok)
            return nullptr;
        return other;
    }

    // Key L on the editor window; in the length dialog the text is typed and `button` pressed,
    // then the dialog is closed as the user closes it unless the button closed it. Whether the
    // dialog was shown, and whether it ended accepted.
    struct Outcome {
        bool shown = false;
        bool accepted = false;
    };
    Outcome typeLength(const QString& text, QPushButton* (TfrmGetLength::*button)() const)
    {
        Outcome outcome;
        window->runDialog = [&](QDialog& d) {
            auto* dialog = dynamic_cast<TfrmGetLength*>(&d);
            if (dialog == nullptr)
                return false;
            outcome.shown = true;
            dialog->edLength()->setText(text);
            (dialog->*button)()->click();
            outcome.accepted = d.result() == QDialog::Accepted;
            if (!outcome.accepted)
                dialog->reject();
            return outcome.accepted;
        };
        QKeyEvent press(QEvent::KeyPress, Qt::Key_L, Qt::NoModifier);
        QApplication::sendEvent(editor, &press);
        window->runDialog = nullptr;
        return outcome;
    }
};

TEST_F(LengthWriteTest, LockedRecordRefusesTheLengthWithAMessage)
{
    struct Case {
        const char* button;
        QPushButton* (TfrmGetLength::*press)() const;
        const char* typed;
        bool closesWhenWritten; // the both-pipes button closes the dialog after its writes
    };
    const Case cases[] = {
        {"supply", &TfrmGetLength::btnForward, "4321.5", false},
        {"both", &TfrmGetLength::btnBoth, "4322.5", true},
    };
    DPipe* pipe = selectFirstSection();
    ASSERT_NE(pipe, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const QString typed = QString::fromUtf8(c.typed);
        const std::string before = readBack("DEMOuch", pipe->entityId())["F_DLINA"];
        ASSERT_NE(before, c.typed) << "the section already has the length typed below";
        ui.clear();
        {
            std::unique_ptr<dbf::Table> other = lockRecordOf(*pipe);
            ASSERT_TRUE(other) << "the section's record could not be locked from another handle";
            const Outcome outcome = typeLength(typed, c.press);
            ASSERT_TRUE(outcome.shown) << "key L showed no length dialog";
            EXPECT_FALSE(outcome.accepted) << "the dialog closed although nothing was written";
            ASSERT_EQ(ui.shown().size(), 1u);
            EXPECT_EQ(ui.shown()[0].kind, MessageKind::Error);
            EXPECT_EQ(ui.shown()[0].text, kLockedText);
            EXPECT_EQ(ui.shown()[0].caption.rfind("Участок - [", 0), 0u) << ui.shown()[0].caption;
            EXPECT_EQ(readBack("DEMOuch", pipe->entityId())["F_DLINA"], before);
        } // the other program lets the record go

        // The same steps on the free record write the length.
        ui.clear();
        const Outcome outcome = typeLength(typed, c.press);
        ASSERT_TRUE(outcome.shown);
        EXPECT_EQ(outcome.accepted, c.closesWhenWritten);
        EXPECT_TRUE(ui.shown().empty()) << firstMessage();
        EXPECT_EQ(readBack("DEMOuch", pipe->entityId())["F_DLINA"], c.typed);
    }
}

} // namespace
} // namespace tevra::app
