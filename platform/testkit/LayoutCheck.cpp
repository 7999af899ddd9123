// The layout check of an open window.
#include "platform/testkit/LayoutCheck.h"

#include "platform/testkit/TestDriver.h"

#include "platform/ui/Images.h"
#include "platform/ui/ListWidget.h"
#include "platform/ui/Window.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

namespace dlv {

namespace {

// Inspects an open window and returns its faults as lines of text; an empty list means none was
// found. layoutFaults measures the visible controls on the client area against their containers,
// their texts and each other, then looks at menus, tools and pictures. layoutFaultsOnEveryTab
// repeats this with each tab chosen, and layoutFaultsAtEverySize repeats that with the window
// enlarged and tiled. The last two operate the real window through the TestDriver and do not put
// its tab or size back.
constexpr int kSlack = 1; // pixels a control may stand over its container's edge

// A control without a use name is told by its number, as in "Main #12". Both parts go in through
// one arg call, so a percent sign in a name is not taken for a placeholder.
QString nameOf(const Window& w, const Control& c) {
    return QStringLiteral("%1 %2").arg(
        w.procedure(), c.use().isEmpty() ? QStringLiteral("#%1").arg(c.number()) : c.use());
}

// Gives the text as shown on screen. Doubled ampersands are set aside before the single ones are
// removed, so "Save && &Close" becomes "Save & Close".
QString plain(QString t) {
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(u'&');
    t.replace(u'\x01', u'&');
    return t;
}

// Lines are measured one by one, because the widest of them decides the width needed.
int widest(const QFontMetrics& fm, const QString& text) {
    int w = 0;
    for (const QString& line : text.split(u'\n'))
        w = std::max(w, fm.horizontalAdvance(line));
    return w;
}

// isVisible is also false when a parent widget is hidden, so controls on a hidden page drop out
// here and need their tab chosen first.
bool shown(const Control& c) {
    return c.widget() && !c.action() && c.widget()->isVisible() && c.kind() != ControlKind::Tab &&
           c.kind() != ControlKind::Menu && c.kind() != ControlKind::Item &&
           c.kind() != ControlKind::Separator;
}

// The rectangle the control must stand in, in its window's client coordinates.
QRect containerOf(Window& w, const Control& c) {
    // Parents are linked by name and looked up in the window. A missing parent, or one of a kind
    // not handled below, leaves the whole client area as the container.
    if (!c.desc().parent.isEmpty())
        if (Control* p = w.find(c.desc().parent)) {
            if (p->kind() == ControlKind::Tab) {
                if (Control* sheet = w.find(p->desc().parent); sheet && sheet->widget()) {
                    // A tab has no rectangle to stand in; the way goes from the tab to its sheet
                    // and from there to the page widget kept in the sheet's property. Without a
                    // page the sheet's own rectangle is used.
                    auto* page = qobject_cast<QWidget*>(
                        sheet->widget()->property("dlvPage").value<QObject*>());
                    return page ? page->geometry() : sheet->widget()->geometry();
                }
            } else if (p->widget() &&
                       (p->kind() == ControlKind::Option || p->kind() == ControlKind::Group)) {
                return p->widget()->geometry();
            }
        }
    return w.client() ? w.client()->rect() : QRect();
}

// The whole rectangle of a control (a sheet: its tabs and page).
QRect rectOf(const Control& c) {
    // geometry() is relative to the parent widget. Rectangles of different controls compare only
    // because layoutFaults keeps direct children of the client area.
    QRect r = c.widget()->geometry();
    if (c.kind() == ControlKind::Sheet)
        if (auto* page = qobject_cast<QWidget*>(c.widget()->property("dlvPage").value<QObject*>()))
            r = r.united(page->geometry());
    return r;
}

bool holds(Window& w, const Control& outer, const Control& inner) {
    // Whether `inner` stands on `outer` (directly or through tabs, options and groups).
    const Control* cur = &inner;
    // The step limit ends a chain of parents that leads back to itself; the answer is then false.
    for (int guard = 0; cur && !cur->desc().parent.isEmpty() && guard < 16; ++guard) {
        Control* p = w.find(cur->desc().parent);
        if (!p)
            return false;
        if (p == &outer)
            return true;
        if (p->kind() == ControlKind::Tab)
            if (Control* sheet = w.find(p->desc().parent); sheet == &outer)
                return true;
        cur = p;
    }
    return false;
}

// Each test is made both ways round, so the order of the pair does not matter.
bool meantToOverlap(Window& w, const Control& a, const Control& b) {
    const auto around = [](const Control& c) {
        switch (c.kind()) {
        case ControlKind::Option:
        case ControlKind::Group:
        case ControlKind::Box:
        case ControlKind::Panel:
        case ControlKind::Line:
        case ControlKind::Sheet:
        case ControlKind::Region:
            return true;
        default:
            return false;
        }
    };
    // One control of a framing kind is enough to excuse the pair, even if the other does not stand
    // on it.
    if (around(a) || around(b) || holds(w, a, b) || holds(w, b, a))
        return true;
    // A text that shows nothing now (one of several locator lines on one place).
    const auto blank = [](const Control& c) {
        // Pictures are left out because a label showing an image has no text and would always
        // count as blank.
        auto* l = qobject_cast<QLabel*>(c.widget());
        return l && c.kind() != ControlKind::Image && l->text().trimmed().isEmpty();
    };
    if (blank(a) || blank(b))
        return true;
    // A frame that shows nothing of its own (a disabled, skipped entry without a variable)
    // behind a text.
    const auto frameOnly = [](const Control& c) {
        return c.kind() == ControlKind::Entry && c.disabled() && c.skip() && !c.binding();
    };
    if (frameOnly(a) || frameOnly(b))
        return true;
    // A flat, transparent button over a picture (a link on an image).
    const auto overPicture = [](const Control& pic, const Control& o) {
        // The attribute must be on the control over the picture, not on the picture.
        return pic.kind() == ControlKind::Image && (o.desc().attrs & AttrTransparent);
    };
    return overPicture(a, b) || overPicture(b, a);
}

// The first matching widget type decides and ends the check, so a control gets the measure of one
// type only. Widgets of other types pass unmeasured.
void checkText(Window& w, Control& c, QStringList& out) {
    QWidget* wd = c.widget();
    const QFontMetrics fm(wd->font());
    const QString who = nameOf(w, c);
    if (auto* l = qobject_cast<QLabel*>(wd); l && c.kind() != ControlKind::Image) {
        // A prompt with a buddy shows its accelerator underlined, not the "&".
        const QString t = l->buddy() ? plain(l->text()) : l->text();
        if (t.isEmpty())
            return;
        // Wrapped text gives way in width, so what can be cut off is its height at the present
        // width.
        if (l->wordWrap()) {
            if (l->heightForWidth(l->width()) > l->height() + kSlack)
                out << QStringLiteral("%1: \"%2\" is cut off below").arg(who, t);
        } else if (widest(fm, t) > l->contentsRect().width() + kSlack) {
            // A label gets one fault at most: too narrow is reported before too low.
            out << QStringLiteral("%1: \"%2\" needs %3 px, has %4")
                       .arg(who, t)
                       .arg(widest(fm, t))
                       .arg(l->contentsRect().width());
        } else if (fm.height() > l->height() + 3) {
            out << QStringLiteral("%1: \"%2\" is cut off in height").arg(who, t);
        }
        return;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(wd)) {
        const QString t = plain(b->text());
        if (t.isEmpty())
            return;
        int need = widest(fm, t);
        // The size hint includes the style's indicator beside the text, which the font's metrics
        // know nothing of. For other buttons the parts are added up: a 50 pixel text with a 16
        // pixel icon needs 50 + 20 + 6 = 76.
        if (qobject_cast<QRadioButton*>(wd) || qobject_cast<QCheckBox*>(wd))
            need = b->sizeHint().width();
        else
            need += (b->icon().isNull() ? 0 : b->iconSize().width() + 4) + 6;
        if (need > b->width() + kSlack)
            out << QStringLiteral("%1: \"%2\" needs %3 px, has %4")
                       .arg(who, t)
                       .arg(need)
                       .arg(b->width());
        return;
    }
    if (auto* g = qobject_cast<QGroupBox*>(wd)) {
        const QString t = plain(g->title());
        // The caption needs 12 pixels beyond its text, so a box 100 wide takes a text of up to 88.
        if (!t.isEmpty() && widest(fm, t) + 12 > g->width())
            out << QStringLiteral("%1: caption \"%2\" does not fit").arg(who, t);
        return;
    }
    if (auto* bar = qobject_cast<QTabBar*>(wd)) {
        for (int i = 0; i < bar->count(); ++i) {
            if (!bar->isTabVisible(i))
                continue;
            const QRect r = bar->tabRect(i);
            // A tab fails when part of it lies outside the bar or when its text leaves less than 4
            // pixels: a tab 60 wide holds 56.
            if (!bar->rect().contains(r) || widest(fm, plain(bar->tabText(i))) > r.width() - 4)
                out << QStringLiteral("%1: tab \"%2\" does not show whole")
                           .arg(who, plain(bar->tabText(i)));
        }
        return;
    }
    if (auto* e = qobject_cast<QLineEdit*>(wd)) {
        // Only the height counts, since a long entry scrolls sideways.
        if (fm.height() > e->height())
            out << QStringLiteral("%1: entry too low for its text").arg(who);
        return;
    }
    if (auto* lw = dynamic_cast<ListWidget*>(wd)) {
        QTableView* v = lw->view();
        QHeaderView* h = v->horizontalHeader();
        if (h->isVisible()) {
            // The header may have a font of its own, so the list's metrics would not do.
            const QFontMetrics hfm(h->font());
            for (int s = 0; s < h->count(); ++s) {
                // A column of a dozen units or less is a marker (an icon, a colour): its
                // heading is not meant to show whole.
                if (h->isSectionHidden(s) || h->sectionSize(s) <= w.pixelsX(12))
                    continue;
                const QString t = v->model()->headerData(s, Qt::Horizontal).toString();
                // Six pixels are added to the text: a column of 80 takes a heading of up to 74.
                if (!t.isEmpty() && widest(hfm, t) + 6 > h->sectionSize(s))
                    out << QStringLiteral("%1: heading \"%2\" needs %3 px, has %4")
                               .arg(who, t)
                               .arg(widest(hfm, t) + 6)
                               .arg(h->sectionSize(s));
            }
        }
    }
}

// Asks the top window which widget lies under a point in each row on view, and so finds anything
// that covers the list.
void checkRows(Window& w, Control& c, QStringList& out) {
    auto* lw = dynamic_cast<ListWidget*>(c.widget());
    if (!lw)
        return;
    QTableView* v = lw->view();
    QWidget* top = v->window();
    const int rows = std::min(v->model()->rowCount(), lw->rowsVisible());
    for (int r = 0; r < rows; ++r) {
        // Cutting the cell to the viewport leaves an invalid rectangle for a row or column
        // scrolled out of sight, which cannot be clicked.
        QRect cell = v->visualRect(v->model()->index(r, 0)).intersected(v->viewport()->rect());
        if (!cell.isValid())
            continue;
        // The point lies 40 pixels into the first column, or at its middle when that is nearer: 15
        // in a cell 30 wide. childAt expects the top window's coordinates, hence the mapping.
        const QPoint p = v->viewport()->mapTo(
            top, QPoint(cell.left() + std::min(cell.width() / 2, 40), cell.center().y()));
        QWidget* hit = top->childAt(p);
        // A child of the viewport, such as an editor open in a cell, still belongs to the list.
        if (hit != v->viewport() && !(hit && v->viewport()->isAncestorOf(hit))) {
            out << QStringLiteral("%1: a click on row %2 reaches %3")
                       .arg(nameOf(w, c))
                       .arg(r + 1)
                       .arg(hit ? QString::fromLatin1(hit->metaObject()->className())
                                : QStringLiteral("nothing"));
            // One covering widget often lies over several rows, so the first row found stands for
            // the list.
            return;
        }
    }
}

} // namespace

// Goes through every control whether it shows or not, so a picture missing on a closed tab is
// found as well.
QStringList placeholderPictures(Window& w) {
    QStringList out;
    const auto need = [&](const QString& name, const QString& who) {
        // An empty name or "~" asks for no picture.
        if (!name.isEmpty() && name != u"~" && !imageExists(name))
            out << QStringLiteral("%1: picture \"%2\" has no image").arg(who, name);
    };
    need(w.icon(), w.procedure());
    for (auto& c : w.controlList()) {
        need(c->icon(), nameOf(w, *c));
        // An Image control names its picture by its text, and by its icon only when the text is
        // empty.
        if (c->kind() == ControlKind::Image)
            need(c->desc().text.isEmpty() ? c->icon() : c->desc().text, nameOf(w, *c));
        for (const QString& n : c->iconNames())
            need(n, nameOf(w, *c));
    }
    return out;
}

QStringList layoutFaults(Window& w) {
    QStringList out;
    // A window that is not on screen has no settled geometry, so this is its only fault.
    if (!w.client() || !w.widget() || !w.widget()->isVisible())
        return {QStringLiteral("%1 does not show").arg(w.procedure())};
    std::vector<Control*> visible;
    // Controls inside another widget are left out because their geometry counts from a different
    // origin.
    for (auto& c : w.controlList())
        if (shown(*c) && c->widget()->parentWidget() == w.client())
            visible.push_back(c.get());
    for (Control* c : visible) {
        const QRect r = rectOf(*c);
        // The slack is added on all sides for the test and taken off again in the message, which
        // shows the container's true size.
        const QRect box = containerOf(w, *c).adjusted(-kSlack, -kSlack, kSlack, kSlack);
        if (!box.contains(r))
            out << QStringLiteral("%1: at %2,%3 %4x%5 lies outside its container %6,%7 %8x%9")
                       .arg(nameOf(w, *c))
                       .arg(r.x())
                       .arg(r.y())
                       .arg(r.width())
                       .arg(r.height())
                       .arg(box.x() + kSlack)
                       .arg(box.y() + kSlack)
                       .arg(box.width() - 2 * kSlack)
                       .arg(box.height() - 2 * kSlack);
        if (r.isEmpty())
            out << QStringLiteral("%1: has no size").arg(nameOf(w, *c));
        checkText(w, *c, out);
        checkRows(w, *c, out);
    }
    // Starting j after i compares each pair once and no control with itself.
    for (size_t i = 0; i < visible.size(); ++i)
        for (size_t j = i + 1; j < visible.size(); ++j) {
            // Neighbours may share up to 2 pixels in either direction; an overlap of 2 by 50
            // passes, one of 3 by 3 is looked at further.
            const QRect both = rectOf(*visible[i]).intersected(rectOf(*visible[j]));
            if (both.width() <= 2 || both.height() <= 2 ||
                meantToOverlap(w, *visible[i], *visible[j]))
                continue;
            out << QStringLiteral("%1 overlaps %2")
                       .arg(nameOf(w, *visible[i]), nameOf(w, *visible[j]));
        }
    // The frame: every menu of the bar shows on it, every tool on the toolbar.
    if (QMainWindow* m = w.mainWindow()) {
        QMenuBar* bar = m->menuBar();
        for (QAction* a : bar->actions())
            if (a->isVisible() && !bar->actionGeometry(a).intersects(bar->rect()))
                out << QStringLiteral("%1: menu \"%2\" is off the menu bar")
                           .arg(w.procedure(), plain(a->text()));
        // A toolbar hides the buttons it has no room for. A button that is invisible although its
        // control is not hidden has therefore dropped off.
        for (auto& c : w.controlList())
            if (auto* tb = qobject_cast<QToolButton*>(c->widget()); tb && !c->hidden())
                if (!tb->isVisible())
                    out << QStringLiteral("%1: tool %2 is off the toolbar")
                               .arg(w.procedure(), c->use());
    }
    // Its title bar shows its own picture or the program's, never the toolkit's logo.
    if (!(w.widget()->windowFlags() & Qt::FramelessWindowHint) &&
        w.widget()->windowIcon().availableSizes().isEmpty())
        out << QStringLiteral("%1: the title bar shows no picture of the program").arg(w.procedure());
    out << placeholderPictures(w);
    return out;
}

// The first pass takes the window as it stands and adds no mark; each later one puts the tab's use
// name in front.
QStringList layoutFaultsOnEveryTab(TestDriver& d, Window& w) {
    QStringList out = layoutFaults(w);
    for (auto& c : w.controlList()) {
        if (c->kind() != ControlKind::Tab || (!c->widget() && !w.find(c->desc().parent)))
            continue;
        Control* sheet = w.find(c->desc().parent);
        // A sheet that does not show at this moment is passed over, so tabs of a sheet standing on
        // another tab are checked only while that tab is open.
        if (!sheet || !sheet->widget() || !sheet->widget()->isVisible() || c->hidden())
            continue;
        // The open tab is not chosen again but is still checked, so its faults appear with its
        // mark too.
        if (sheet->currentTab() != c->number())
            d.chooseTab(w, c->use());
        for (const QString& f : layoutFaults(w))
            out << QStringLiteral("[%1] %2").arg(c->use(), f);
    }
    // Only identical lines merge; the same fault under two tabs stays twice because the marks
    // differ.
    out.removeDuplicates();
    return out;
}

// Checks the window as opened, then enlarged, then tiled, and stops at the first stage with
// faults, so the result describes one stage only.
QStringList layoutFaultsAtEverySize(TestDriver& d, Window& w, QSize frameSize) {
    QStringList faults = layoutFaultsOnEveryTab(d, w);
    if (!faults.isEmpty())
        return faults;
    auto marked = [&](const QString& mark) {
        QStringList out = layoutFaultsOnEveryTab(d, w);
        for (QString& f : out)
            f.prepend(mark);
        return out;
    };
    Window* frame = d.frame();
    // The frame grows first, as a window maximized inside it can be no larger than its area: 1000
    // by 700 becomes 2000 by 1400.
    d.resize(*frame, 2 * frameSize.width(), 2 * frameSize.height());
    // A window that can neither be resized nor maximized keeps its size and is checked again in
    // the larger frame.
    if (&w != frame && (w.desc().attrs & (WinResizable | WinMaximize))) {
        if (qobject_cast<QMdiSubWindow*>(w.widget())) {
            w.maximize();
            // Pending layout and paint events must be handled before anything is measured.
            d.runUntilIdle();
        } else {
            d.resize(w, 2 * w.designSize().width(), 2 * w.designSize().height());
        }
    }
    faults = marked(QStringLiteral("(enlarged) "));
    if (!faults.isEmpty())
        return faults;
    if (&w != frame && w.widget() && qobject_cast<QMdiSubWindow*>(w.widget())) {
        // The window leaves its maximized state before tiling gives it a share of the area.
        w.restore();
        frame->mdiArea()->tileSubWindows();
        d.runUntilIdle();
        faults = marked(QStringLiteral("(tiled) "));
    }
    return faults;
}

} // namespace dlv
