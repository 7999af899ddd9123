// The headless test driver.
#include "platform/testkit/TestDriver.h"

#include "platform/profile/ProfileFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/ListWidget.h"
#include "platform/ui/WindowMessages.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace dlv {

TestDriver::TestDriver() : TestDriver(Options{}) {}

TestDriver::TestDriver(Options o) : options_(o) {
    if (options_.ownFolders) {
        dir_ = std::make_unique<QTemporaryDir>();
        QDir(dir_->path()).mkpath(QStringLiteral("work"));
        QDir(dir_->path()).mkpath(QStringLiteral("config"));
        oldCwd_ = QDir::currentPath();
        QDir::setCurrent(dir_->path() + QStringLiteral("/work"));
        hadConfig_ = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        oldConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", (dir_->path() + QStringLiteral("/config")).toLocal8Bit());
        clearProfileCache();
    }
    install();
}

void TestDriver::install() {
    Scheduler::instance().reset();
    const DayNumber day = options_.today ? options_.today : dayNumberOf(2026, 12, 21);
    const ClockTime now = options_.now ? options_.now : clockOf(12, 0);
    clock_ = std::make_shared<FakeClock>(day, now);
    setClock(clock_);
    timers_ = std::make_shared<ManualTimers>();
    setTimers(timers_);
    help_ = std::make_shared<RecordingHelp>();
    setHelp(help_);
    shell_ = std::make_shared<RecordingShell>();
    setShell(shell_);
    setDragSetting(std::make_shared<FakeDragSetting>(false));
    setMessages(std::make_shared<WindowMessages>());
    setDialogs(nullptr);
    PendingDialogs::instance().history.clear();
    PendingDialogs::instance().onAdded = [this](const PendingDialog& d) { onDialog(d); };
}

TestDriver::~TestDriver() {
    PendingDialogs::instance().onAdded = nullptr;
    for (const PendingDialog& d : PendingDialogs::instance().all())
        PendingDialogs::instance().answer(d.id, QVariant());
    runUntilIdle(200);
    for (Window* w : Window::all())
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Scheduler::instance().reset();
    setClock(nullptr);
    setTimers(nullptr);
    setHelp(nullptr);
    setShell(nullptr);
    setDragSetting(nullptr);
    setMessages(nullptr);
    if (options_.ownFolders) {
        QDir::setCurrent(oldCwd_);
        if (hadConfig_)
            qputenv("XDG_CONFIG_HOME", oldConfig_);
        else
            qunsetenv("XDG_CONFIG_HOME");
        clearProfileCache();
    }
}

QString TestDriver::workFolder() const {
    return QDir::currentPath();
}

QString TestDriver::profileFolder() const {
    return dlv::profileFolder();
}

ThreadId TestDriver::start(std::function<void()> body, std::size_t stackSize) {
    const ThreadId t = Scheduler::instance().start(std::move(body), stackSize);
    runUntilIdle();
    return t;
}

ThreadId TestDriver::startMain(std::function<void()> programMain) {
    const ThreadId t = Scheduler::instance().startMain(std::move(programMain));
    runUntilIdle();
    return t;
}

bool TestDriver::runUntilIdle(int maxRounds) {
    int quiet = 0;
    for (int i = 0; i < maxRounds; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const bool ran = Scheduler::instance().runReady();
        if (!ran && !Scheduler::instance().anyReady()) {
            if (++quiet >= 3)
                return true;
        } else {
            quiet = 0;
        }
    }
    return false;
}

bool TestDriver::runUntil(const std::function<bool()>& done, int maxRounds) {
    for (int i = 0; i < maxRounds; ++i) {
        if (done())
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Scheduler::instance().runReady();
    }
    return done();
}

bool TestDriver::allEnded() const {
    return Scheduler::instance().aliveCount() == 0;
}

int TestDriver::aliveCount() const {
    return Scheduler::instance().aliveCount();
}

Window* TestDriver::findWindow(const QString& procedure) const {
    return Window::findByProcedure(procedure);
}

Window& TestDriver::window(const QString& procedure) {
    Window* w = findWindow(procedure);
    if (!w)
        qFatal("no open window of procedure %s", qPrintable(procedure));
    return *w;
}

