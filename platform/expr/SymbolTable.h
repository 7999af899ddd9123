// The names an expression may use: program variables by address, record fields through a layout
// and the current thread's record buffer. Names ignore case; binding a name again replaces it.
#pragma once

#include "platform/base/Dates.h"
#include "platform/base/Decimal.h"
#include "platform/base/Fields.h"
#include "platform/pictures/Value.h"
#include "platform/records/Layout.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>

namespace dlv {

// Where a record's fields are read at evaluation time.
struct RecordSource {
    // The record image being tested (the calling thread's buffer); null reads as a cleared record.
    std::function<const unsigned char*()> image;
    // The text of notes field `index` of LayoutDef::notes; may be empty when the layout has none.
    std::function<QString(int index)> notes;
};

// One bound name. Variables are read through their address at every evaluation, so a change
// made to the variable is seen by the next evaluation.
struct Binding {
    enum class Kind {
        QStringText, // const QString*
        FixedText,   // blank-padded UTF-8 bytes
        Int32,       // 4 bytes, any alignment
        Int64,
        PackedDate, // PackedDate bytes, read as a day number
        PackedTime, // PackedTime bytes, read as a clock time
        DecimalVar, // const Decimal*
        Getter,     // any value, computed on demand
        Field,      // a field of a record layout
        Notes,      // a notes field of a record layout
    };
    Kind kind = Kind::Int32;
    const void* address = nullptr;
    std::size_t size = 0;
    std::function<Value()> getter;
    std::shared_ptr<const RecordSource> record;
    FieldDef field{};
    int notesIndex = -1;
};

class SymbolTable {
public:
    void bindText(const QString& name, const QString* variable);
    void bindText(const QString& name, const char* bytes, std::size_t size);
    template <std::size_t N> void bindText(const QString& name, const FixedText<N>* variable) {
        bindText(name, variable->bytes, N);
    }
    void bindInteger(const QString& name, const std::int32_t* variable);
    void bindInteger(const QString& name, const std::int64_t* variable);
    void bindInteger(const QString& name, const Long* variable);
    void bindDate(const QString& name, const PackedDate* variable);
    void bindDate(const QString& name, const DateField* variable);
    void bindTime(const QString& name, const PackedTime* variable);
    void bindTime(const QString& name, const TimeField* variable);
    void bindDecimal(const QString& name, const Decimal* variable);
    // For values that need computing; slower than the typed bindings (a text is copied each time).
    void bindGetter(const QString& name, std::function<Value()> getter);
    // Every field of `layout` under its full name ("TOD:Status") and every notes field under its
    // name ("TOD:memo").
    void bindRecord(const LayoutDef& layout, RecordSource source);

    void unbind(const QString& name);
    void clear() { names_.clear(); }
    const Binding* find(const QString& name) const;

private:
    void put(const QString& name, Binding b);
    QHash<QString, Binding> names_; // keyed by the case-folded name
};

} // namespace dlv
