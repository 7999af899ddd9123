// A window as data: the table of its controls (as the behaviour lists them), its menu and toolbar.
// The runtime (Window) builds the widgets from it; positions are in dialog units.
//
//   WindowDesc w;
//   w.caption = "Modify Task"; w.at = {0, 0, 345, 185}; w.font = {"MS Sans Serif", 8};
//   w.kind = WindowKind::MdiChild; w.help = "Updatetodo"; w.icon = "Pencil01.ico";
//   w.attrs = WinResizable;
//   w.add({.use = "?TOD:TASK:PROMPT", .kind = ControlKind::Prompt, .text = "&Task:",
//          .at = {8, 20, 40, 10}});
//   w.add({.use = "?TOD:TASK", .kind = ControlKind::Entry, .at = {50, 20, 200, 10},
//          .attrs = AttrRequired, .tip = "Task Description", .msg = "Task Description",
//          .picture = "@s75", .bind = bind(rec.Task)});
//   w.add({.use = "?OK", .kind = ControlKind::Button, .text = "OK", .at = {240, 160, 45, 14},
//          .attrs = AttrDefault});
//
// Numbers follow declaration order (1, 2, ...) unless given; menu items and toolbar buttons get
// -1, -2, ... unless given (the record toolbar's fixed numbers 3001-3010 are given).
#pragma once

#include "platform/ui/ControlBinding.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace dlv {

enum class ControlKind {
    Entry,  // one line of text with a display picture, bound to a variable
    Text,   // several lines of text
    Prompt, // a label; selecting it moves to the control after it
    String, // shown text, or a bound variable shown by picture
    Button,
    Check,  // bound to a variable holding `trueValue` or `falseValue`
    Option, // a group of Radio controls; its variable holds the chosen radio's value
    Radio,  // its `parent` is the option's use equate
    Spin,   // a number (or a date by picture) stepped by `step` within `low`..`high`
    List,   // rows from a ListSource; `columns` or `format` give the columns
    Combo,  // `items` ("a|b|c") or a ListSource; bound to the chosen text
    Sheet,  // holds Tab controls
    Tab,    // a page of a sheet: `parent` the sheet; controls on it name it as `parent`
    Group,  // a frame with a caption around other controls
    Region, // an invisible area that reports clicks
    Panel,  // a sunken or raised plain area
    Box,    // a plain rectangle (colours)
    Line,
    Image,    // `text` the picture name
    Progress, // `low`..`high`, value from its binding or set at run time
    // Frame only:
    Menu,      // a menu or sub-menu; its items name it as `parent`
    Item,      // a menu item
    Separator, // a menu separator
};

// Control attributes.
enum ControlAttr : unsigned {
    AttrNone = 0,
    AttrHidden = 1u << 0,
    AttrDisabled = 1u << 1,
    AttrReadOnly = 1u << 2,
    AttrRequired = 1u << 3,
    AttrSkip = 1u << 4,
    AttrDefault = 1u << 5, // the window's default button (Enter)
    AttrFlat = 1u << 6,
    AttrTransparent = 1u << 7,
    AttrLeft = 1u << 8,
    AttrRight = 1u << 9,
    AttrCenter = 1u << 10,
    AttrVScroll = 1u << 11,
    AttrHScroll = 1u << 12,
    AttrBold = 1u << 13,       // shorthand for a bold font
    AttrTree = 1u << 14,       // a list drawn as a tree (levels, expand boxes, lines)
    AttrDropList = 1u << 15,   // a combo without typing
    AttrImmediate = 1u << 16,  // entries: new-selection on every change
    AttrPaged = 1u << 17,      // lists: the program pages rows and handles scroll events
    AttrChecked = 1u << 18,    // menu item that shows a check mark
    AttrIconButton = 1u << 19, // a check shown as an icon button
    AttrNoSheet = 1u << 20,    // a sheet without visible tabs
    AttrUpper = 1u << 21,      // entries: typed text upper-cased
    AttrPassword = 1u << 22,
    // Lists: every left click on a row and every key pressed in the list is also an accepted
    // event carrying its key code with Shift and Ctrl (Shift+click 257, Shift+Down 296), once
    // the row clicked or moved to is the selected one. For lists that mark rows themselves.
    AttrMarkKeys = 1u << 23,
};

enum WindowAttr : unsigned {
    WinNone = 0,
    WinResizable = 1u << 0,
    WinMaximize = 1u << 1,  // has a maximise box
    WinMaximized = 1u << 2, // opens maximised
    WinNoSystemMenu = 1u << 3,
    WinCenter = 1u << 4,
    WinNoTitle = 1u << 5,
    WinGray = 1u << 6,
    WinHidden = 1u << 7, // opens hidden
    WinIconized = 1u << 8,
    WinToolWindow = 1u << 9,
};