Window* TestDriver::activeWindow() const {
    return Window::active();
}

Window* TestDriver::frame() const {
    return Window::frame();
}

std::vector<Window*> TestDriver::windows() const {
    return Window::all();
}

Control& TestDriver::control(Window& w, const QString& use) {
    return w.control(use);
}

Control& TestDriver::control(Window& w, int number) {
    return w.control(number);
}

QWidget* TestDriver::widgetOf(Control& c) const {
    QWidget* wd = c.widget();
    if (auto* lw = dynamic_cast<ListWidget*>(wd))
        return lw->view();
    return wd;
}

void TestDriver::focus(Window& w, const QString& use) {
    w.select(w.number(use));
    runUntilIdle();
}

void TestDriver::activate(Window& w) {
    if (QWidget* top = w.widget()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(top); sub && sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
        else {
            top->activateWindow();
            w.windowActivated(true);
        }
    }
    runUntilIdle();
}

void TestDriver::typeKeys(Window& w, const QString& use, const QString& text) {
    Control& c = w.control(use);
    QWidget* wd = widgetOf(c);
    if (auto* e = qobject_cast<QLineEdit*>(wd)) {
        e->selectAll();
        QTest::keyClicks(e, text);
    } else if (auto* s = qobject_cast<QAbstractSpinBox*>(wd)) {
        if (auto* le = s->findChild<QLineEdit*>()) {
            le->selectAll();
            QTest::keyClicks(le, text);
        }
    } else {
        c.setScreenText(text);
    }
    c.setChanged(true);
    runUntilIdle();
}

void TestDriver::type(Window& w, const QString& use, const QString& text) {
    Control& c = w.control(use);
    if (c.kind() == ControlKind::Entry || c.kind() == ControlKind::Spin) {
        QWidget* wd = widgetOf(c);
        QLineEdit* e = qobject_cast<QLineEdit*>(wd);
        if (!e && wd)
            e = wd->findChild<QLineEdit*>();
        if (e) {
            e->selectAll();
            e->del();
            QTest::keyClicks(e, text);
        } else {
            c.setScreenText(text);
        }
    } else {
        c.setScreenText(text);
    }
    c.setChanged(true);
    w.commitTyping(c.number());
    runUntilIdle();
}

void TestDriver::press(Window& w, const QString& use) {
    press(w, w.number(use));
}

void TestDriver::press(Window& w, int number) {
    Control& c = w.control(number);
    if (auto* b = qobject_cast<QAbstractButton*>(c.widget()))
        b->click();
    else if (QAction* a = c.action())
        a->trigger();
    else
        w.controlEvent(EventAccepted, number);
    runUntilIdle();
}

void TestDriver::setChecked(Window& w, const QString& use, bool on) {
    Control& c = w.control(use);
    if (auto* b = qobject_cast<QAbstractButton*>(c.widget()); b && b->isChecked() != on)
        b->click();
    runUntilIdle();
}

void TestDriver::chooseRadio(Window& w, const QString& radioUse) {
    if (auto* b = qobject_cast<QAbstractButton*>(w.control(radioUse).widget()))
        b->click();
    runUntilIdle();
}

void TestDriver::chooseTab(Window& w, const QString& tabUse) {
    Control& tab = w.control(tabUse);
    Control& sheet = w.control(tab.desc().parent);
    if (auto* bar = qobject_cast<QTabBar*>(sheet.widget()))
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabData(i).toInt() == tab.number())
                bar->setCurrentIndex(i); // as the user's click: signals go out
    runUntilIdle();
}

void TestDriver::chooseItem(Window& w, const QString& comboUse, const QString& text) {
    if (auto* cb = qobject_cast<QComboBox*>(w.control(comboUse).widget())) {
        const int i = cb->findText(text);
        cb->setCurrentIndex(i);
        emit cb->activated(i);
    }
    runUntilIdle();
}

void TestDriver::selectRow(Window& w, const QString& listUse, int row) {
    if (auto* v = qobject_cast<QTableView*>(widgetOf(w.control(listUse)))) {
        const QModelIndex i = v->model()->index(row - 1, 0);
        v->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect |
                                                    QItemSelectionModel::Rows);
    }
    runUntilIdle();
}

