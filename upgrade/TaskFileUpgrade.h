// The body both upgraders share: back up the task file, read it record by record in physical
// order, append each record in the next layout to a work file without key maintenance, build
// the keys once, copy the work file over the task file, remove it, delete the earlier versions'
// files and tell the user. Convert15Main and Convert22Main fill in what differs.
#pragma once

#include "platform/records/Layout.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace dlv {

class RecordFile;
class UpgradeProgress;

class TaskFileUpgrade {
public:
    // How a run ended.
    enum class Road {
        NotRun,
        Converted,     // the task file now holds the new layout
        NotThisLayout, // no task file, or not of the layout this program reads
        Damaged,       // error 90 at a tested step
        Failed,        // any other error at a tested step (task file unchanged)
    };

    // The names and texts of one program (its Files table, progress title and deletions).
    struct Plan {
        const LayoutDef* oldLayout = nullptr;
        const LayoutDef* newLayout = nullptr;
        QString oldFile;      // opened and read
        QString backupSource; // copied to backupName before anything else
        QString backupName;
        QString workFile; // created; ".TPS" is added
        QString finalTarget;
        QString progressTitle;
        QStringList deletedAfterConversion; // in this order
        QStringList deletedWhenNotThisLayout;
    };

    TaskFileUpgrade(Plan plan, UpgradeProgress& progress);
    virtual ~TaskFileUpgrade();
    TaskFileUpgrade(const TaskFileUpgrade&) = delete;
    TaskFileUpgrade& operator=(const TaskFileUpgrade&) = delete;

    // Runs the whole body; returns the program's exit code (0 on the converted road and on the
    // road for a file not of this layout, non-zero when the conversion failed).
    int run();

    Road road() const { return road_; }
    int error() const { return error_; } // the code that ended a failed run; 0 otherwise
    std::uint32_t count() const { return count_; }
    const Plan& plan() const { return plan_; }

    // The texts shared by both programs.
    static QString damagedCaption() { return QStringLiteral("Data Conversion Not Performed"); }
    static QString damagedText();
    // The failure road for every error but 90 names the error.
    static QString failedText(int code, const QString& errorText);

protected:
    // Fills the work file's (cleared) buffer and notes from the old file's record.
    virtual void convertRecord(RecordFile& in, RecordFile& out) = 0;
    // After the task file was replaced and the earlier files deleted: the rest of the program
    // (upgrade15 runs the second stage) and its success message. Returns the exit code.
    virtual int converted() = 0;
    // The road for a file not of the expected layout: its message, its deletions and (upgrade15)
    // the second stage. Returns the exit code.
    virtual int notThisLayout() = 0;

    void showMessage(const QString& caption, const QString& text);
    static void deleteFiles(const QStringList& names);

private:
    enum class Step { BackUp, OpenOld, Other };
    // The error test: 0 goes on; otherwise the road is taken (message shown) and the answer is
    // not 0.
    int check(int error, Step step, const QString& errorText = {});
    int fail(int error, const QString& errorText);
    void closeFiles();
    void body();

    Plan plan_;
    UpgradeProgress& progress_;
    RecordFile* old_ = nullptr;
    RecordFile* work_ = nullptr;
    Road road_ = Road::NotRun;
    int error_ = 0;
    int exitCode_ = 0;
    std::uint32_t count_ = 0;
    bool progressOpen_ = false;
};

} // namespace dlv
