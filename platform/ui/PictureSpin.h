// A spin box over a number shown by a display picture (a date spun by days, a count).
#pragma once

#include <QAbstractSpinBox>
#include <QVariant>
#include <optional>

namespace dlv {

class PictureSpin : public QAbstractSpinBox {
public:
    PictureSpin(QWidget* parent, QString picture, double low, double high, double step);
    void setValue(const QVariant& v);
    // The value the typed text stands for; nothing when it does not fit the picture.
    std::optional<QVariant> typedValue() const;
    void setTypedText(const QString& t);
    void setRange(double low, double high);
    void stepBy(int steps) override;
    std::function<void()> stepped; // the user stepped the value

protected:
    StepEnabled stepEnabled() const override;

private:
    QString picture_;
    double low_, high_, step_;
};

} // namespace dlv
