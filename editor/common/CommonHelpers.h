// All common helpers of the editor, and their start-up and shut-down.
#pragma once

#include "editor/common/CodePageText.h"
#include "editor/common/IdGenerator.h"
#include "editor/common/LibraryList.h"
#include "editor/common/Numbers.h"
#include "editor/common/Paths.h"
#include "editor/common/ProgramDir.h"
#include "editor/common/Settings.h"
#include "editor/common/SortList.h"
#include "editor/common/StreamRecords.h"
#include "editor/common/StringPool.h"

namespace tevra {

// The settings step of the editor's start-up: reads "Lumisol.ini" of the
// program directory, resets the identifier generator and empties the string
// pool.
void InitCommonHelpers();

// Shut-down: empties the string pool and clears the settings' texts (the
// complex directory among them).
void ShutdownCommonHelpers();

} // namespace tevra
