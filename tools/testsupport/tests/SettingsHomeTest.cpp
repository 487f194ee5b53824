// A SettingsHome keeps Qt's file dialog off the user's settings even where this process's Qt had
// already taken the user's folder (Qt takes it once, at its first use), and leaves the user's
// file byte for byte as it was; afterwards the environment is as before and the home is gone.
#include "tools/testsupport/ReadWholeFile.h"
#include "tools/testsupport/SettingsHome.h"
#include "tools/testsupport/TempDir.h"
#include "tools/testsupport/TestApplication.h"

#include <QApplication>
#include <QFileDialog>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace tevra::testing {
namespace {

std::optional<std::string> variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

// The variable `name` set to `value` while it lives.
class SetVariable {
public:
    SetVariable(const char* name, const std::string& value) : name_(name), before_(variable(name))
    {
        ::setenv(name, value.c_str(), 1);
    }
    ~SetVariable()
    {
        if (before_)
            ::setenv(name_, before_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    SetVariable(const SetVariable&) = delete;
    SetVariable& operator=(const SetVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> before_;
};

// Qt's user settings where the environment names them again, when it ends.
struct QtSettingsFollowTheEnvironment {
    QtSettingsFollowTheEnvironment() = default;
    ~QtSettingsFollowTheEnvironment()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    QtSettingsFollowTheEnvironment(const QtSettingsFollowTheEnvironment&) = delete;
    QtSettingsFollowTheEnvironment& operator=(const QtSettingsFollowTheEnvironment&) = delete;
};

// A file dialog on `folder` shown and closed, as a test's script closes it: Qt keeps its history.
void showAFileDialogOn(const std::filesystem::path& folder)
{
    QFileDialog dialog(nullptr, QStringLiteral("Открыть"), QString::fromStdString(folder.string()));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QTimer::singleShot(0, &dialog, &QDialog::reject);
    dialog.exec();
}

TEST(SettingsHome, QtsFileDialogKeepsItsStateThereAndTheUsersFileStaysAsItWas)
{
    ensureApplication<QApplication>();
    const QtSettingsFollowTheEnvironment afterwards;
    const TempDir user;
    const SetVariable home("HOME", user.path().string());
    const SetVariable config("XDG_CONFIG_HOME", (user.path() / ".config").string());
    std::filesystem::create_directories(user.path() / ".config");
    const std::filesystem::path usersFile = user.path() / ".config" / "QtProject.conf";
    const std::string usersSettings = "[FileDialog]\nhistory=file:///home/user/work\nviewMode=Detail\n";
    std::ofstream(usersFile) << usersSettings;
    // This process's Qt takes the user's folder, as a test before this one may have made it.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(usersFile.parent_path().string()));
    ASSERT_EQ(QSettings(QSettings::UserScope, QStringLiteral("QtProject")).value("FileDialog/viewMode"), "Detail");

    const TempDir scratch;
    std::filesystem::path ownHome;
    {
        const SettingsHome settingsHome;
        ownHome = settingsHome.path();
        EXPECT_EQ(variable("HOME"), ownHome.string());
        EXPECT_EQ(variable("XDG_CONFIG_HOME"), settingsHome.configFolder().string());
        EXPECT_EQ(variable("XDG_CACHE_HOME"), (ownHome / ".cache").string());
        EXPECT_EQ(variable("XDG_DATA_HOME"), (ownHome / ".local/share").string());
        showAFileDialogOn(scratch.path());
        ASSERT_TRUE(std::filesystem::exists(settingsHome.qtSettingsFile())) << "the dialog kept no state there";
        EXPECT_NE(readWholeFile(settingsHome.qtSettingsFile()).find(scratch.path().filename().string()),
                  std::string::npos)
            << "the scratch folder is in the test's own history";
    }
    EXPECT_EQ(readWholeFile(usersFile), usersSettings);
    EXPECT_FALSE(std::filesystem::exists(ownHome));
    EXPECT_EQ(variable("HOME"), user.path().string());
    EXPECT_EQ(variable("XDG_CONFIG_HOME"), (user.path() / ".config").string());
    // Qt's settings go where the variables name again.
    EXPECT_EQ(QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName().toStdString(),
              usersFile.string());
}

} // namespace
} // namespace tevra::testing
