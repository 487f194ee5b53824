// A field object of a card's data set: one field of the current record by name, with what a
// card says about it — its requirement (`Tag`), its display label, its range and, for text, its
// width. Values are read from and written to the data set's record buffer; texts are bytes in
// the table's code page (866).
//
// A field declared before the data set opens is persistent: the open fails when the table lacks
// it. Every write (typed or made by code) checks the range of a number, stores the value and
// fires `OnChange`, then the data set tells its data sources.
#pragma once

#include "editor/data/tables/FieldVariant.h"

#include <functional>
#include <string>
#include <string_view>

namespace tevra::cards {

class DataSet;

enum class FieldKind { String, Float, Integer, Boolean, Date };

// The kind of field a dBASE type letter gives: C text, N with decimals or F a real, N without
// decimals an integer, L logical, D date.
FieldKind KindOfType(char type, int decimals);

class Field {
public:
    Field(DataSet& dataSet, std::string name, FieldKind kind, int size = 0);

    DataSet& dataSet() const { return dataSet_; }
    const std::string& fieldName() const { return name_; }
    FieldKind kind() const { return kind_; }
    bool isString() const { return kind_ == FieldKind::String; }
    bool isNumeric() const { return kind_ == FieldKind::Float || kind_ == FieldKind::Integer; }

    // The width of a text field (the most characters it takes): what the card declared until the
    // data set opens, then the width of the field in the table opened; 0 = not known.
    int size() const { return size_; }
    void setSize(int size) { size_ = size; }

    // The card's requirement: 0 a text must not be empty, -1 optional, -2 a number required.
    int Tag = 0;

    // The label shown to the user (UTF-8); the field name until a card gives one.
    std::string displayLabel() const { return displayLabel_.empty() ? name_ : displayLabel_; }
    void setDisplayLabel(std::string label) { displayLabel_ = std::move(label); }
    bool hasOwnDisplayLabel() const { return !displayLabel_.empty() && displayLabel_ != name_; }

    // The range of a number; 0 and 0 mean none.
    double minValue() const { return minValue_; }
    double maxValue() const { return maxValue_; }
    void setMinValue(double value) { minValue_ = value; }
    void setMaxValue(double value) { maxValue_ = value; }
    bool hasRange() const { return minValue_ != 0 || maxValue_ != 0; }

    std::function<void(Field&)> OnChange;

    // Reading the current record. A blank number is null (apart from 0); a text is null when it
    // holds only blanks.
    bool isNull() const;
    std::string asString() const; // text without its trailing blanks; a number in general format
    double asFloat() const;       // 0 when null
    storage::FieldVariant value() const;

    // Writing (the data set must be editing). Numbers are range-checked first.
    void setAsString(std::string_view text);
    void setAsFloat(double value);
    void setValue(const storage::FieldVariant& value);
    void clear();

    // Reports a value out of range. With a display label of its own the field shows the range
    // message in an error box captioned with the label and throws the silent abort; otherwise it
    // throws a DatabaseError with the message.
    [[noreturn]] void rangeError(double value) const;

    // Bound position in the data set's record (-1 before the data set opens).
    int index() const { return index_; }
    void bind(int index) { index_ = index; }

private:
    void checkRange(double value) const;
    void store(std::string_view text);

    DataSet& dataSet_;
    std::string name_;
    FieldKind kind_;
    int size_;
    std::string displayLabel_;
    double minValue_ = 0;
    double maxValue_ = 0;
    int index_ = -1;
};

} // namespace tevra::cards
