// The update form's requests, accept pass, saves, the "Save Record" question, field history
// and the form toolbar.
#include "platform/classlib/UpdateForm.h"

#include "platform/classlib/data/FileHandler.h"
#include "platform/classlib/data/RelationHandler.h"
#include "platform/ui/Window.h"

#include <cstring>
#include <map>

namespace dlv {

namespace {

// The record as a completed form left it: the raw buffer bytes, and the notes apart from them
// because the buffer image does not cover them.
struct History {
    QByteArray image;
    QStringList notes;
};

// One copy per form procedure for the whole program, refreshed by every completed form.
std::map<QString, History>& histories() {
    static std::map<QString, History> h;
    return h;
}

// Held per thread, so takeMove() has to be called on the thread that ran the form.
ThreadLocal<UpdateForm::Move>& pendingMove() {
    static ThreadLocal<UpdateForm::Move> m;
    return m;
}

struct ToolbarEntry {
    int number;
    UpdateForm::Move move;
    const char* tip;
};

// The numbers lie within 3001 to 3010, the range setToolbar() saves and disables. Those without an
// entry here, such as 3002, stay disabled while the form is active.
const ToolbarEntry kToolbar[] = {
    {3005, UpdateForm::Move::Last, "Save changes and go to last record"},
    {3006, UpdateForm::Move::First, "Save changes and go to first record"},
    {3007, UpdateForm::Move::PageDown, "Save changes and page down to record"},
    {3008, UpdateForm::Move::PageUp, "Save changes and page up to record"},
    {3009, UpdateForm::Move::Next, "Save changes and go to next record"},
    {3010, UpdateForm::Move::Previous, "Save changes and go to previous record"},
    {3001, UpdateForm::Move::Insert, "Save this record and add a new one"},
};

// What a frame button looked like before the form took it over, so that setToolbar(false) can put
// it back.
struct SavedTool {
    QString tip;
    bool disabled = false;
};
std::map<int, SavedTool>& savedTools() {
    static std::map<int, SavedTool> s;
    return s;
}

// The kinds the accept pass looks at. A required control of another kind, a check box for
// instance, never stops a save.
bool isEditable(ControlKind k) {
    switch (k) {
    case ControlKind::Entry:
    case ControlKind::Text:
    case ControlKind::Spin:
    case ControlKind::Combo:
    case ControlKind::Option:
        return true;
    default:
        return false;
    }
}

} // namespace

UpdateForm::UpdateForm(QString procedureName) : WindowProcedure(std::move(procedureName)) {}

UpdateForm::~UpdateForm() = default;

// Both pointers are set together, so code that has found handler_ non-null may use relation_ as
// well.
void UpdateForm::setPrimary(RelationHandler* relation) {
    relation_ = relation;
    handler_ = relation ? relation->me() : nullptr;
}

// Needs the open window to look up the number. 0 means no such control, and takeAccepted() tests
// for that before comparing.
void UpdateForm::setOkControl(const QString& use) {
    ok_ = hasWindow() ? window().number(use) : 0;
}

void UpdateForm::setCancelControl(const QString& use) {
    cancel_ = hasWindow() ? window().number(use) : 0;
    setEscapeControl(use); // a form's Cancel answers Escape, as a dialog's does
}

void UpdateForm::addHistoryField(const QString& use) {
    if (!hasWindow())
        return;
    // Without the alert key the control would not report the history key, and takeFieldEvent()
    // would have nothing to answer. An unknown name gives 0 and is passed over.
    if (int n = window().number(use)) {
        history_.push_back(n);
        window().alertOn(n, kHistoryKey);
    }
}

// Reading clears the move, so a second call returns None and one toolbar click moves the caller
// once.
UpdateForm::Move UpdateForm::takeMove() {
    const Move m = pendingMove().get();
    pendingMove().get() = Move::None;
    return m;
}

Reply UpdateForm::init() {
    if (Reply r = WindowProcedure::init(); r != Reply::GoOn)
        return r;
    // A move left by an earlier form on this thread must not be taken for this one's.
    pendingMove().get() = Move::None;
    // Delete needs no window: Break makes run() skip its event loop and go straight to kill(). If
    // the delete was declined or failed, the response stays unset and run() turns it into
    // RequestCancelled.
    if (request() == DeleteRecord) {
        if (deleteRecord())
            setResponse(RequestCompleted);
        return Reply::Break;
    }
    return Reply::GoOn;
}

bool UpdateForm::deleteRecord() {
    // Tested before the question, so a form that never writes does not ask the user to confirm a
    // delete.
    if (!handler_ || neverWrites)
        return false;
    if (handler_->errors()->show(Msg::ConfirmDelete) != ButtonYes)
        return false;
    const ErrorLevel r = relation_->remove();
    return r == ErrorLevel::Benign;
}

Reply UpdateForm::kill() {
    // The flag is set when the open event is handled, so a form that never got that far, such as a
    // delete, leaves the frame's buttons alone.
    if (toolbarSet_)
        setToolbar(false);
    return WindowProcedure::kill();
}

QByteArray UpdateForm::imageNow() const {
    if (!handler_)
        return {};
    RecordFile* f = handler_->file();
    // This constructor copies the bytes, so the image stays as it was when the buffer changes
    // later.
    return QByteArray(f->buffer(), int(f->layout().recordSize));
}

void UpdateForm::takeSnapshot() {
    snapshot_ = imageNow();
    snapshotNotes_.clear();
    if (handler_)
        for (std::size_t i = 0; i < handler_->layout().notes.size(); ++i)
            snapshotNotes_ << handler_->file()->notes(int(i));
}

// The controls are read back into the record first, so calling this alters the record buffer as
// well as comparing it. Buffer bytes and notes are then compared with the snapshot in turn;
// without a snapshot, a form with a table counts as changed.
bool UpdateForm::recordChanged() {
    if (hasWindow()) {
        window().acceptPending();
        // Text on screen that cannot be read is a change the record does not hold yet.
        if (window().update() != 0)
            return true;
    }
    if (imageNow() != snapshot_)
        return true;
    if (handler_)
        for (std::size_t i = 0; i < handler_->layout().notes.size(); ++i)
            if (int(i) < snapshotNotes_.size() &&
                handler_->file()->notes(int(i)) != snapshotNotes_.at(int(i)))
                return true;
    return false;
}

int UpdateForm::firstBlankRequired() {
    if (!hasWindow())
        return 0;
    for (int n : window().numbers()) {
        Control& c = window().control(n);
        if (!c.required() || c.hidden() || !isEditable(c.kind()))
            continue;
        bool blank;
        // A bound control is judged by its value, not its screen text. For a numeric binding zero
        // is blank too: 0 in a number field stops the save, while "0" in a text field counts as
        // filled.
        if (ControlBinding* b = c.binding()) {
            const QVariant v = b->get();
            if (b->isText())
                blank = v.toString().trimmed().isEmpty();
            else
                blank = v.toString().trimmed().isEmpty() || v.toDouble() == 0.0;
        } else {
            blank = c.screenText().trimmed().isEmpty();
        }
        if (blank)
            return n;
    }
    return 0;
}

// The order matters: read back, refuse unreadable text, run the program's steps, show their
// results, check required entries, then write. A false return leaves the form open with its
// entries.
bool UpdateForm::saveRecord() {
    int refused = 0;
    if (hasWindow()) {
        window().acceptPending();
        refused = window().update();
    }
    // Leaves before the refusal below, so unreadable text cannot hold open a form that has nothing
    // to store.
    if (viewing() || neverWrites)
        return true;
    // An entry its picture cannot read keeps what is on screen and stops every save path:
    // nothing is stored with another value than the one shown.
    if (refused) {
        refuseEntry(refused, true);
        return false;
    }
    if (!saveSteps())
        return false;
    // The steps may have changed values. Showing them first lets the accept pass see them in
    // unbound controls too, which it judges by their screen text.
    if (hasWindow())
        window().display();
    if (const int blank = firstBlankRequired()) {
        window().select(blank);
        return false;
    }
    if (!handler_)
        return false;
    // The reporter keeps the code of the message it showed: the failure the user was told of.
    ErrorReporter* errors = handler_->errors();
    // Clears what an earlier operation left, so that the code retryable() reads belongs to this
    // save.
    if (errors)
        errors->setError(0, {});
    // Inserts go through the file handler; any other request is stored by the relation handler's
    // update.
    ErrorLevel r = request() == InsertRecord ? handler_->insert() : relation_->update();
    // A change that failed for a reason other than another user's change, a duplicate or a
    // refused field may succeed when tried again; the user decides.
    const auto retryable = [errors] {
        const int code = errors ? errors->errorCode() : 0;
        return code != 0 && code != RecordError::RecordChanged && code != RecordError::DuplicateKey;
    };
    // retryable() comes before show(): it is false without a reporter, which keeps the null
    // pointer from being used. A failed insert is not retried, and each Yes clears the old code
    // before the next attempt.
    while (r != ErrorLevel::Benign && request() == ChangeRecord && retryable() &&
           errors->show(Msg::RetryUpdate) == ButtonYes) {
        errors->setError(0, {});
        r = relation_->update();
    }
    if (r != ErrorLevel::Benign)
        return false; // the data layer's message has been shown; the entries stay
    // Runs before saved(), so the history holds the record as stored even if the program's own
    // step then alters the buffer.
    keepHistory();
    saved();
    return true;
}

void UpdateForm::keepHistory() {
    if (!handler_)
        return;
    History h;
    h.image = imageNow();
    for (std::size_t i = 0; i < handler_->layout().notes.size(); ++i)
        h.notes << handler_->file()->notes(int(i));
    // Replaces the entry of the previous completed form with the same procedure name.
    histories()[procedureName()] = h;
}

// A binding reads from live storage, so the kept record is swapped into the file buffer, the one
// field is read, and the current record is put back before the value is set. Nothing may return
// early between the two copies, or the form would be left holding the old record.
void UpdateForm::putHistory(int control) {
    auto it = histories().find(procedureName());
    if (it == histories().end() || !handler_)
        return;
    Control& c = window().control(control);
    ControlBinding* b = c.binding();
    if (!b)
        return;
    RecordFile* f = handler_->file();
    const std::size_t size = f->layout().recordSize;
    // Read the field from the kept record through the control's own binding.
    const QByteArray current = imageNow();
    QStringList notes;
    for (std::size_t i = 0; i < f->layout().notes.size(); ++i)
        notes << f->notes(int(i));
    // The smaller size bounds the copy, so neither the kept image nor the buffer is overrun.
    std::memcpy(f->buffer(), it->second.image.constData(),
                std::min<std::size_t>(size, it->second.image.size()));
    for (int i = 0; i < it->second.notes.size(); ++i)
        f->setNotes(i, it->second.notes.at(i));
    const QVariant v = b->get();
    std::memcpy(f->buffer(), current.constData(), size);
    for (int i = 0; i < notes.size(); ++i)
        f->setNotes(i, notes.at(i));
    // Must follow the restore, which would otherwise overwrite the value. Only this control's
    // field then differs from the current record.
    b->set(v);
    c.display();
}

// Decides whether a control number is a record button usable for this request, and sets move only
// when it returns true. While inserting, 3009 gives Next but 3005 (Last) is turned down; view and
// delete accept none.
bool UpdateForm::toolbarButton(int control, Move& move) {
    // A number that exists in the form's own window is the form's control, not the frame's button.
    if (hasWindow() && window().has(control))
        return false;
    for (const auto& t : kToolbar) {
        if (t.number != control)
            continue;
        const bool insertOk = t.move == Move::Insert || t.move == Move::Next;
        if (request() == InsertRecord && !insertOk)
            return false;
        if (request() != InsertRecord && request() != ChangeRecord)
            return false;
        move = t.move;
        return true;
    }
    return false;
}

void UpdateForm::setToolbar(bool active) {
    Window* frame = Window::frame();
    if (!frame)
        return;
    if (active) {
        savedTools().clear();
        const auto keep = [&](int n) {
            if (Control* c = frame->find(n))
                savedTools()[n] = {c->tip(), c->disabled()};
        };
        // Tips and states are saved before the next loop disables the buttons; the other way
        // round, every one of them would be restored as disabled.
        for (int n = 3001; n <= 3010; ++n)
            keep(n);
        for (int n = 3001; n <= 3010; ++n)
            if (Control* c = frame->find(n))
                c->disable();
        for (const auto& t : kToolbar) {
            Move m;
            Control* c = frame->find(t.number);
            // Uses the test takeAccepted() applies to a click, so a button is enabled just when
            // its click would be acted on. The move itself is not needed here.
            if (c && toolbarButton(t.number, m)) {
                c->enable();
                c->setTip(QString::fromLatin1(t.tip));
            }
        }
        toolbarSet_ = true;
    } else {
        // Walks the saved entries rather than the table, so buttons without a move get their state
        // back too. One no longer in the frame is skipped.
        for (const auto& [n, s] : savedTools())
            if (Control* c = frame->find(n)) {
                c->setTip(s.tip);
                s.disabled ? c->disable() : c->enable();
            }
        savedTools().clear();
        toolbarSet_ = false;
    }
}

Reply UpdateForm::takeEvent() {
    // Done for the first open event alone: a second snapshot would take the user's edits as the
    // unchanged state.
    if (event_.code == EventOpenWindow && !opened_) {
        opened_ = true;
        // What the caller loaded or primed is the unchanged state; whatever the form's own
        // open handling does to the record from here on counts as a change.
        takeSnapshot();
        const QString caption = request() == InsertRecord   ? insertCaption
                                : request() == ChangeRecord ? changeCaption
                                : request() == ViewRecord   ? viewCaption
                                                            : QString();
        // With no caption given for the request, the window keeps the one it has.
        if (!caption.isEmpty())
            window().setCaption(caption);
        setToolbar(true);
    }
    return WindowProcedure::takeEvent();
}

Reply UpdateForm::takeFieldEvent() {
    if (event_.code == EventAlertKey && event_.keyCode == kHistoryKey) {
        for (int n : history_)
            if (n == event_.control) {
                putHistory(n);
                // Cycle ends the dispatch, so the components are not offered a key that has been
                // used here.
                return Reply::Cycle;
            }
    }
    return WindowProcedure::takeFieldEvent();
}

Reply UpdateForm::takeAccepted() {
    const int c = event_.control;
    if (ok_ && c == ok_) {
        if (viewing()) {
            window().update();
            setResponse(RequestCancelled);
            // Tells takeCloseEvent() that the outcome is settled, so the close event posted next
            // neither asks "Save Record" nor replaces the response.
            closing_ = true;
            post(EventCloseWindow);
        } else if (saveRecord()) {
            setResponse(RequestCompleted);
            closing_ = true;
            post(EventCloseWindow);
        }
        return Reply::Cycle;
    }
    if (cancel_ && c == cancel_) {
        // closing_ stays false here, so Cancel takes the same path as closing the window and a
        // changed record still brings up the question.
        post(EventCloseWindow);
        return Reply::Cycle;
    }
    Move move = Move::None;
    if (toolbarButton(c, move)) {
        if (saveRecord()) {
            // Stored after the save has succeeded, so a stopped save leaves no move for the caller
            // to pick up.
            pendingMove().get() = move;
            setResponse(RequestCompleted);
            closing_ = true;
            post(EventCloseWindow);
        }
        return Reply::Cycle;
    }
    return WindowProcedure::takeAccepted();
}

Reply UpdateForm::takeCloseEvent() {
    // recordChanged() stands last because it reads the controls back; the cheaper tests spare that
    // when the answer cannot matter.
    if (!closing_ && !viewing() && !neverWrites && recordChanged()) {
        const int answer = handler_ ? handler_->errors()->show(Msg::SaveChanges) : ButtonNo;
        if (answer == ButtonYes) {
            // A save that was stopped cancels the close, so the user can correct the entry.
            if (!saveRecord())
                return Reply::Cycle;
            setResponse(RequestCompleted);
        } else if (answer == ButtonNo) {
            setResponse(RequestCancelled);
        } else {
            // An answer that is neither Yes nor No returns to the form with the edits kept.
            return Reply::Cycle;
        }
    } else if (!closing_) {
        // Closed without OK and with nothing to save. When closing_ is set, the response chosen
        // earlier is left as it is.
        setResponse(RequestCancelled);
    }
    return WindowProcedure::takeCloseEvent();
}

} // namespace dlv
