// A home of one test's own for what the user's libraries keep per user. Qt's file dialogs keep
// their history and column widths in the user's QtProject.conf, which every Qt program of the
// user shares: a test that opens one reads what the user's last session left there and writes
// its own scratch folders into the user's history. While a SettingsHome lives, Qt's user
// settings are read and written in its folder, in this process (whatever folder Qt took here
// before) and in the processes started meanwhile (HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME and
// XDG_DATA_HOME name its folders); afterwards all is as it was.
#pragma once

#include "tools/testsupport/TempDir.h"

#include <QSettings>
#include <QStandardPaths>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tevra::testing {

class SettingsHome : public TempDir {
public:
    SettingsHome()
    {
        for (const auto& [name, relative] : folders()) {
            const char* value = std::getenv(name);
            before_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
            const std::filesystem::path folder = relative[0] == '\0' ? path() : path() / relative;
            std::filesystem::create_directories(folder);
            ::setenv(name, folder.c_str(), 1);
        }
        // Qt takes the user's settings folder once per process, at its first use: told anew.
        pointQtSettingsAt(QString::fromStdString(configFolder().string()));
    }
    ~SettingsHome()
    {
        for (const auto& [name, value] : before_) {
            if (value)
                ::setenv(name, value->c_str(), 1);
            else
                ::unsetenv(name);
        }
        pointQtSettingsAt(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    SettingsHome(const SettingsHome&) = delete;
    SettingsHome& operator=(const SettingsHome&) = delete;

    std::filesystem::path configFolder() const { return path() / ".config"; }
    // Where Qt's file and colour dialogs keep their state.
    std::filesystem::path qtSettingsFile() const { return configFolder() / "QtProject.conf"; }

private:
    // Each variable with its folder under the home, as a desktop sets them.
    static std::vector<std::pair<const char*, const char*>> folders()
    {
        return {{"HOME", ""},
                {"XDG_CONFIG_HOME", ".config"},
                {"XDG_CACHE_HOME", ".cache"},
                {"XDG_DATA_HOME", ".local/share"}};
    }
    static void pointQtSettingsAt(const QString& folder)
    {
        for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, folder);
    }

    std::vector<std::pair<const char*, std::optional<std::string>>> before_;
};

} // namespace tevra::testing
