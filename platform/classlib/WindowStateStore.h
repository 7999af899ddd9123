// Window positions kept in an INI file: one section per procedure, keys Maximize, XPos, YPos,
// Width and Height, restored when the window opens and saved when it closes.
//
//   setWindowStateStore(std::make_shared<WindowStateStore>("DLV22.INI")); // ProgramMain
//   windowStateStore()->restore(window(), "KVViewToo");
#pragma once

#include <QString>
#include <memory>

namespace dlv {

class Window;

class WindowStateStore {
public:
    explicit WindowStateStore(QString iniFile);
    const QString& file() const { return file_; }
    // Nothing happens when the section holds no position.
    bool restore(Window& w, const QString& section) const;
    void save(const Window& w, const QString& section) const;

private:
    QString file_;
};

// The program's store (none until ProgramMain opens one; then procedures use it).
WindowStateStore* windowStateStore();
void setWindowStateStore(std::shared_ptr<WindowStateStore> s);

} // namespace dlv
