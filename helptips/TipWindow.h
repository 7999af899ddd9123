// The tip window: finds the requested tip in the tip file, shows it beside the control that
// asked, follows its links (with a back and forward history) and carries out its buttons, and
// closes when it loses the focus. Alt+E and Alt+C lead into tip editing where allowed.
#pragma once

#include "helptips/TipEditing.h"
#include "helptips/TipLayout.h"
#include "helptips/TipState.h"
#include "platform/classlib/WindowProcedure.h"

#include <memory>
#include <vector>

class TipWindow : public dlv::WindowProcedure {
public:
    explicit TipWindow(const TipRequest& request);
    ~TipWindow() override;

    dlv::Reply init() override;
    dlv::Reply kill() override;
    dlv::Reply takeEvent() override;
    dlv::Reply takeWindowEvent() override;
    dlv::Reply takeAccepted() override;

    static dlv::WindowDesc describe();

    // For the tests: what the window holds.
    const TipState& state() const { return s_; }
    int historySize() const { return int(history_.size()); }
    int historyPosition() const { return historyPos_; }

private:
    struct HistoryEntry {
        QString procedure, control, type;
        bool operator==(const HistoryEntry&) const = default;
    };

    bool OpenTipFiles();
    void ReadTip();
    void PlaceTipWindow();
    void updateArrows();
    void RefreshTipWindow();
    void TakeTipControlEvent();
    void followWebLink(const QString& text);
    void followTipLink(const TipPiece& link);
    void pressTipButton(const TipPiece& button);
    void goBack();
    void goForward();
    void showRequested();
    void CloseTipWindow();
    HistoryEntry current() const;
    void setRequest(const HistoryEntry& e);
    bool ownThread() const;

    TipState s_;
    std::unique_ptr<TipLayout> layout_;
    std::unique_ptr<TipEditing> editing_;
    std::vector<HistoryEntry> history_;
    HistoryEntry historyBuffer_;
    int historyPos_ = 0;
    QString pendingHelpFile_;
    QString pendingHelpTopic_;
    bool kelvorCall_ = false;
    bool lossPosted_ = false;
    bool firstOpen_ = true;
};

// Runs the tip window for a request on the calling thread until it closes.
void RunTipWindow(TipRequest request);
