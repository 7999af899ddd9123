// Declarative record layouts: the fields of a record image, its notes fields and its keys.
// Generic code (keys, expressions, CSV, upgrades) reaches fields only through this table.
#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dlv {

enum class FieldType {
    Text,    // blank-padded UTF-8, size = byte capacity
    Long,    // signed 32-bit (DayNumber fields are Long)
    ULong,   // unsigned 32-bit
    Short,   // signed 16-bit
    Byte,    // unsigned 8-bit
    Date,    // PackedDate image, DayNumber to the program
    Time,    // PackedTime image, ClockTime to the program
    Decimal, // packed BCD: size bytes, digits = 2*size-1, `decimals` after the point
};

struct FieldDef {
    QString name; // as the system spells it, e.g. "TOD:DateEntered"
    FieldType type;
    std::size_t offset;
    std::size_t size;
    int decimals = 0; // Decimal only
};

struct NotesDef {
    QString name; // "TOD:memo"
    std::size_t maxChars;
};

struct KeyPart {
    int field; // index into LayoutDef::fields
    bool descending = false;
};

struct KeyDef {
    QString name;        // "TOD:KEYTASK"
    QString description; // "Task sorted - no sub-sorts" (named in duplicate-key messages)
    std::vector<KeyPart> parts;
    bool unique = false;
    bool optional = false;   // no entry when every key field is blank or zero
    bool autoNumber = false; // the single field is numbered by an insert when it is zero
    bool primary = false;
};

struct LayoutDef {
    QString table;  // "TODO": the file is TODO.TPS
    QString prefix; // "TOD"
    std::size_t recordSize;
    std::vector<FieldDef> fields;
    std::vector<NotesDef> notes;
    std::vector<KeyDef> keys; // registration order

    // Field lookup ignoring case ("TOD:TASK" finds "TOD:Task"); -1 when unknown.
    int fieldIndex(const QString& name) const;
    int keyIndex(const QString& name) const;
    int notesIndex(const QString& name) const;
    // A stable text that changes whenever the image, notes or keys change; stored in the file.
    // Names count without their label prefix ("IN:TASK" is "TOD:Task"): a file written under
    // one prefix opens under another declaring the same record.
    QString signature() const;
};

} // namespace dlv
