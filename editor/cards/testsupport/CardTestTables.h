// Test tables for the cards: scheme tables copied from the product's templates (so that they
// have exactly the fields, widths and tags a scheme's tables have) into a temporary directory,
// records added through the table engine, and a Qt application for the controls.
#pragma once

#include "platform/bytes/NumberText.h"
#include "platform/codepage/CodePage.h"
#include "tevra/dbf/table.h"
#include "tools/testsupport/TempDir.h"
#include "tools/testsupport/TestApplication.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace tevra::cards::testing {

// A number read back from a table by an outside reader, parsed without the process locale (a
// Russian locale would otherwise want a decimal comma); NaN when the text is not one number.
inline double numberOf(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    double value = 0;
    return parseDecimalNumber(text, DecimalSeparator::Dot, value) ? value : std::nan("");
}

// The product directory the build wrote (catalogues, config, PROJECT/ templates).
inline std::string ProductDir()
{
    return std::string(TEVRA_BINARY_DIR) + "/product/";
}

// A text of the test (UTF-8) as the tables hold it (code page 866), and back.
inline std::string Oem(const std::string& utf8)
{
    return fromUtf8(CodePage::Oem866, utf8);
}
inline std::string Utf(const std::string& oem)
{
    return toUtf8(CodePage::Oem866, oem);
}

// The Qt application of a test program, made before the first test and kept to the end of the
// process (destroying it after a modal window has run crashes in Qt's exit handlers).
class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override { tevra::testing::ensureApplication<QApplication>(); }
};

inline const bool kQtApplicationRegistered = (::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment), true);

// Types text into a control key by key, as a user would (Cyrillic included, which the test
// library's key clicks do not take). A blank comes as the space bar, which a focused button takes
// as a press.
inline void TypeText(QWidget* widget, const QString& text)
{
    for (QChar ch : text) {
        const int key = ch == QChar(' ') ? Qt::Key_Space : Qt::Key_unknown;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}

// Types `text` (UTF-8) into `edit` over its whole text, key by key, and presses Enter.
inline void TypeAndEnter(QLineEdit* edit, const char* text)
{
    edit->setFocus();
    edit->selectAll();
    TypeText(edit, QString::fromUtf8(text));
    QTest::keyClick(edit, Qt::Key_Return);
}

// Where the cards' tests leave their pictures for a person to look at: test-output/cards in the
// build tree.
inline std::string TestOutputPath(const std::string& name)
{
    std::filesystem::path dir = std::filesystem::path(TEVRA_BINARY_DIR) / "test-output" / "cards";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// Copies the template of a scheme table (suffix such as "tk") with its index to
// `directory` + `schemeName` + suffix.
inline void CopyTemplate(const std::string& suffix, const std::filesystem::path& directory,
                         const std::string& schemeName)
{
    namespace fs = std::filesystem;
    fs::path templates = fs::path(ProductDir()) / "PROJECT";
    for (const char* extension : {".dbf", ".cdx"}) {
        fs::path from = templates / (suffix + extension);
        if (!fs::exists(from))
            throw std::runtime_error("no template " + from.string());
        fs::copy_file(from, directory / (schemeName + suffix + extension), fs::copy_options::overwrite_existing);
    }
}

// Appends a record: the fields given by name with their texts (bytes in code page 866).
inline void AppendRecord(dbf::Table& table, const std::map<std::string, std::string>& values)
{
    dbf::Record record = table.blank_record();
    for (const auto& [name, text] : values) {
        int index = table.field_index(name);
        if (index < 0 || record.set_text(index, text) != dbf::ErrorCode::Ok)
            throw std::runtime_error("cannot set field " + name);
    }
    if (table.append(record) != dbf::ErrorCode::Ok)
        throw std::runtime_error("cannot append");
}

inline std::unique_ptr<dbf::Table> OpenTable(const std::filesystem::path& path)
{
    dbf::ErrorCode error = dbf::ErrorCode::Ok;
    auto table = dbf::Table::open(path.string(), {}, &error);
    if (!table)
        throw std::runtime_error("cannot open " + path.string());
    return table;
}

// A field of the record that `seek` finds under `tag`, as stored (blanks kept).
inline std::string StoredField(const std::filesystem::path& path, const std::string& tag, const std::string& key,
                               const std::string& field)
{
    auto table = OpenTable(path);
    EXPECT_EQ(table->select_tag(tag), tevra::dbf::ErrorCode::Ok);
    if (table->seek(key) != dbf::SeekResult::Found)
        throw std::runtime_error("no record " + key);
    return table->field_text(table->field_index(field));
}

} // namespace tevra::cards::testing
