// The upgraders' progress window and how it is kept painted while the body runs.
#include "upgrade/ConvertProgressWindow.h"

#include "platform/threads/LetOthersRun.h"
#include "platform/ui/Ctl.h"
#include "platform/ui/Window.h"

namespace dlv {

namespace {
// Often enough to look live, seldom enough to cost nothing against the record work.
constexpr int kPaintEveryMs = 50;
} // namespace

ConvertProgressWindow::ConvertProgressWindow() = default;

ConvertProgressWindow::~ConvertProgressWindow() {
    close();
}

WindowDesc ConvertProgressWindow::describe(const QString& title, std::uint32_t& count) {
    WindowDesc w;
    w.caption = title;
    w.at = {-1, -1, 107, 33};
    w.font = {QStringLiteral("MS Sans Serif"), 8};
    w.kind = WindowKind::Dialog;
    w.add(Ctl::string(QStringLiteral("?String1"), {6, 12, 62, 10},
                      QStringLiteral("Converting Task #:")));
    w.add(Ctl::string(countUse(), {68, 12, 34, 10})
              .right()
              .picture(QStringLiteral("n8"))
              .bind(bind(count)));
    return w;
}

void ConvertProgressWindow::open(const QString& title) {
    close();
    count_ = 0;
    window_ = std::make_unique<Window>(describe(title, count_), QStringLiteral("PROGRESS"));
    window_->open();
    window_->display();
    sinceYield_.start();
    letThePaintRun();
}

void ConvertProgressWindow::show(std::uint32_t count) {
    count_ = count;
    if (!window_)
        return;
    window_->display(window_->number(countUse()));
    if (sinceYield_.elapsed() >= kPaintEveryMs)
        letThePaintRun();
}

void ConvertProgressWindow::close() {
    if (!window_)
        return;
    window_->close();
    window_.reset();
}

void ConvertProgressWindow::letThePaintRun() {
    sinceYield_.restart();
    // Resumed from the event loop once the events queued so far (paints included) are handled.
    letOthersRun();
}

} // namespace dlv
