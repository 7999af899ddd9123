// What one tip window holds: its own copy of the request, its tip and link file declarations
// with their record buffers, the copies taken when the tip was read, its pieces and settings and
// its layout state. Nothing of it is shared with another tip window.
#pragma once

#include "helptips/Kelvor.h"
#include "helptips/TipFile.h"
#include "helptips/TipMarkup.h"

#include <QString>

// The facility's settings shared by all tip windows.
extern int TipColor;           // 0: the default light yellow 0xECFFFE
extern QString MissingTipText; // blank: "No Help for This Topic"

inline constexpr int DefaultTipColor = 0xECFFFE;
inline constexpr int EventBuildTip = 1024;
inline constexpr int FormattingRegion = 200;
inline constexpr int ClickRegion = 201;

enum class TipSave { Insert, Change, Delete };

struct TipState {
    explicit TipState(const TipRequest& r)
        : request(r), tip(tipFileLayout(), r.TipFileName),
          link(tipLinkFileLayout(), r.TipFileName) {}

    TipRequest request;
    dlv::RecordFile tip;  // the tip on show
    dlv::RecordFile link; // walked for the list of link targets
    bool tipOpen = false;
    bool linkOpen = false;

    TipSave save = TipSave::Change;
    TipRecord copy{};    // the key and flag fields as read
    QString copyHelpTip; // the three memos as read
    QString copySettings;
    QString copyOther;

    QString helpTip;      // the markup as edited (?KLV:HELPTIP)
    QString settingsText; // the window's copy of the settings text
    QString other;        // the "other" memo of the buffer (width bytes)

    int tipWidth = DefaultTipWidth;
    int windowHeight = 0;
    int left = 0;
    int top = 0;

    bool built = false;
    TipPieces pieces;
    TipSettings settings;
    int nextControl = FirstPieceControl;

    bool editMode = false;
    bool formatting = false;
    int selectedPiece = 0; // the piece's control number in the list, 0 none

    TipRecord& record() { return tip.record<TipRecord>(); }
    // The tip was read as the tip of a whole control type: its stored names are blank.
    bool readAsTypeTip() const {
        return save != TipSave::Insert && copy.PROCEDURENAME.isBlank() &&
               copy.CONTROLNAME.isBlank();
    }
};
