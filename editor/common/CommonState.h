// The editor's common state for one run: the settings read at start, the identifier generator
// and the string pool. The editor's application object owns the one of the program and installs
// it (ProgramCommonState::Scope); GetTevraDir and the other settings accessors, GenerateID and
// PoolString reach it through ProgramCommonState::Current().
#pragma once

#include "editor/common/IdGenerator.h"
#include "editor/common/ProgramOwned.h"
#include "editor/common/Settings.h"
#include "editor/common/StringPool.h"

namespace tevra {

struct CommonState {
    EditorSettings settings;
    IdGenerator ids;
    StringPool strings;
};

using ProgramCommonState = ProgramOwned<CommonState>;

} // namespace tevra
