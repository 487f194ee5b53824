// Writing one Status into the records of many entities at once (a save marks every entity's
// records saved): each table is read once, whole, and the records are found by identifier in
// memory, instead of one index seek per entity and table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace tevra::dbf {
class Table;
}

namespace tevra::model {

class DEntity;
class DShape;

class RecordStatusPass {
public:
    RecordStatusPass(DShape& shape, int status) : shape_(shape), status_(status) {}

    // Writes the status into each of the entity's records whose Status differs: the records
    // DEntity::SeekRecord finds (the first record of the identifier in the "entityID" tag's
    // order, when it is the scheme's).
    void Mark(const DEntity& entity);

private:
    struct FoundRecord {
        int64_t recno = 0;
        std::string shapeId;     // trimmed; the scheme's records only count
        std::string statusBytes; // as stored
    };
    struct TableRecords {
        bool searchable = false; // the table has the "entityID" tag a seek would use
        bool hasShapeId = false;
        int statusField = -1;
        std::unordered_map<int64_t, FoundRecord> byEntity;
    };

    TableRecords& recordsOf(dbf::Table& table);

    DShape& shape_;
    int status_;
    std::unordered_map<dbf::Table*, TableRecords> tables_;
};

} // namespace tevra::model
