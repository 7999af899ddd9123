// One control of an open window: its properties, its bound variable and its widget.
// Positions and sizes are in the window's dialog units; colours 0x00BBGGRR.
#pragma once

#include "platform/ui/ListSource.h"
#include "platform/ui/WindowDesc.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QWidget;
class QAction;
class QTabBar;

namespace dlv {

class Window;

class Control {
public:
    Control(Window* window, ControlDesc desc);
    ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    int number() const { return desc_.number; }
    const QString& use() const { return desc_.use; }
    ControlKind kind() const { return desc_.kind; }
    const ControlDesc& desc() const { return desc_; }
    Window& window() const { return *window_; }

    // Text: a button's, prompt's or window-less caption; for entries the shown text.
    QString text() const;
    void setText(const QString& text);

    QRect position() const; // dialog units, relative to the window's client area
    void setPosition(const QRect& r);
    void move(int x, int y);
    void resize(int width, int height);
    // The same in pixels of the window's client area (a window that lays its controls out in
    // pixels); a width or height of 0 takes the control's natural size.
    void setPixelPosition(const QRect& r);
    // Where the control stands now and how large it is, in pixels (its natural size counted).
    QRect pixelPosition() const;

    void hide();
    void show();
    // On top of the controls it overlaps (it takes the clicks there).
    void toFront();
    // Hidden by the program (a control on a tab that is not in front is not hidden).
    bool hidden() const { return hidden_; }
    bool visibleOnScreen() const;
    void enable();
    void disable();
    bool disabled() const { return disabled_; }
    void setReadOnly(bool on);
    bool readOnly() const { return (desc_.attrs & AttrReadOnly) != 0; }
    void setRequired(bool on);
    bool required() const { return (desc_.attrs & AttrRequired) != 0; }
    void setSkip(bool on);
    bool skip() const { return (desc_.attrs & AttrSkip) != 0; }
    bool isDefault() const { return (desc_.attrs & AttrDefault) != 0; }

    FontDesc font() const { return desc_.font; }
    void setFont(const FontDesc& f);
    int textColor() const { return desc_.textColor; }
    int backColor() const { return desc_.backColor; }
    void setColor(int text, int back = -1, int selectedText = -1, int selectedBack = -1);
    QString icon() const { return desc_.icon; }
    void setIcon(const QString& name);
    QString tip() const { return desc_.tip; }
    void setTip(const QString& tip);
    QString msg() const { return desc_.msg; }
    void setMsg(const QString& m) { desc_.msg = m; }
    QString picture() const { return desc_.picture; }
    void setPicture(const QString& p);

    // The bound variable: display() shows it, update() reads the control back into it.
    ControlBinding* binding() const { return desc_.bind.get(); }
    void setBinding(std::shared_ptr<ControlBinding> b);
    void display();
    // Returns false when the text does not fit the picture or the variable (nothing changed).
    bool update();
    // What the user sees or typed (entries, texts, spins, combos), before read-back.
    QString screenText() const;
    void setScreenText(const QString& text); // as if typed; marks the control changed
    bool changed() const { return changed_; }
    void setChanged(bool c) { changed_ = c; }

    // Texts: the lines as the control shows them, wrapped at its width (a line that ends in a
    // wrap keeps its trailing blanks); an empty text has no line.
    QStringList displayLines() const;

    // Checks, radios, icon buttons.
    bool checked() const;
    void setChecked(bool on);
    // Options: the value of the chosen radio ("" none).
    QString optionValue() const;

    // Lists and combos.
    void setSource(ListSource* source);
    ListSource* source() const { return source_; }
    void setColumns(std::vector<ListColumn> columns);
    const std::vector<ListColumn>& columns() const { return desc_.columns; }
    std::vector<int> columnWidths() const; // as the user left them, dialog units
    QString format() const { return desc_.format; }
    void setFormat(const QString& format); // also rebuilds the columns from it
    void reset();                          // the source's rows changed: show them again
    void refreshRow(int row);
    int selected() const; // 1-based row, 0 none
    void setSelected(int row);
    int itemsVisible() const; // rows that fit the list's height
    void setIconName(int number, const QString& name);
    QString iconName(int number) const;
    void setThumb(int percent); // paged lists: where the scroll thumb stands (0-100)
    int thumb() const;
    QString items() const { return desc_.items; }
    void setItems(const QString& items); // combos: "a|b|c"

    // Sheets: the tab in front (its control number).
    int currentTab() const;
    void setCurrentTab(int tabNumber);

    // Spins and progress bars.
    void setRange(double low, double high);
    double progress() const;
    void setProgress(double value);

    // Menu items and toolbar buttons.
    QAction* action() const { return action_; }

    QWidget* widget() const { return widget_; }

    // Runtime use.
    void attach(QWidget* w, QAction* a = nullptr);
    void setHiddenByTab(bool h);
    void applyGeometry();
    void setDisabledFlag(bool d) { disabled_ = d; }
    std::vector<QString>& iconNames() { return iconNames_; }

private:
    void applyColors();
    void applyFont();
    void applyVisibility();
    void applyLimit();
    QString formattedValue() const;
    void tabBarDo(const std::function<void(QTabBar*, int)>& f);
    friend class Window;

    Window* window_;
    ControlDesc desc_;
    QWidget* widget_ = nullptr;
    QAction* action_ = nullptr;
    ListSource* source_ = nullptr;
    bool hidden_ = false;
    bool hiddenByTab_ = false;
    bool disabled_ = false;
    bool changed_ = false;
    bool pixels_ = false;
    int thumb_ = 0;
    std::vector<QString> iconNames_;
    struct Extra;
    std::unique_ptr<Extra> extra_;
};

} // namespace dlv
