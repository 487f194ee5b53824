// Two small shared routines: the text helper of the address picker and the default-copy
// entries the writers of new records call (a new record keeps what its table gives it).
#pragma once

#include "tevra/dbf/table.h"

#include <string>

namespace tevra::cards {

// With the flag: the 1-based position of `a` in `b` (0 when absent); without: the length of `b`.
int PosOrLength(const std::string& a, const std::string& b, bool position);

// Called when a new pipe section, heat source, consumer or pressure regulator record is
// written; they copy nothing.
void CopyPipeDefaults(dbf::Table* record, dbf::Table* configuration);
void CopySourceDefaults(dbf::Table* record, dbf::Table* configuration);
void CopyConsumerDefaults(dbf::Table* record, dbf::Table* configuration);
void CopyRegulatorDefaults(dbf::Table* record, dbf::Table* configuration);

} // namespace tevra::cards
