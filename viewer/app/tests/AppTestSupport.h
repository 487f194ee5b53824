// Shared by the viewer's window tests: one application object, created the
// way the program creates it but under the Russian locale, scripted message
// boxes, and table sets written from network descriptions.
#pragma once

#include "ProcessLocale.h"
#include "platform/ui/ScriptedUiServices.h"
#include "tools/fixtures/network_description.h"
#include "tools/fixtures/network_writer.h"
#include "tools/testsupport/TempDir.h"
#include "tools/testsupport/TestApplication.h"

#include <QApplication>

#include <clocale>
#include <cstdlib>
#include <string>

namespace viewer::test {

// The numeric locale Qt left the process in, before the viewer reset it.
inline std::string& LocaleAfterQt()
{
    static std::string name;
    return name;
}

// The test program's application (tools/testsupport/TestApplication.h). When this call makes
// it, it makes it as a Russian desktop starts the viewer: under the Russian locale, the
// viewer's numeric locale reset after.
inline void EnsureApplication()
{
    if (QApplication::instance() != nullptr)
        return;
    setenv("LC_ALL", "ru_RU.UTF-8", 1);
    tevra::testing::ensureApplication<QApplication>();
    LocaleAfterQt() = std::setlocale(LC_NUMERIC, nullptr);
    ResetNumericLocale();
}

// A first member of a test fixture whose later members are widgets.
struct ApplicationReady {
    ApplicationReady() { EnsureApplication(); }
};

inline const std::string kParallelRing = TEVRA_SOURCE_DIR "/viewer/data/tests/parallel_ring.net";

// Writes a network description as the table set `prefix`.
inline void WriteTableSet(const std::string& description, const std::string& prefix)
{
    tevra::fixtures::write_network(tevra::fixtures::read_network_file(description), prefix);
}

inline QString Names(const std::vector<std::string>& names)
{
    QString text;
    for (const std::string& n : names)
        text += QString::fromStdString(n) + " ; ";
    return text;
}

} // namespace viewer::test
