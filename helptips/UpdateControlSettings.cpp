// The settings window of one tip piece: fields by the piece's kind, the list of link targets,
// the font dialog, and the settings stored on OK.
#include "helptips/UpdateControlSettings.h"

#include "platform/base/Services.h"
#include "platform/base/Text.h"
#include "platform/ui/Ctl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Window.h"

#include <algorithm>

using namespace dlv;

namespace {

// Loads one tip piece's settings into member strings, lets the user edit them through controls
// bound to those strings, and writes them back to the shared tip state on OK. init() takes the
// stored settings apart before the window opens, then loads the link targets and builds the rows
// that suit the piece's type. takeAccepted() reacts to the fields, and on OK
// StoreControlSettings() checks the strings and joins them in the form that init() reads.
constexpr int FirstField = 201;
constexpr int RowHeight = 10;
constexpr int RowGap = 2;
// Stands in when the piece has no TOOLTIP setting. If the user leaves it unchanged, OK stores this
// text as the tooltip.
const QString NoToolTip = QStringLiteral("Click here...");

// Up to `stop` (not included), at most `max` characters; `rest` gets what follows the stop.
QString upTo(const QString& s, QChar stop, int max, QString* rest = nullptr) {
    // With a comma as the stop, "25,3" returns "25" and leaves "3" in rest. Without a stop the
    // whole text counts and rest becomes empty. The limit cuts only the returned part, so rest
    // still begins right after the stop.
    const qsizetype at = s.indexOf(stop);
    if (rest)
        *rest = at < 0 ? QString() : s.mid(at + 1);
    return (at < 0 ? s : s.left(at)).left(max);
}

bool reserved(const QString& s) {
    for (const QChar c : s)
        if (c == u'[' || c == u']' || c == u';' || c == SettingEnd)
            return true;
    return false;
}

} // namespace

// The piece is copied but the state is held by reference, so the state must outlive this window.
// The type is put in upper case once because later tests compare it with upper-case names.
UpdateControlSettings::UpdateControlSettings(TipState& state, const TipPiece& piece)
    : WindowProcedure(QStringLiteral("UpdateControlSettings")), s_(state), piece_(piece),
      type_(piece.type.toUpper()) {}

WindowDesc UpdateControlSettings::describe() {
    WindowDesc w;
    w.caption = QStringLiteral("Update Control Settings");
    w.at = {-1, -1, 248, 124};
    w.kind = WindowKind::Dialog;
    // The window stays hidden until init() has built the fields. The link controls are hidden too,
    // and BuildSettingsFields() shows them only for a LNK piece.
    w.attrs = WinHidden;
    w.add(Ctl::prompt("?LIST:PROMPT", {5, 5, 100, 10}, "Link to Tip:").hidden());
    w.add(Ctl(ControlKind::Combo, "?LIN:CONTROLNAME", {115, 5, 100, 10}).hidden().picture("@s50"));
    w.add(Ctl::entry("?LIN:PROCEDURENAME", {115, 17, 100, 10}, "@s50").hidden());
    w.add(Ctl::prompt("?LIN:PROCEDURENAME:PROMPT", {5, 17, 100, 10}, "Procedure Name:").hidden());
    w.add(Ctl::button("?OK:BUTTON", {140, 104, 45, 14}, "&Ok").defaultButton());
    w.add(Ctl::button("?BUTTON2", {192, 104, 45, 14}, "&Cancel"));
    return w;
}

