// The right-click menu's tip item of a list.
#include "common/ListTipItem.h"

#include "platform/classlib/BrowseList.h"

using namespace dlv;

// Appends a separator and a help entry to the list's menu and sets its popupChosen handler, which
// keeps `help` by reference and tests it at each choice, so the owning pointer must outlive the
// handler.
void addListTipItem(BrowseList& list, const std::unique_ptr<WindowHelp>& help, const QString& use) {
    list.addPopupItem(QStringLiteral("kvseparator"), QStringLiteral("-"));
    list.addPopupItem(QStringLiteral("whatsthis"), QStringLiteral("&What's This?"));
    list.popupChosen = [&help, use](const QString& name) {
        if (name == QLatin1String("whatsthis") && help)
            help->showListTip(use);
    };
}
