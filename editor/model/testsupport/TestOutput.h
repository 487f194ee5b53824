// Where the painting tests leave their pictures for a person to look at: test-output/model in the
// build tree.
#pragma once

#include <QDir>
#include <QString>

namespace tevra::model::testing {

inline QString testOutputPath(const QString& name)
{
    QDir dir(QString::fromUtf8(TEVRA_BINARY_DIR));
    dir.mkpath("test-output/model");
    return dir.filePath("test-output/model/" + name);
}

} // namespace tevra::model::testing
