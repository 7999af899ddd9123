// Name bindings for expressions.
#include "platform/expr/SymbolTable.h"

namespace dlv {

namespace {

// Binds names to places where values are read later, all in one hash keyed by the trimmed,
// case-folded name. Each bind method builds a Binding and hands it to put, while find and unbind
// fold the name in the same way, so "Tod:Status " and "TOD:STATUS" meet in one entry. Typed
// bindings hold an address and no value, so a variable must outlive its binding. A pointer
// returned by find points into the hash and holds only until the table is next changed.
QString keyOf(const QString& name) {
    return name.trimmed().toCaseFolded();
}

Binding addressed(Binding::Kind kind, const void* address, std::size_t size) {
    Binding b;
    b.kind = kind;
    b.address = address;
    b.size = size;
    return b;
}

} // namespace

void SymbolTable::put(const QString& name, Binding b) {
    names_.insert(keyOf(name), std::move(b));
}

void SymbolTable::bindText(const QString& name, const QString* variable) {
    put(name, addressed(Binding::Kind::QStringText, variable, 0));
}

void SymbolTable::bindText(const QString& name, const char* bytes, std::size_t size) {
    put(name, addressed(Binding::Kind::FixedText, bytes, size));
}

void SymbolTable::bindInteger(const QString& name, const std::int32_t* variable) {
    put(name, addressed(Binding::Kind::Int32, variable, 4));
}

void SymbolTable::bindInteger(const QString& name, const std::int64_t* variable) {
    put(name, addressed(Binding::Kind::Int64, variable, 8));
}

// Records the address of the wrapper's bytes and shares the Int32 kind with a plain 32-bit
// variable, so a reader must not assume alignment.
void SymbolTable::bindInteger(const QString& name, const Long* variable) {
    put(name, addressed(Binding::Kind::Int32, variable->bytes, 4));
}

void SymbolTable::bindDate(const QString& name, const PackedDate* variable) {
    put(name, addressed(Binding::Kind::PackedDate, variable, 4));
}

void SymbolTable::bindDate(const QString& name, const DateField* variable) {
    put(name, addressed(Binding::Kind::PackedDate, variable->bytes, 4));
}

void SymbolTable::bindTime(const QString& name, const PackedTime* variable) {
    put(name, addressed(Binding::Kind::PackedTime, variable, 4));
}

void SymbolTable::bindTime(const QString& name, const TimeField* variable) {
    put(name, addressed(Binding::Kind::PackedTime, variable->bytes, 4));
}

void SymbolTable::bindDecimal(const QString& name, const Decimal* variable) {
    put(name, addressed(Binding::Kind::DecimalVar, variable, 0));
}

void SymbolTable::bindGetter(const QString& name, std::function<Value()> getter) {
    Binding b;
    b.kind = Binding::Kind::Getter;
    b.getter = std::move(getter);
    put(name, std::move(b));
}

void SymbolTable::bindRecord(const LayoutDef& layout, RecordSource source) {
    // One source is shared by all bindings of the layout, while each field definition is copied
    // into its binding.
    auto shared = std::make_shared<const RecordSource>(std::move(source));
    for (const FieldDef& f : layout.fields) {
        Binding b;
        b.kind = Binding::Kind::Field;
        b.record = shared;
        b.field = f;
        put(f.name, std::move(b));
    }
    // Notes are put after the fields, so a notes field whose name folds to that of a field
    // replaces it.
    for (int i = 0; i < static_cast<int>(layout.notes.size()); ++i) {
        Binding b;
        b.kind = Binding::Kind::Notes;
        b.record = shared;
        b.notesIndex = i;
        put(layout.notes[static_cast<std::size_t>(i)].name, std::move(b));
    }
}

void SymbolTable::unbind(const QString& name) {
    names_.remove(keyOf(name));
}

const Binding* SymbolTable::find(const QString& name) const {
    const auto it = names_.constFind(keyOf(name));
    return it == names_.cend() ? nullptr : &*it;
}

} // namespace dlv
