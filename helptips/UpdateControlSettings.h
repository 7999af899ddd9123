// The window "Update Control Settings": the settings of one piece of a tip (a button's tooltip
// and call, a text's font, a link's tooltip and target), stored into the tip's settings list on
// OK. It runs on the tip window's thread, which waits until it closes.
#pragma once

#include "helptips/TipState.h"
#include "platform/classlib/WindowProcedure.h"

#include <vector>

class UpdateControlSettings : public dlv::WindowProcedure {
public:
    UpdateControlSettings(TipState& state, const TipPiece& piece);

    dlv::Reply init() override;
    dlv::Reply kill() override;
    dlv::Reply takeAccepted() override;

    static dlv::WindowDesc describe();

    // One tip of the file, offered as a link target.
    struct LinkTip {
        QString control, procedure, type;
    };

private:
    void LoadLinkTipList();
    void BuildSettingsFields();
    void showCallFields();
    bool StoreControlSettings();
    void store(const QString& prop, const QString& value);

    TipState& s_;
    TipPiece piece_;
    QString type_;
    std::vector<LinkTip> LinkTipList;
    // The fields' values.
    QString tooltip_, callType_, command_, message_, thread_, helpFile_, helpTopic_, font_;
    QString linkControl_, linkProcedure_;
};
