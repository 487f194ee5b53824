// The field check: the fields a part of the system names in a table, set against the table
// schema (product/schema), which is the one description of every table. The engine's readers
// and writers name fields with the kind they expect, and the schema marks those fields in: and
// out:; a card's data sets name fields with a kind and a width. A problem is one line of text
// naming the table and the field; none when both sides agree.
#pragma once

#include "schemalib/schema.h"

#include <string>
#include <vector>

namespace tevra::fieldcheck {

enum class EngineUse { In, Out };

// A field the engine locates: in its table (the suffix, e.g. "pot"), by name, with the kind it
// expects ('C', 'I' or 'R').
struct EngineField {
    std::string table;
    std::string name;
    char kind = 'R';
    EngineUse use = EngineUse::In;
};

// Both ways: each field the engine locates must be in the schema's table under that name with
// the same mark for that use (in:K or out:K); each field of `tables` the schema marks must be
// located by the engine with that kind.
std::vector<std::string> CheckEngineFields(const schema::Schema& schema, const std::vector<EngineField>& located,
                                           const std::vector<std::string>& tables);

enum class CardKind { Text, Number, Integer, Logical, Date };

// A field a card's data set declares: its table (a scheme table's suffix or a catalogue's
// name), its name, its kind and the width the card gives it (0: the table's own).
struct CardField {
    std::string card;
    std::string table;
    std::string name;
    CardKind kind = CardKind::Text;
    int size = 0;
};

// Each field must be in the schema's table (under its name or the name a card uses for it),
// of a type that holds the card's kind (text C, numbers N, integers N without decimals,
// logical L, date D), and at most as wide as the table's field.
std::vector<std::string> CheckCardFields(const schema::Schema& schema, const std::vector<CardField>& declared);

} // namespace tevra::fieldcheck
