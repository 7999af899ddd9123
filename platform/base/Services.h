// Services that tests replace: the clock and message boxes. The programs install the real ones
// (the window runtime's message box waits on the calling fiber); tests install doubles.
#pragma once

#include "platform/base/Dates.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace dlv {

class ClockService {
public:
    virtual ~ClockService() = default;
    virtual DayNumber today() const = 0;
    virtual ClockTime now() const = 0; // ClockTime of the time of day
};

// The system clock.
class SystemClock : public ClockService {
public:
    DayNumber today() const override;
    ClockTime now() const override;
};

// A clock that only moves when told; `advance` rolls into the next day.
class FakeClock : public ClockService {
public:
    FakeClock(DayNumber day, ClockTime time) : day_(day), time_(time) {}
    DayNumber today() const override { return day_; }
    ClockTime now() const override { return time_; }
    void set(DayNumber day, ClockTime time) {
        day_ = day;
        time_ = time;
    }
    void advance(ClockTime hundredths);

private:
    DayNumber day_;
    ClockTime time_;
};

ClockService& clock();
void setClock(std::shared_ptr<ClockService> c); // nullptr restores the system clock
DayNumber today();
ClockTime clockNow();

// Message boxes. Buttons are bit flags; the answer is one of them.
enum MessageButton : int {
    ButtonOk = 1,
    ButtonYes = 2,
    ButtonNo = 4,
    ButtonAbort = 8,
    ButtonRetry = 16,
    ButtonIgnore = 32,
    ButtonCancel = 64,
    ButtonHelp = 128,
};

enum class MessageIcon { None, Exclamation, Question, Hand, Asterisk, Information };

struct MessageRequest {
    QString text;    // "|" splits lines
    QString caption;
    MessageIcon icon = MessageIcon::Exclamation;
    int buttons = ButtonOk;
    int defaultButton = ButtonOk;
};

class MessageService {
public:
    virtual ~MessageService() = default;
    // Shows the box and returns the button chosen. The real service waits on the calling logical
    // thread while every other window keeps working.
    virtual int message(const MessageRequest& request) = 0;
    // A stop box: shows the text and ends the program when the user chooses to.
    virtual void stop(const QString& text) = 0;
};

// Prints to standard error and answers the default button (tools without windows, tests).
class ConsoleMessages : public MessageService {
public:
    int message(const MessageRequest& request) override;
    void stop(const QString& text) override;
};

// Records what was shown and answers from a script (front first, then the default button).
class ScriptedMessages : public MessageService {
public:
    struct Shown {
        MessageRequest request;
        int answer;
    };
    int message(const MessageRequest& request) override;
    void stop(const QString& text) override;
    void answerNext(int button) { script_.push_back(button); }
    std::vector<Shown> shown;
    QStringList stops;

private:
    std::vector<int> script_;
};

MessageService& messages();
void setMessages(std::shared_ptr<MessageService> m); // nullptr restores the console service
int message(const QString& text, const QString& caption,
            MessageIcon icon = MessageIcon::Exclamation, int buttons = ButtonOk,
            int defaultButton = ButtonOk);

} // namespace dlv
