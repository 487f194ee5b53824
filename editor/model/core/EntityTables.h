// Which of the scheme's tables hold an entity's records. Only schemes drawn with the
// heat-network library have tables; there an entity's kind (and an object's subtype) names the
// table of its kind and, for named entities, the entity table (the one named after the scheme
// itself, with an empty suffix). The descriptions are the table set's (editor/data/tableset),
// the same ones every editor window of a heat-network scheme is built from.
#pragma once

#include "editor/data/tableset/DatabaseDescription.h"
#include "editor/data/tableset/HeatNetworkTables.h"

#include <string>
#include <vector>

namespace tevra::dbf {
class Table;
}

namespace tevra::model {

class EntityDocument;

// The library whose schemes keep their network in tables.
using storage::kHeatNetworkLibrary;

// One table of an entity: its name suffix, whether the scheme name goes in front of it, and the
// fields and index tags it must hold.
using storage::DDatabaseDescription;
using storage::DEntityDbDescription;

// The tables of objects of an absolute subtype: pos, nas, ctp, krd, tk, zdv, obp, pot, zad
// (0..8) with the entity table after them, dre and voz (10, 11) alone; none for 9 and beyond.
const DEntityDbDescription* ObjectSubtypeTables(int absoluteSubtype);

// The tables of an entity kind that has them whatever its subtype: pipe sections `uch`,
// buildings `bui` and constructions `k-k` (the tables of both construction symbols; each of
// these two followed by the entity table).
const DEntityDbDescription* KindTables(int kind);

// The table suffix of an object's absolute subtype ("" when the subtype has no table).
using storage::ObjectTableSuffix;

// The table whose `Naim` holds an entity's name: its object subtype's table, `bui` for a
// building, `k-k` for a construction; "" for entities without a name.
std::string NameTableSuffix(int kind, int subtype);

// Scheme directory + (scheme name when prefixed) + suffix: the full name of a scheme table.
std::string SchemeTableName(const EntityDocument& document, const DDatabaseDescription& table);
// Scheme directory + scheme name + suffix.
std::string SchemeTableName(const EntityDocument& document, const std::string& suffix);
// The template table of the suffix: template directory + suffix.
std::string TemplateTableName(const EntityDocument& document, const std::string& suffix);

// True when the document's scheme is drawn with the heat-network library.
bool HasSchemeTables(const EntityDocument& document);

// The scheme's open pipe-section table `uch`; null when the scheme has no tables or it is not open.
dbf::Table* OpenSectionTable(EntityDocument& document);

} // namespace tevra::model
