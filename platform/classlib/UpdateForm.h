// The update form: a window over one record of its primary table, for the requests insert,
// change, delete and view. OK runs the program's save steps, then the accept pass (the first
// blank required entry stops it, takes the cursor and nothing is saved), then the save through
// the file or relation handler with the data layer's messages. Closing a changed form asks
// "Save Record"; delete asks "Confirm Delete" without opening the window. Field history puts
// back a field's value from the last completed form of the same procedure.
//
//   class Updatetodo : public UpdateForm {
//       Reply init() override { setPrimary(todoRelation); ...; UpdateForm::init(); open(desc);
//                               setOkControl("?OK"); setCancelControl("?CANCEL"); ... }
//       bool saveSteps() override { ... return true; }   // false: stop this save
//   };
#pragma once

#include "platform/classlib/WindowProcedure.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace dlv {

class FileHandler;
class RelationHandler;

class UpdateForm : public WindowProcedure {
public:
    // The frame's record toolbar while a form is active: save, then ask the caller to move.
    enum class Move { None, Insert, First, Last, Next, Previous, PageDown, PageUp };

    explicit UpdateForm(QString procedureName);
    ~UpdateForm() override;

    // The table the form saves; its file handler inserts, the relation handler changes and
    // deletes (cascades and transactions).
    void setPrimary(RelationHandler* relation);
    RelationHandler* primary() const { return relation_; }
    FileHandler* handler() const { return handler_; }

    // Controls (after open()).
    void setOkControl(const QString& use);
    void setCancelControl(const QString& use);
    // Fields whose value the history key puts back from the last completed form.
    void addHistoryField(const QString& use);
    static constexpr int kHistoryKey = 0x200 | 0xC0; // Ctrl with the key left of 1
    // Window captions by request (set when the window opens).
    QString insertCaption, changeCaption, viewCaption;
    // A form that shows and never writes: no save path stores, inserts or deletes anything;
    // OK and the record toolbar complete it as though saved, close asks nothing.
    bool neverWrites = false;

    // --- the program's steps ---------------------------------------------------------------
    // Runs on every save path (OK, "Save Record" answered Yes, the toolbar) after the
    // controls have been read back and before the accept pass; false stops this save (the form
    // stays open, nothing is saved).
    virtual bool saveSteps() { return true; }
    // After a successful save, before the window closes.
    virtual void saved() {}

    // --- driving -----------------------------------------------------------------------------
    // The whole save: read back, steps, accept pass, save. True when saved (or, viewing, when
    // the form may close); the form then closes with the response completed.
    bool saveRecord();
    // The record differs from what was loaded or primed (the controls read back first).
    bool recordChanged();
    // Takes the record as it is now as the unchanged state.
    void takeSnapshot();
    // After the form ended: what the toolbar asked its caller to do next (then cleared).
    static Move takeMove();

    Reply init() override;
    Reply kill() override;
    Reply takeAccepted() override;
    Reply takeCloseEvent() override;
    Reply takeFieldEvent() override;
    Reply takeEvent() override;

protected:
    // The accept pass: 0 when every required entry holds a value, else the first blank one.
    int firstBlankRequired();
    bool viewing() const { return request() == ViewRecord; }

private:
    bool deleteRecord();
    void setToolbar(bool active);
    bool toolbarButton(int control, Move& move);
    void putHistory(int control);
    void keepHistory();
    QByteArray imageNow() const;

    RelationHandler* relation_ = nullptr;
    FileHandler* handler_ = nullptr;
    int ok_ = 0;
    int cancel_ = 0;
    std::vector<int> history_;
    QByteArray snapshot_;
    QStringList snapshotNotes_;
    bool toolbarSet_ = false;
    bool closing_ = false;
    bool opened_ = false;
};

} // namespace dlv