struct FontDesc {
    QString face; // empty: the window's font
    int size = 0; // points; 0: the window's size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int color = -1; // 0x00BBGGRR, -1 default
};

// A list column as the runtime draws it (the class library turns list formats into these).
struct ListColumn {
    int width = 40;                 // dialog units
    QChar align = QLatin1Char('L'); // L, R, C, D (decimal: right)
    int indent = 0;                 // dialog units
    QString header;                 // shown when any column has one
    QChar headerAlign = QLatin1Char('L');
    QString picture;      // how the row's value is shown
    bool colours = false; // the source gives four colours per cell
    bool icon = false;    // the source gives an icon number per cell
    bool tree = false;    // the column draws the tree (levels)
    bool resizable = false;
    bool fixed = false; // stays when the list scrolls sideways
    bool rightBorder = false;
};

// What the runtime does by itself when a menu item or button with one is accepted; the program
// gets no accepted event for these.
enum class StdAction {
    None,
    Close, // close the window (posts close-window to it)
    Cut,   // on the focused control
    Copy,
    Paste,
    Tile, // the frame's child windows
    Cascade,
    ArrangeIcons,
    PrintSetup, // the printer set-up dialog
    HelpIndex,  // the help file's contents
    HelpSearch, // the help file's keyword search
    HelpOnHelp,
};

struct ControlDesc {
    int number = 0; // 0: next in declaration order (negative for menus and toolbars)
    QString use;    // "?TOD:DueDate"
    ControlKind kind = ControlKind::Entry;
    QString text;
    QRect at; // dialog units; a width or height of 0 takes the control's natural size
    unsigned attrs = AttrNone;
    FontDesc font;
    int textColor = -1; // 0x00BBGGRR, -1 default
    int backColor = -1;
    int selectedTextColor = -1;
    int selectedBackColor = -1;
    QString icon;    // image name, found ignoring case ("~Name.ico" takes the program's own)
    QString tip;     // "\n" between lines
    QString msg;     // status-bar message while the control has the focus or is highlighted
    QString help;    // help id
    QString parent;  // use equate of the sheet, tab, option, group or menu holding it
    QString picture; // entries, strings, spins: "@s20", "@D17B", "@n-14"
    std::shared_ptr<ControlBinding> bind;    // the variable shown and edited
    QString format;                          // lists: the designed list format
    std::vector<ListColumn> columns;         // lists: the columns (take precedence over format)
    QString items;                           // combos: "a|b|c"
    QString trueValue = QStringLiteral("1"); // checks
    QString falseValue = QStringLiteral("0");
    QString value; // radios: the value its option takes (default: the text without "&")
    QString key;   // menu items: the accelerator ("Alt+C"); buttons: an extra hot key
    StdAction std = StdAction::None;
    double low = 0, high = 0, step = 1; // spins and progress bars (high <= low: no range)
};

enum class WindowKind { MdiChild, Dialog, Frame };

struct WindowDesc {
    QString caption;
    QRect at; // dialog units; x or y of -1 centres
    FontDesc font{QStringLiteral("MS Sans Serif"), 8};
    QString icon;
    QString msg;  // status-bar text while the window is active
    QString help; // help id: F1 opens the help file there
    WindowKind kind = WindowKind::MdiChild;
    unsigned attrs = WinNone;
    int timer = 0; // hundredths of a second
    int backColor = -1;
    QString wallpaper; // picture tiled behind the controls; empty: none
    std::vector<ControlDesc> controls;
    // Frame only:
    std::vector<ControlDesc> menu;    // Menu, Item, Separator; nesting by `parent`
    std::vector<ControlDesc> toolbar; // Button controls (flat icon buttons)
    std::vector<int> statusWidths;    // status-bar sections in dialog units; -1 takes the rest

    WindowDesc& add(ControlDesc c) {
        controls.push_back(std::move(c));
        return *this;
    }
    WindowDesc& addMenu(ControlDesc c) {
        menu.push_back(std::move(c));
        return *this;
    }
    WindowDesc& addTool(ControlDesc c) {
        toolbar.push_back(std::move(c));
        return *this;
    }
    // Binds the control with use equate `use` (compared ignoring case) to a variable, for
    // descriptions built before the procedure's variables exist; false when there is none.
    bool bindControl(const QString& use, std::shared_ptr<ControlBinding> b) {
        for (auto& c : controls)
            if (c.use.compare(use, Qt::CaseInsensitive) == 0) {
                c.bind = std::move(b);
                return true;
            }
        return false;
    }
};

} // namespace dlv