Reply UpdateControlSettings::init() {
    if (Reply r = WindowProcedure::init(); r != Reply::GoOn)
        return r;
    WindowDesc desc = describe();
    // The link fields belong to the description, so they are bound here; the other fields are
    // bound as BuildSettingsFields() creates them.
    desc.bindControl(QStringLiteral("?LIN:CONTROLNAME"), bind(linkControl_));
    desc.bindControl(QStringLiteral("?LIN:PROCEDURENAME"), bind(linkProcedure_));
    // The settings of the piece as they stand.
    const QString tip = tipSettingOf(s_.settings, piece_.name, QStringLiteral("TOOLTIP"));
    tooltip_ = tip.isEmpty() ? NoToolTip : tip;
    const QString call = tipSettingOf(s_.settings, piece_.name, QStringLiteral("CALL"));
    // A stored call is a three-letter kind followed by its arguments: "MSG25,3" gives the kind
    // MSG, message "25" and thread "3". A missing call counts as EXE with an empty command.
    callType_ = call.isEmpty() ? QStringLiteral("EXE") : call.left(3).toUpper();
    QString rest;
    if (callType_ == QLatin1String("EXE")) {
        command_ = call.mid(3);
    } else if (callType_ == QLatin1String("MSG")) {
        message_ = upTo(call.mid(3), u',', 10, &rest);
        thread_ = upTo(rest, u' ', 10);
    } else if (callType_ == QLatin1String("HLP")) {
        helpFile_ = upTo(call.mid(3), u',', 80, &rest);
        helpTopic_ = upTo(rest, u' ', 80);
    }
    const QString font = tipSettingOf(s_.settings, piece_.name, QStringLiteral("FONT"));
    font_ = font.isEmpty() ? QStringLiteral(",,,") : font;
    linkProcedure_ = tipSettingOf(s_.settings, piece_.name, QStringLiteral("LINKTIPPROC"));
    linkControl_ = tipSettingOf(s_.settings, piece_.name, QStringLiteral("LINKTIPCTL"));
    open(desc);
    // This needs the open window, because it fills the combo box and closes the window when a read
    // fails. The opened() test below then stops init() before any field is built.
    LoadLinkTipList();
    if (!opened())
        return Reply::Break;
    BuildSettingsFields();
    window().display();
    window().show();
    window().activate();
    setCloseControl(QStringLiteral("?BUTTON2"));
    return Reply::GoOn;
}

void UpdateControlSettings::LoadLinkTipList() {
    LinkTipList.clear();
    RecordFile& f = s_.link;
    if (f.setPhysical() != 0) {
        // Failing to start the file is only a warning: the list stays empty and the window still
        // opens. A failed read further down closes it instead.
        ShowFileWarning(WarnViewOpen, QStringLiteral("LinkTip"), f.lastError(), f.lastErrorText());
    } else {
        for (;;) {
            const int e = f.next();
            if (e == RecordError::NotAvailable)
                break;
            if (e != RecordError::None) {
                ShowFileWarning(WarnRetrieval, QStringLiteral("LinkTip"), e, f.lastErrorText());
                window().close();
                return;
            }
            const auto& r = f.record<TipRecord>();
            LinkTipList.push_back(
                {r.CONTROLNAME.str(), r.PROCEDURENAME.str(), r.CONTROLTYPE.str()});
        }
    }
    if (LinkTipList.empty()) {
        // With no tips to offer, the control name is cleared, while the procedure name keeps its
        // stored value.
        linkControl_.clear();
        return;
    }
    // Tips with the same control name keep their file order, so the search in takeAccepted() finds
    // the one that came first in the file.
    std::stable_sort(LinkTipList.begin(), LinkTipList.end(),
                     [](const LinkTip& a, const LinkTip& b) { return a.control < b.control; });
    QStringList names;
    for (const LinkTip& t : LinkTipList)
        names << t.control;
    window().control(QStringLiteral("?LIN:CONTROLNAME")).setItems(names.join(u'|'));
}