void TestDriver::doubleClickRow(Window& w, const QString& listUse, int row) {
    selectRow(w, listUse, row);
    if (auto* v = qobject_cast<QTableView*>(widgetOf(w.control(listUse))))
        emit v->doubleClicked(v->model()->index(row - 1, 0));
    runUntilIdle();
}

void TestDriver::rightClickRow(Window& w, const QString& listUse, int row) {
    if (auto* v = qobject_cast<QTableView*>(widgetOf(w.control(listUse)))) {
        const QRect r = v->visualRect(v->model()->index(row - 1, 0));
        const QPoint p = r.isValid() ? r.center() : QPoint(5, 5);
        QTest::mousePress(v->viewport(), Qt::RightButton, Qt::NoModifier, p);
        QTest::mouseRelease(v->viewport(), Qt::RightButton, Qt::NoModifier, p);
    }
    runUntilIdle();
}

void TestDriver::clickTreeBox(Window& w, const QString& listUse, int row) {
    Control& c = w.control(listUse);
    if (auto* lw = dynamic_cast<ListWidget*>(c.widget())) {
        QTableView* v = lw->view();
        const QModelIndex i = v->model()->index(row - 1, 0);
        const int level = i.data(Qt::UserRole + 1).toInt();
        const QRect box = lw->delegate()->boxRect(v->visualRect(i), level);
        QTest::mousePress(v->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
        QTest::mouseRelease(v->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    }
    runUntilIdle();
}

void TestDriver::key(Window& w, int keyCode, const QString& use) {
    QWidget* target = nullptr;
    if (!use.isEmpty())
        target = widgetOf(w.control(use));
    else if (int f = w.focused())
        target = widgetOf(w.control(f));
    if (!target)
        target = w.client();
    int k = 0, m = 0;
    qtKeyOf(keyCode, &k, &m);
    QTest::keyClick(target, Qt::Key(k), Qt::KeyboardModifiers(m));
    runUntilIdle();
}

void TestDriver::closeBox(Window& w) {
    w.userClose();
    runUntilIdle();
}

void TestDriver::resize(Window& w, int widthUnits, int heightUnits) {
    QRect g = w.geometry();
    g.setSize(QSize(widthUnits, heightUnits));
    w.setGeometry(g);
    runUntilIdle();
}

std::vector<PendingDialog> TestDriver::pendingDialogs() const {
    return PendingDialogs::instance().all();
}

bool TestDriver::answer(int choice) {
    auto all = pendingDialogs();
    if (all.empty())
        return false;
    const bool ok = PendingDialogs::instance().answer(all.front().id, choice);
    runUntilIdle();
    return ok;
}

static int choiceOfButton(const PendingDialog& d, int standardButton) {
    std::vector<int> flags;
    const QStringList texts = standardButtonTexts(standardButton, &flags);
    for (int i = 0; i < d.choices.size(); ++i)
        if (QString(d.choices[i])
                .remove(u'&')
                .compare(QString(texts.value(0)).remove(u'&'), Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

bool TestDriver::answerButton(int standardButton) {
    for (const PendingDialog& d : pendingDialogs())
        if (d.kind == PendingDialog::Message) {
            const bool ok =
                PendingDialogs::instance().answer(d.id, choiceOfButton(d, standardButton));
            runUntilIdle();
            return ok;
        }
    return false;
}

bool TestDriver::answerFile(const QString& path) {
    for (const PendingDialog& d : pendingDialogs())
        if (d.kind == PendingDialog::FileSave) {
            const bool ok = PendingDialogs::instance().answer(d.id, path);
            runUntilIdle();
            return ok;
        }
    return false;
}

bool TestDriver::answerPrinter(bool ok) {
    for (const PendingDialog& d : pendingDialogs())
        if (d.kind == PendingDialog::PrinterSetup) {
            const bool r = PendingDialogs::instance().answer(d.id, ok);
            runUntilIdle();
            return r;
        }
    return false;
}

void TestDriver::scriptChoice(int choice) {
    script_.push_back({Scripted::Choice, choice});
}
void TestDriver::scriptButton(int standardButton) {
    script_.push_back({Scripted::Button, standardButton});
}
void TestDriver::scriptPopup(int item) {
    script_.push_back({Scripted::Popup, item});
}
void TestDriver::scriptFile(const QString& path) {
    script_.push_back({Scripted::File, path});
}
void TestDriver::scriptPrinter(bool ok) {
    script_.push_back({Scripted::Printer, ok});
}

void TestDriver::onDialog(const PendingDialog& d) {
    // The first script entry that fits this kind of dialog answers it.
    for (auto it = script_.begin(); it != script_.end(); ++it) {
        QVariant v;
        bool fits = false;
        switch (it->kind) {
        case Scripted::Choice:
            fits = d.kind == PendingDialog::Message || d.kind == PendingDialog::Popup;
            v = it->value;
            break;
        case Scripted::Button:
            fits = d.kind == PendingDialog::Message;
            v = choiceOfButton(d, it->value.toInt());
            break;
        case Scripted::Popup:
            fits = d.kind == PendingDialog::Popup;
            v = it->value;
            break;
        case Scripted::File:
            fits = d.kind == PendingDialog::FileSave;
            v = it->value;
            break;
        case Scripted::Printer:
            fits = d.kind == PendingDialog::PrinterSetup;
            v = it->value;
            break;
        }
        if (!fits)
            continue;
        script_.erase(it);
        // Answered before the dialog shows: its thread goes on without waiting.
        d.answer(v);
        return;
    }
}

const std::vector<PendingDialog>& TestDriver::shown() const {
    return PendingDialogs::instance().history;
}

std::vector<PendingDialog> TestDriver::shownMessages() const {
    std::vector<PendingDialog> out;
    for (const PendingDialog& d : shown())
        if (d.kind == PendingDialog::Message)
            out.push_back(d);
    return out;
}

PendingDialog TestDriver::lastMessage() const {
    auto m = shownMessages();
    if (m.empty())
        qFatal("no message box was shown");
    return m.back();
}

void TestDriver::advance(ClockTime hundredths) {
    // Tick by tick, so that each timer event is handled at its own time.
    long long left = hundredths;
    while (left > 0) {
        const long long due = timers_->nextDue();
        long long step = due < 0 ? left : std::min(left, std::max(1LL, due - timers_->now()));
        clock_->advance(static_cast<ClockTime>(step));
        timers_->advance(step);
        runUntilIdle();
        left -= step;
    }
    runUntilIdle();
}

void TestDriver::fireTimers() {
    timers_->fireAll();
    runUntilIdle();
}

void TestDriver::post(ThreadId thread, int code, int control) {
    Scheduler::instance().post(thread, Event{code, control, 0});
    runUntilIdle();
}

QString TestDriver::text(Window& w, const QString& use) {
    return w.control(use).text();
}

bool TestDriver::visible(Window& w, const QString& use) {
    const Control* c = &w.control(use);
    for (int guard = 0; c && guard < 16; ++guard) {
        if (c->hidden())
            return false;
        c = c->desc().parent.isEmpty() ? nullptr : w.find(c->desc().parent);
    }
    return true;
}

bool TestDriver::onScreen(Window& w, const QString& use) {
    Control& c = w.control(use);
    if (c.action())
        return c.action()->isVisible();
    return c.widget() && c.widget()->isVisible();
}

bool TestDriver::enabled(Window& w, const QString& use) {
    return !w.control(use).disabled();
}

int TestDriver::rowCount(Window& w, const QString& listUse) {
    if (auto* v = qobject_cast<QTableView*>(widgetOf(w.control(listUse))))
        return v->model()->rowCount();
    return 0;
}

QStringList TestDriver::row(Window& w, const QString& listUse, int r) {
    QStringList out;
    if (auto* v = qobject_cast<QTableView*>(widgetOf(w.control(listUse))))
        for (int c = 0; c < v->model()->columnCount(); ++c)
            out << v->model()->index(r - 1, c).data(Qt::DisplayRole).toString();
    return out;
}

QList<QStringList> TestDriver::rows(Window& w, const QString& listUse) {
    QList<QStringList> out;
    const int n = rowCount(w, listUse);
    for (int r = 1; r <= n; ++r)
        out << row(w, listUse, r);
    return out;
}

} // namespace dlv
