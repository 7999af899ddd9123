// Default and test implementations of the replaceable services.
#include "platform/base/Services.h"

#include <QDateTime>
#include <cstdio>

namespace dlv {
namespace {

// Keeps one clock and one message service for the whole program, each in a slot that is filled
// with its default at first use. The free functions read the slot at every call, so a newly set
// service takes effect at once. Setting null installs a fresh default, so a slot does not become
// empty that way.
std::shared_ptr<ClockService>& clockSlot() {
    static std::shared_ptr<ClockService> c = std::make_shared<SystemClock>();
    return c;
}

std::shared_ptr<MessageService>& messageSlot() {
    static std::shared_ptr<MessageService> m = std::make_shared<ConsoleMessages>();
    return m;
}

} // namespace

DayNumber SystemClock::today() const {
    const QDate d = QDate::currentDate();
    return dayNumberOf(d.year(), d.month(), d.day());
}

ClockTime SystemClock::now() const {
    const QTime t = QTime::currentTime();
    // Milliseconds are cut to hundredths, not rounded: 987 ms gives 98.
    return clockOf(t.hour(), t.minute(), t.second(), t.msec() / 10);
}

void FakeClock::advance(ClockTime hundredths) {
    // Clock times count from 1 at midnight, so whole days are carried on a zero-based count and
    // the 1 is added back. From the last hundredth, kClockPerDay, advancing by 1 gives t ==
    // kClockPerDay: the day rises and the time is 1.
    long long t = static_cast<long long>(time_ - 1) + hundredths;
    while (t >= kClockPerDay) {
        t -= kClockPerDay;
        ++day_;
    }
    time_ = static_cast<ClockTime>(t) + 1;
}

ClockService& clock() {
    return *clockSlot();
}

void setClock(std::shared_ptr<ClockService> c) {
    clockSlot() = c ? std::move(c) : std::make_shared<SystemClock>();
}

DayNumber today() {
    return clock().today();
}

ClockTime clockNow() {
    return clock().now();
}

int ConsoleMessages::message(const MessageRequest& r) {
    QString text = r.text;
    text.replace(u'|', u'\n');
    std::fprintf(stderr, "[%s] %s\n", qPrintable(r.caption), qPrintable(text));
    return r.defaultButton;
}

void ConsoleMessages::stop(const QString& text) {
    std::fprintf(stderr, "[Stop] %s\n", qPrintable(text));
}

int ScriptedMessages::message(const MessageRequest& r) {
    int answer = r.defaultButton;
    // Each scripted answer is used up by one box and is not checked against the buttons offered.
    if (!script_.empty()) {
        answer = script_.front();
        script_.erase(script_.begin());
    }
    shown.push_back({r, answer});
    return answer;
}

void ScriptedMessages::stop(const QString& text) {
    stops.append(text);
}

MessageService& messages() {
    return *messageSlot();
}

void setMessages(std::shared_ptr<MessageService> m) {
    messageSlot() = m ? std::move(m) : std::make_shared<ConsoleMessages>();
}

int message(const QString& text, const QString& caption, MessageIcon icon, int buttons,
            int defaultButton) {
    MessageRequest r;
    r.text = text;
    r.caption = caption;
    r.icon = icon;
    r.buttons = buttons;
    r.defaultButton = defaultButton;
    return messages().message(r);
}

} // namespace dlv