void UpdateControlSettings::BuildSettingsFields() {
    Window& w = window();
    // Controls created here are numbered from 201 upwards; each row uses two numbers, one for the
    // prompt and one for the entry.
    int number = FirstField;
    int y = 5;
    auto row = [&](const char* prompt, const char* use, QString& value, const char* picture,
                   int x = 5) {
        // Skipping the question mark turns "?Message" into the prompt label "?Message:PROMPT",
        // which is the name showCallFields() builds to show or hide the pair.
        w.create(Ctl::prompt(QStringLiteral("?%1:PROMPT").arg(QLatin1String(use + 1)),
                             {x, y, 100, RowHeight}, QString::fromLatin1(prompt))
                     .number(number++));
        w.create(Ctl::entry(QString::fromLatin1(use), {115, y, 100, RowHeight},
                            QString::fromLatin1(picture))
                     .number(number++)
                     .bind(bind(value)));
        y += RowHeight + RowGap;
    };
    if (type_ == QLatin1String("BUTTON")) {
        row("&Tooltip:", "?Tooltip", tooltip_, "@s80");
        w.create(Ctl(ControlKind::Option, "?CallType", {5, y, 100, 45}, "Call Type")
                     .number(number++)
                     .bind(bind(callType_)));
        // The tooltip row has moved y from 5 to 17, so the option box covers 17 to 62 and the
        // radio buttons stand at 27, 39 and 51.
        int ry = y + 10;
        for (const char* r :
             {"EXE-Call an Executable", "MSG-Post a Message", "HLP-Call a Help Topic"}) {
            const QString text = QString::fromLatin1(r);
            w.create(
                Ctl(ControlKind::Radio, "?CallType:" + text.left(3), {10, ry, 90, RowHeight}, text)
                    .number(number++)
                    .in("?CallType")
                    .value(text.left(3)));
            ry += RowHeight + RowGap;
        }
        // The command entry holds all a stored call can carry.
        w.create(Ctl::entry("?Command", {115, y, 100, RowHeight}, "@s57")
                     .number(number++)
                     .bind(bind(command_)));
        y += 45 + RowGap;
        // The message and help rows share the same places, 64 and 76, because showCallFields()
        // leaves only one kind visible. Stepping y back is what lays them over each other.
        const int callRows = y;
        row("&Message:", "?Message", message_, "@s80", 10);
        row("&Thread:", "?Thread", thread_, "@s80", 10);
        y = callRows;
        row("Help &File:", "?HelpFile", helpFile_, "@s80", 10);
        row("Help &Topic:", "?HelpTopic", helpTopic_, "@s80", 10);
        showCallFields();
        return;
    }
    if (type_ == QLatin1String("STRING")) {
        row("&Font:", "?Font", font_, "@s60");
        // row() has already moved y on, so going back by one row puts the button beside the font
        // entry.
        w.create(Ctl::button("?FontButton", {217, y - RowHeight - RowGap, 10, 10}, "...")
                     .number(number++));
    } else if (type_ == QLatin1String("HTTP")) {
        row("&Tooltip:", "?Tooltip", tooltip_, "@s80");
    } else if (type_ == QLatin1String("LNK")) {
        // The described link controls take the rows at 5 and 17, so the tooltip goes below them at
        // 29.
        y = 29;
        row("&Tooltip:", "?Tooltip", tooltip_, "@s80");
        for (const char* use : {"?LIST:PROMPT", "?LIN:CONTROLNAME", "?LIN:PROCEDURENAME",
                                "?LIN:PROCEDURENAME:PROMPT"})
            w.control(QString::fromLatin1(use)).show();
    } else {
        return;
    }
    // The buttons move below the rows.
    const int buttons = y + 10 - RowGap;
    // After one row y is 17, which puts the buttons at 25 and makes the window 50 high. For LNK y
    // is 41, giving 49 and 74.
    w.control(QStringLiteral("?OK:BUTTON")).move(140, buttons);
    w.control(QStringLiteral("?BUTTON2")).move(192, buttons);
    QRect g = w.geometry();
    g.setHeight(buttons + 25);
    w.setGeometry(g);
}

// Relies on callType_ being current. Labels are looked up with find() because "?Command" has no
// prompt of its own.
void UpdateControlSettings::showCallFields() {
    Window& w = window();
    auto show = [&](const char* use, bool on) {
        for (const QString& u : {QString::fromLatin1(use), QString::fromLatin1(use) + ":PROMPT"})
            if (Control* c = w.find(u))
                on ? c->show() : c->hide();
    };
    show("?Command", callType_ == QLatin1String("EXE"));
    show("?Message", callType_ == QLatin1String("MSG"));
    show("?Thread", callType_ == QLatin1String("MSG"));
    show("?HelpFile", callType_ == QLatin1String("HLP"));
    show("?HelpTopic", callType_ == QLatin1String("HLP"));
}

