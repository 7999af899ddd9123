// How a control reaches the variable it shows: a small interface over variables of any kind
// (fixed text fields, QString, integers, day numbers, clock times, decimals, packed fields).
//
//   ctrl.bind = bind(todo.Task);          // FixedText<75>
//   ctrl.bind = bind(VarCountAll);        // long
//   ctrl.bind = bindFunctions([]{ return QVariant(x); }, [](const QVariant& v){ ...; return true;
//   });
#pragma once

#include "platform/base/Decimal.h"
#include "platform/base/Fields.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <limits>
#include <memory>
#include <type_traits>

namespace dlv {

// What a text variable can store: UTF-8 bytes (a fixed field's width) and UTF-16 units (a notes
// field's characters); 0 for no limit.
struct TextLimit {
    std::size_t bytes = 0;
    std::size_t units = 0;
};

class ControlBinding {
public:
    virtual ~ControlBinding() = default;
    // How much text the variable holds; an entry over it takes no more than that.
    virtual TextLimit limit() const { return {}; }
    // The value: a QString for text, a qlonglong for whole numbers, a QString of digits for
    // decimals (exact), a double for floating variables.
    virtual QVariant get() const = 0;
    // False when the value does not fit the variable (it is then unchanged).
    virtual bool set(const QVariant& v) = 0;
    virtual bool isText() const = 0;
};

class FunctionBinding : public ControlBinding {
public:
    FunctionBinding(std::function<QVariant()> g, std::function<bool(const QVariant&)> s, bool text,
                    TextLimit limit = {})
        : get_(std::move(g)), set_(std::move(s)), text_(text), limit_(limit) {}
    QVariant get() const override { return get_(); }
    bool set(const QVariant& v) override { return set_(v); }
    bool isText() const override { return text_; }
    TextLimit limit() const override { return limit_; }

private:
    std::function<QVariant()> get_;
    std::function<bool(const QVariant&)> set_;
    bool text_;
    TextLimit limit_;
};

inline std::shared_ptr<ControlBinding> bindFunctions(std::function<QVariant()> g,
                                                     std::function<bool(const QVariant&)> s,
                                                     bool text = false, TextLimit limit = {}) {
    return std::make_shared<FunctionBinding>(std::move(g), std::move(s), text, limit);
}

template <std::size_t N> std::shared_ptr<ControlBinding> bind(FixedText<N>& f) {
    return bindFunctions([&f] { return QVariant(f.str()); },
                         [&f](const QVariant& v) { return f.set(v.toString()); }, true,
                         TextLimit{N, 0});
}

inline std::shared_ptr<ControlBinding> bind(QString& s) {
    return bindFunctions([&s] { return QVariant(s); },
                         [&s](const QVariant& v) {
                             s = v.toString();
                             return true;
                         },
                         true);
}

inline std::shared_ptr<ControlBinding> bind(DateField& f) {
    return bindFunctions([&f] { return QVariant(qlonglong(f.get())); },
                         [&f](const QVariant& v) {
                             f = static_cast<DayNumber>(v.toLongLong());
                             return true;
                         });
}

inline std::shared_ptr<ControlBinding> bind(TimeField& f) {
    return bindFunctions([&f] { return QVariant(qlonglong(f.get())); },
                         [&f](const QVariant& v) {
                             f = static_cast<ClockTime>(v.toLongLong());
                             return true;
                         });
}

inline std::shared_ptr<ControlBinding> bind(Decimal& d) {
    return bindFunctions([&d] { return QVariant(d.toString()); },
                         [&d](const QVariant& v) {
                             auto r = Decimal::parse(v.toString(), d.scale);
                             if (!r)
                                 return false;
                             d = *r;
                             return true;
                         });
}

template <int B, int D, int S> std::shared_ptr<ControlBinding> bind(PackedDecimal<B, D, S>& p) {
    return bindFunctions([&p] { return QVariant(p.get().toString()); },
                         [&p](const QVariant& v) {
                             auto r = Decimal::parse(v.toString(), S);
                             return r && p.set(*r);
                         });
}

template <typename T> std::shared_ptr<ControlBinding> bind(Unaligned<T>& u) {
    return bindFunctions([&u] { return QVariant(qlonglong(u.get())); },
                         [&u](const QVariant& v) {
                             const qlonglong n = v.toLongLong();
                             if (n < qlonglong(std::numeric_limits<T>::min()) ||
                                 n > qlonglong(std::numeric_limits<T>::max()))
                                 return false;
                             u = static_cast<T>(n);
                             return true;
                         });
}

template <typename T>
requires std::is_integral_v<T> std::shared_ptr<ControlBinding> bind(T& n) {
    return bindFunctions(
        [&n] { return QVariant(qlonglong(n)); },
        [&n](const QVariant& v) {
            const qlonglong x = v.toLongLong();
            if (x < qlonglong(std::numeric_limits<T>::min()) ||
                (std::is_signed_v<T> && x > qlonglong(std::numeric_limits<T>::max())))
                return false;
            n = static_cast<T>(x);
            return true;
        });
}

template <typename T>
requires std::is_floating_point_v<T> std::shared_ptr<ControlBinding> bind(T& n) {
    return bindFunctions([&n] { return QVariant(double(n)); },
                         [&n](const QVariant& v) {
                             n = static_cast<T>(v.toDouble());
                             return true;
                         });
}

} // namespace dlv
