// Editing a browse list's rows in the list itself: Insert adds an empty row and edits it, a
// double click or Change edits the selected row's cell, Enter or Tab saves, Esc cancels, Up and
// Down save and go on editing the row above or below. A save that fails (the message has been
// shown) keeps the editor open with the text typed.
#pragma once

#include "platform/classlib/WindowReply.h"
#include "platform/threads/Event.h"

#include <QString>
#include <functional>

namespace dlv {

class BrowseList;
class FileHandler;
class RelationHandler;
class WindowProcedure;

class EditInPlace {
public:
    enum class Arrow {
        Stop,        // Up and Down save and end the edit
        SaveAndMove, // Up and Down save and edit the row above or below, same column
    };

    // `fileHandler` inserts, `relation` (the file handler when null) changes.
    EditInPlace(BrowseList& list, FileHandler* fileHandler, RelationHandler* relation = nullptr);
    ~EditInPlace();

    void setArrowAction(Arrow a) { arrow_ = a; }
    // Design column edited by Insert and Change; the field it shows is written.
    void setColumn(int designColumn) { column_ = designColumn; }

    void insert();
    void change(int designColumn = -1);
    bool active() const { return control_ != 0; }
    bool inserting() const { return inserting_; }
    // The entry over the cell (0 when not editing).
    int editorControl() const { return control_; }
    QString text() const;
    void setText(const QString& text);

    // Saves the typed text into the record: insert adds it, change writes it back through the
    // relation handler (cascades included). False when refused: the editor stays open.
    bool save();
    void cancel();

    // The editor's keys.
    Reply takeEvent(WindowProcedure& proc, const Event& e);

private:
    void open(int row, bool inserting);
    void close();

    BrowseList& list_;
    FileHandler* handler_;
    RelationHandler* relation_;
    Arrow arrow_ = Arrow::Stop;
    int column_ = 0;
    int control_ = 0;
    int row_ = 0;
    bool inserting_ = false;
};

} // namespace dlv
