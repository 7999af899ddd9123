// The print preview window: the pages of a built report with the choice of page, pages across
// and down, zoom, printing all pages or a page list, and leaving without printing. Its position
// and size are kept under "_PreviewWindow_". Runs on the report's thread, which waits.
//
//   ReportPreview p(list);   // the display list must outlive the call
//   p.run();                 // until the user prints or leaves
#pragma once

#include "platform/classlib/WindowProcedure.h"
#include "platform/report/DisplayList.h"

#include <functional>
#include <memory>

namespace dlv {

class ReportPreviewView;

// How a built report is shown. The program shows the preview window; tests install a double
// that looks at the pages and answers as the user would.
class PreviewService {
public:
    virtual ~PreviewService() = default;
    // Shows the pages; returns true when they were printed.
    virtual bool preview(const DisplayList& list, bool userZoom) = 0;
};

PreviewService& previewService();
void setPreviewService(std::shared_ptr<PreviewService> s); // nullptr: the preview window

class ReportPreview : public WindowProcedure {
public:
    explicit ReportPreview(const DisplayList& list, bool userZoom = true);
    ~ReportPreview() override;

    Reply init() override;
    Reply kill() override;
    Reply takeAccepted() override;
    Reply takeNewSelection() override;
    Reply takeWindowEvent() override;

    bool printed() const { return printed_; }
    ReportPreviewView* view() const { return view_; }
    // Prints the pages of the list ("1-3,5"; blank: all) to the program's printer: a real
    // printer, or the text-only printer to a file chosen in the save dialog. Failures are shown
    // in a message; returns true when the pages were printed.
    bool printPages(const QString& pageList);

    static WindowDesc describe();

private:
    void applyControls();
    void showPageText();
    void layoutView();

    const DisplayList& list_;
    bool userZoom_;
    bool printed_ = false;
    ReportPreviewView* view_ = nullptr;
    int page_ = 1;
    int across_ = 1;
    int down_ = 1;
    QString zoom_ = QStringLiteral("Whole Page");
    QString pageList_;
    std::unique_ptr<QObject> sizer_;
};

} // namespace dlv
