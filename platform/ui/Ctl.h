// The one way a window description writes a control: a line of the window's control table,
// its kind, use equate, place and text first, then whatever else the control has.
//
//   w.add(Ctl::button("?Close", {413, 157, 18, 18}).icon("Exit.ico").flat()
//             .tip("Close This Window"));
//   w.add(Ctl::entry("?VarCountAll", {4, 160, 44, 12}, "@n-14").readOnly().right().bold()
//             .colors(0xFF0000, 0x808080).tip("Total Tasks"));
//   w.add(Ctl::tab("?Tab:2", "&Task Description", "?CurrentTab").tip("Sort by..."));
//
// A Ctl turns into the ControlDesc that WindowDesc::add takes; tip() sets only the tip, msg()
// only the status-bar text, tipMsg() both.
#pragma once

#include "platform/ui/WindowDesc.h"

namespace dlv {

class Ctl {
public:
    Ctl(ControlKind kind, const QString& use, QRect at = {}, const QString& text = {}) {
        d_.kind = kind;
        d_.use = use;
        d_.at = at;
        d_.text = text;
    }

    // The kinds a window uses most, in the order their arguments read in the table.
    static Ctl button(const QString& use, QRect at, const QString& text = {}) {
        return Ctl(ControlKind::Button, use, at, text);
    }
    // A flat button that shows only its icon.
    static Ctl iconButton(const QString& use, QRect at, const QString& icon) {
        return Ctl(ControlKind::Button, use, at).icon(icon).flat();
    }
    static Ctl entry(const QString& use, QRect at, const QString& picture) {
        return Ctl(ControlKind::Entry, use, at).picture(picture);
    }
    static Ctl string(const QString& use, QRect at, const QString& text = {}) {
        return Ctl(ControlKind::String, use, at, text);
    }
    static Ctl prompt(const QString& use, QRect at, const QString& text) {
        return Ctl(ControlKind::Prompt, use, at, text);
    }
    static Ctl list(const QString& use, QRect at, const QString& format = {}) {
        return Ctl(ControlKind::List, use, at).format(format);
    }
    static Ctl sheet(const QString& use, QRect at) { return Ctl(ControlKind::Sheet, use, at); }
    static Ctl tab(const QString& use, const QString& text, const QString& sheet) {
        return Ctl(ControlKind::Tab, use, {}, text).in(sheet);
    }
    static Ctl region(const QString& use, QRect at) { return Ctl(ControlKind::Region, use, at); }
    static Ctl image(const QString& use, QRect at, const QString& picture) {
        return Ctl(ControlKind::Image, use, at, picture);
    }
    // The frame's menus: a menu or item under its parent menu ("" the bar), and a separator.
    static Ctl menu(const QString& use, const QString& text, const QString& parent) {
        return Ctl(ControlKind::Menu, use, {}, text).in(parent);
    }
    static Ctl item(const QString& use, const QString& text, const QString& parent) {
        return Ctl(ControlKind::Item, use, {}, text).in(parent);
    }
    static Ctl separator(const QString& parent) {
        return Ctl(ControlKind::Separator, {}).in(parent);
    }

    Ctl& number(int n) { return set(d_.number, n); }
    Ctl& in(const QString& parent) { return set(d_.parent, parent); }
    Ctl& attrs(unsigned a) {
        d_.attrs |= a;
        return *this;
    }
    Ctl& hidden() { return attrs(AttrHidden); }
    Ctl& disabled() { return attrs(AttrDisabled); }
    Ctl& readOnly() { return attrs(AttrReadOnly); }
    Ctl& required() { return attrs(AttrRequired); }
    Ctl& skip() { return attrs(AttrSkip); }
    Ctl& flat() { return attrs(AttrFlat); }
    Ctl& defaultButton() { return attrs(AttrDefault); }
    Ctl& right() { return attrs(AttrRight); }
    Ctl& center() { return attrs(AttrCenter); }
    Ctl& tip(const QString& t) { return set(d_.tip, t); }
    Ctl& msg(const QString& m) { return set(d_.msg, m); }
    Ctl& tipMsg(const QString& t) {
        d_.msg = t;
        return set(d_.tip, t);
    }
    Ctl& help(const QString& id) { return set(d_.help, id); }
    Ctl& icon(const QString& name) { return set(d_.icon, name); }
    Ctl& picture(const QString& p) { return set(d_.picture, p); }
    Ctl& format(const QString& f) { return set(d_.format, f); }
    Ctl& columns(std::vector<ListColumn> c) { return set(d_.columns, std::move(c)); }
    Ctl& items(const QString& i) { return set(d_.items, i); }
    Ctl& value(const QString& v) { return set(d_.value, v); }
    Ctl& checkValues(const QString& on, const QString& off) {
        d_.trueValue = on;
        return set(d_.falseValue, off);
    }
    Ctl& key(const QString& k) { return set(d_.key, k); }
    Ctl& action(StdAction a) { return set(d_.std, a); }
    Ctl& range(double low, double high, double step = 1) {
        d_.low = low;
        d_.high = high;
        return set(d_.step, step);
    }
    Ctl& font(const QString& face, int size, bool bold = false) {
        d_.font.face = face;
        d_.font.size = size;
        d_.font.bold = d_.font.bold || bold;
        return *this;
    }
    // The whole font at once, as a font setting or the font dialog gives it.
    Ctl& font(const FontDesc& f) { return set(d_.font, f); }
    Ctl& bold() { return set(d_.font.bold, true); }
    Ctl& italic() { return set(d_.font.italic, true); }
    Ctl& underline() { return set(d_.font.underline, true); }
    // Text and background, 0x00BBGGRR (-1 the default).
    Ctl& colors(int text, int back = -1) {
        d_.textColor = text;
        return set(d_.backColor, back);
    }
    Ctl& fontColor(int c) { return set(d_.font.color, c); }
    Ctl& selectedColors(int text, int back) {
        d_.selectedTextColor = text;
        return set(d_.selectedBackColor, back);
    }
    Ctl& bind(std::shared_ptr<ControlBinding> b) { return set(d_.bind, std::move(b)); }

    const ControlDesc& desc() const { return d_; }
    operator ControlDesc() const& { return d_; }
    operator ControlDesc() && { return std::move(d_); }

private:
    template <typename T, typename V> Ctl& set(T& field, V&& v) {
        field = std::forward<V>(v);
        return *this;
    }
    ControlDesc d_;
};

} // namespace dlv
