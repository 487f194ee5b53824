// All common helpers of the editor, and their start-up and shut-down.
#pragma once

#include "editor/model/helpers/CodePageText.h"
#include "editor/model/helpers/IdGenerator.h"
#include "editor/model/helpers/LibraryList.h"
#include "editor/model/helpers/Numbers.h"
#include "editor/model/helpers/Paths.h"
#include "editor/model/helpers/ProgramDir.h"
#include "editor/model/helpers/Settings.h"
#include "editor/model/helpers/SortList.h"
#include "editor/model/helpers/StreamRecords.h"
#include "editor/model/helpers/StringPool.h"

namespace tevra {

// The settings step of the editor's start-up: reads "Lumisol.ini" of the
// program directory, resets the identifier generator and empties the string
// pool.
void InitCommonHelpers();

// Shut-down: empties the string pool and clears the settings' texts (the
// complex directory among them).
void ShutdownCommonHelpers();

} // namespace tevra
