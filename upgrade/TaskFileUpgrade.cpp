// The shared body of the task-file upgraders and its error test.
#include "upgrade/TaskFileUpgrade.h"

#include "platform/base/Services.h"
#include "platform/records/RecordErrors.h"
#include "platform/records/RecordFile.h"
#include "upgrade/UpgradeProgress.h"

#include <QFileInfo>
#include <memory>

namespace dlv {

TaskFileUpgrade::TaskFileUpgrade(Plan plan, UpgradeProgress& progress)
    : plan_(std::move(plan)), progress_(progress) {}

TaskFileUpgrade::~TaskFileUpgrade() = default;

QString TaskFileUpgrade::damagedText() {
    return QStringLiteral(" Task List Data Tested... | | Data file is damaged and | will not be "
                          "converted.| Contact Corvane Software| for assistance. ");
}

QString TaskFileUpgrade::failedText(int code, const QString& errorText) {
    return QStringLiteral(" Task List Data Tested... | | The data was not converted: | Error #%1 - "
                          "%2.| Your task file is unchanged.| Contact Corvane Software| for "
                          "assistance. ")
        .arg(code)
        .arg(errorText);
}

void TaskFileUpgrade::showMessage(const QString& caption, const QString& text) {
    MessageRequest r;
    r.text = text;
    r.caption = caption;
    r.icon = MessageIcon::None; // the programs' message service shows the program's own icon
    r.buttons = ButtonOk;
    r.defaultButton = ButtonOk;
    messages().message(r);
}

void TaskFileUpgrade::deleteFiles(const QStringList& names) {
    // Names resolve ignoring case in the working folder; a missing file or a refused deletion
    // is no reason to stop.
    for (const QString& n : names)
        RecordFile::removeFile(n);
}

void TaskFileUpgrade::closeFiles() {
    // Closing ends the streamed transaction, so no message box waits while one is open.
    if (work_ && work_->isOpen())
        work_->close();
    if (old_ && old_->isOpen())
        old_->close();
}

int TaskFileUpgrade::fail(int error, const QString& errorText) {
    closeFiles();
    error_ = error;
    exitCode_ = 1;
    if (error == RecordError::FileSystemError) {
        road_ = Road::Damaged;
        showMessage(damagedCaption(), damagedText());
    } else {
        road_ = Road::Failed;
        showMessage(damagedCaption(),
                    failedText(error, errorText.isEmpty() ? recordErrorText(error) : errorText));
    }
    return 1;
}

int TaskFileUpgrade::check(int error, Step step, const QString& errorText) {
    if (error == 0)
        return 0;
    // Only a missing task file or one of another layout means "not the file this program
    // converts"; every other failure (sharing refused, disk full, a failed key build) stops the
    // conversion with the task file as it was.
    if (step == Step::OpenOld &&
        (error == RecordError::FileNotFound || error == RecordError::InvalidRecordDeclaration)) {
        closeFiles();
        road_ = Road::NotThisLayout;
        error_ = 0;
        exitCode_ = notThisLayout();
        return 1;
    }
    return fail(error, errorText);
}

int TaskFileUpgrade::run() {
    road_ = Road::NotRun;
    error_ = 0;
    exitCode_ = 0;
    count_ = 0;
    body();
    // The progress window stays up until the last message has been answered.
    if (progressOpen_) {
        progress_.close();
        progressOpen_ = false;
    }
    return exitCode_;
}

void TaskFileUpgrade::body() {
    // Program-wide buffers: the upgraders have one thread.
    auto oldFile = std::make_unique<RecordFile>(*plan_.oldLayout, plan_.oldFile);
    auto workFile = std::make_unique<RecordFile>(*plan_.newLayout, plan_.workFile);
    oldFile->setProgramWide(true);
    workFile->setProgramWide(true);
    old_ = oldFile.get();
    work_ = workFile.get();
    // Whichever road the body leaves by, the files are closed before they go.
    struct Forget {
        TaskFileUpgrade* self;
        ~Forget() {
            self->closeFiles();
            self->old_ = nullptr;
            self->work_ = nullptr;
        }
    } forget{this};

    // The backup copy is taken on every run. A missing task file leaves no backup and is
    // noticed at the open; a task file that exists but cannot be backed up is not converted.
    int e = RecordFile::copyFile(plan_.backupSource, plan_.backupName);
    if (e == RecordError::FileNotFound &&
        !QFileInfo::exists(RecordFile::resolve(plan_.backupSource)))
        e = 0;
    if (check(e, Step::BackUp))
        return;

    // Others may read the task file meanwhile, but not write it.
    e = old_->open(OpenMode::DenyWrite);
    if (check(e, Step::OpenOld, old_->lastErrorText()))
        return;
    e = old_->setPhysical();
    if (check(e, Step::Other, old_->lastErrorText()))
        return;
    // A work file left by a broken run is replaced by an empty one.
    e = work_->create();
    if (check(e, Step::Other, work_->lastErrorText()))
        return;
    e = work_->open(OpenMode::DenyWrite);
    if (check(e, Step::Other, work_->lastErrorText()))
        return;
    // Streamed access: the records go in as one batch, without key maintenance.
    e = old_->stream();
    if (check(e, Step::Other, old_->lastErrorText()))
        return;
    e = work_->stream();
    if (check(e, Step::Other, work_->lastErrorText()))
        return;
    progress_.open(plan_.progressTitle);
    progressOpen_ = true;
    progress_.show(count_);
    // Any read error but the end of the file ends the loop too, so no record is appended
    // twice.
    for (;;) {
        e = old_->next();
        if (e == RecordError::NotAvailable)
            break;
        if (check(e, Step::Other, old_->lastErrorText()))
            return;
        work_->clearBuffer();
        convertRecord(*old_, *work_);
        e = work_->append();
        if (check(e, Step::Other, work_->lastErrorText()))
            return;
        ++count_;
        progress_.show(count_);
    }
    // All keys are built once, after the last record.
    e = old_->flush();
    if (check(e, Step::Other, old_->lastErrorText()))
        return;
    e = work_->flush();
    if (check(e, Step::Other, work_->lastErrorText()))
        return;
    e = work_->buildKeys();
    if (check(e, Step::Other, work_->lastErrorText()))
        return;
    closeFiles();
    // The copy replaces the task file atomically or not at all; the work file goes only
    // once the task file holds the converted records.
    e = RecordFile::copyFile(plan_.workFile, plan_.finalTarget);
    if (check(e, Step::Other))
        return;
    RecordFile::removeFile(plan_.workFile);
    road_ = Road::Converted;
    deleteFiles(plan_.deletedAfterConversion);
    exitCode_ = converted();
}

} // namespace dlv
