// The size-prefixed record reader of the scheme and toolbar files and the
// length of a length-prefixed text, as the editor's code calls them.
#pragma once

#include "platform/bytes/SizedRecord.h"

// ReadSizedRecord(stream, buffer) and SizedStringLength(text) are declared in
// namespace tevra by platform/bytes/SizedRecord.h.
