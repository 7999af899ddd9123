// Dialogs that never run a nested event loop: each is shown non-blocking and the calling
// logical thread waits (yields) until it is answered, while every other window keeps working.
//
//   int b = askMessage({.text = "Save?", .caption = "Save Record", .buttons = {"&Yes", "&No"}});
//   QString f = askSaveFile("Export File", "Export Files|*.CSV|All Files|*.*", "export.csv");
//   int item = popupMenu("Insert|Change|Delete|-|~Print"); // 0 when dismissed
#pragma once

#include "platform/ui/WindowDesc.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QPrinter;

namespace dlv {

struct CustomMessage {
    QString text; // "|" splits lines
    QString caption;
    QString icon; // an image name, or "Exclamation", "Question", "Hand", "Asterisk", "Information"
    QStringList buttons{QStringLiteral("&OK")};
    int defaultButton = 1; // 1-based
    bool systemModal = false;
};

class DialogService {
public:
    virtual ~DialogService() = default;
    // 1-based button chosen; 0 when the box was closed otherwise.
    virtual int message(const CustomMessage& m) = 0;
    // The chosen path, empty when cancelled. Asks before replacing an existing file; never
    // changes the working folder.
    virtual QString saveFile(const QString& title, const QString& filter,
                             const QString& proposed) = 0;
    virtual bool printerSetup() = 0;
    virtual std::optional<FontDesc> chooseFont(const FontDesc& initial) = 0;
    // Items separated by "|": "-" a separator, a leading "~" greys one. Returns the chosen
    // item's number (separators not counted), 0 when dismissed. `at` in global pixels; (-1,-1)
    // the mouse position.
    virtual int popup(const QString& items, QPoint at = QPoint(-1, -1)) = 0;
};

// The real dialogs (Qt widgets shown with open()/popup(), answered through PendingDialogs).
class WindowDialogs : public DialogService {
public:
    int message(const CustomMessage& m) override;
    QString saveFile(const QString& title, const QString& filter, const QString& proposed) override;
    bool printerSetup() override;
    std::optional<FontDesc> chooseFont(const FontDesc& initial) override;
    int popup(const QString& items, QPoint at = QPoint(-1, -1)) override;
};

DialogService& dialogs();
void setDialogs(std::shared_ptr<DialogService> d); // nullptr restores WindowDialogs

inline int askMessage(const CustomMessage& m) {
    return dialogs().message(m);
}
inline QString askSaveFile(const QString& title, const QString& filter, const QString& proposed) {
    return dialogs().saveFile(title, filter, proposed);
}
inline int popupMenu(const QString& items, QPoint at = QPoint(-1, -1)) {
    return dialogs().popup(items, at);
}

// The file-dialog filter "Export Files|*.CSV|All Files|*.*" in Qt's form, matching any case.
QString qtFilterOf(const QString& filter);
// The printer every report uses (set up by the printer set-up dialog).
QPrinter& printer();

} // namespace dlv