Reply UpdateControlSettings::takeAccepted() {
    Window& w = window();
    const int n = field();
    if (n == w.number(QStringLiteral("?CallType")) || w.control(n).kind() == ControlKind::Radio) {
        // The choice must reach callType_ before showCallFields() reads it.
        w.update();
        showCallFields();
        return Reply::Cycle;
    }
    if (n == w.number(QStringLiteral("?LIN:CONTROLNAME"))) {
        w.update();
        const auto it = std::find_if(LinkTipList.begin(), LinkTipList.end(), [&](const LinkTip& t) {
            return t.control == dlv::rtrimmed(linkControl_);
        });
        // A known control name brings its procedure along. An unknown one leaves linkProcedure_
        // alone and returns the user to the field.
        if (it != LinkTipList.end()) {
            linkProcedure_ = it->procedure;
            w.display();
            w.select(w.number(QStringLiteral("?LIN:PROCEDURENAME")));
        } else {
            w.select(n);
        }
        return Reply::Cycle;
    }
    if (n == w.number(QStringLiteral("?FontButton"))) {
        w.update();
        const TipFont current = SplitTipFontSetting(font_);
        if (const auto chosen = dialogs().chooseFont(fontDescOf(current))) {
            TipFont f = tipFontOf(*chosen);
            // The colour always comes from the present setting, whatever the dialog returned.
            // Cancelling the dialog leaves font_ untouched.
            f.color = current.color;
            font_ = joinTipFont(f);
            w.display();
        }
        return Reply::Cycle;
    }
    if (n == w.number(QStringLiteral("?OK:BUTTON"))) {
        w.update();
        // A refused value keeps the window open so that the user can correct it.
        if (StoreControlSettings())
            post(EventCloseWindow);
        return Reply::Cycle;
    }
    return WindowProcedure::takeAccepted();
}

void UpdateControlSettings::store(const QString& prop, const QString& value) {
    // Trailing blanks are removed before the cut to 60 characters, so they don't use up the limit.
    StoreTipSetting(s_.settings, {dlv::rtrimmed(piece_.name), prop, dlv::rtrimmed(value).left(60),
                                  piece_.text.left(80)});
}

bool UpdateControlSettings::StoreControlSettings() {
    // Every field is checked before the first store, so a refusal leaves the settings list as it
    // was. Hidden fields count too: a bracket left in the command blocks OK even when the kind is
    // now MSG.
    for (const QString* v : {&tooltip_, &command_, &message_, &thread_, &helpFile_, &helpTopic_,
                             &font_, &linkControl_, &linkProcedure_})
        if (reserved(*v)) {
            message(QStringLiteral("A setting cannot hold the characters [ ] ; or \u00AB."),
                    QStringLiteral("Kelvor Tip"));
            return false;
        }
    if (type_ == QLatin1String("BUTTON")) {
        store(QStringLiteral("TOOLTIP"), tooltip_);
        // Builds what init() splits again: message "25" and thread "3" become "MSG25,3". The comma
        // is written even when both parts are empty.
        QString call = callType_.left(3);
        if (call == QLatin1String("EXE"))
            call += dlv::rtrimmed(command_);
        else if (call == QLatin1String("MSG"))
            call += dlv::rtrimmed(message_) + u',' + dlv::rtrimmed(thread_);
        else if (call == QLatin1String("HLP"))
            call += dlv::rtrimmed(helpFile_) + u',' + dlv::rtrimmed(helpTopic_);
        store(QStringLiteral("CALL"), call);
    } else if (type_ == QLatin1String("STRING")) {
        store(QStringLiteral("FONT"), font_);
    } else if (type_ == QLatin1String("HTTP")) {
        store(QStringLiteral("TOOLTIP"), tooltip_);
    } else if (type_ == QLatin1String("LNK")) {
        store(QStringLiteral("TOOLTIP"), tooltip_);
        store(QStringLiteral("LINKTIPPROC"), linkProcedure_);
        store(QStringLiteral("LINKTIPCTL"), linkControl_);
    }
    return true;
}

Reply UpdateControlSettings::kill() {
    return WindowProcedure::kill();
}
