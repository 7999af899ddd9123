// The tip markup and the settings text: a tip's display lines become a list of pieces (text,
// rules, buttons, bullets, web links, tip links and their click regions); the settings text
// becomes a list of per-piece settings and is written back in the same bracketed form.
#pragma once

#include "platform/ui/WindowDesc.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// One piece of a shown tip (`TipControls`). The run-time control of the piece numbered k is
// control 299 + k.
struct TipPiece {
    QString name; // settings refer to a piece by it: "S  1", "B1", "HTTP1", "LNK1", "Region1"
    QString type; // "String", "Line", "BUTTON", "BULLET", "HTTP", "LNK", "REGION"
    QString text; // text pieces and link texts; blank for rules, buttons and bullets
    int controlNumber = 0; // 1-based position in parse order
    int line = 0;          // the display line it comes from, from 1
};

// One setting (`TipSettings`), keyed by piece name and property.
struct TipSetting {
    QString controlName; // up to 20
    QString prop;        // "TOOLTIP", "CALL", "FONT", "LINKTIPPROC", "LINKTIPCTL"; up to 20
    QString setting;     // up to 60
    QString text;        // the text of the piece it was last attached to, up to 80
};

using TipPieces = std::vector<TipPiece>;
using TipSettings = std::vector<TipSetting>;

inline constexpr int FirstPieceControl = 300;
inline constexpr QChar SettingEnd = QChar(0xAB); // ends each entry of the settings text

// The markup of the display lines, in order. Every incomplete tag calls `incomplete` with its
// line number; the tag is left out and the rest is read.
TipPieces ParseTipText(const QStringList& lines, const std::function<void(int line)>& incomplete);

// The settings text read into a list (entries of "LINKPROC" and "LINKCTL" are dropped).
TipSettings ParseTipSettings(const QString& text);
// The list written as a settings text, cut at 10000 characters.
QString SaveTipSettings(const TipSettings& settings);
// Replaces the entry of the same piece and property, or adds it in key order.
void StoreTipSetting(TipSettings& settings, const TipSetting& entry);
// The value of a piece's property; empty when it has none.
QString tipSettingOf(const TipSettings& settings, const QString& piece, const QString& prop);
bool hasTipSetting(const TipSettings& settings, const QString& piece, const QString& prop);

// After the markup changed: each setting whose piece is gone or now holds another text moves to
// the first piece (in name order) holding the setting's recorded text; a setting left without a
// piece is dropped. The pieces end sorted by control number.
void RelinkTipSettings(TipSettings& settings, TipPieces& pieces);
// Records in each setting the first 80 characters of its piece's text. The pieces end sorted by
// name.
void RecordSettingTexts(TipSettings& settings, TipPieces& pieces);

void sortPiecesByName(TipPieces& pieces);
void sortPiecesByNumber(TipPieces& pieces);
// The piece of control number `control` (299 + its number), or nullptr.
const TipPiece* pieceOfControl(const TipPieces& pieces, int control);

// A "FONT" value split at its commas: typeface, size, colour (0x00BBGGRR) and style (weight
// plus 0x1000 italic, 0x2000 underline); missing or non-numeric parts count as 0.
struct TipFont {
    QString face;
    int size = 0;
    int color = 0;
    int style = 0;
};
TipFont SplitTipFontSetting(const QString& value);
QString joinTipFont(const TipFont& f);
dlv::FontDesc fontDescOf(const TipFont& f);
TipFont tipFontOf(const dlv::FontDesc& f);

// The tip width held in the first two bytes (low byte first) of the "other" notes, each held as
// one character. A width outside 271..799 becomes 270 and is written back into those bytes.
int LoadTipWidth(QString& other);
void storeTipWidth(QString& other, int width);
inline constexpr int DefaultTipWidth = 270;

// The link target named by a link's text when it has no settings: its first 50 characters
// without any blank.
QString SqueezeLinkTarget(const QString& linkText);
