// Spin box stepping the number behind a picture.
#include "platform/ui/PictureSpin.h"

#include "platform/ui/PictureText.h"

#include <QLineEdit>

namespace dlv {

PictureSpin::PictureSpin(QWidget* parent, QString picture, double low, double high, double step)
    : QAbstractSpinBox(parent), picture_(std::move(picture)), low_(low), high_(high), step_(step) {}

void PictureSpin::setValue(const QVariant& v) {
    lineEdit()->setText(showByPicture(picture_, v));
}

std::optional<QVariant> PictureSpin::typedValue() const {
    return readByPicture(picture_, lineEdit()->text(), false);
}

void PictureSpin::setTypedText(const QString& t) {
    lineEdit()->setText(t);
}

void PictureSpin::setRange(double low, double high) {
    low_ = low;
    high_ = high;
}

// Reads the typed text back through the picture, steps it and writes it formatted again; text that
// does not fit counts as 0.
void PictureSpin::stepBy(int steps) {
    auto v = typedValue();
    double n = v ? v->toDouble() : 0;
    const bool isDate = picture_.contains(u'D') || picture_.contains(u'd');
    if (isDate && n <= 0)
        n = 0;
    n += steps * step_;
    // A range applies only when high exceeds low; equal bounds such as 0 and 0 set no limit.
    if (high_ > low_)
        n = std::clamp(n, low_, high_);
    setValue(QVariant(qlonglong(n)));
    // setValue() alone does not call this; a step does, after the new text is in place, so the
    // handler can read it back.
    if (stepped)
        stepped();
}

QAbstractSpinBox::StepEnabled PictureSpin::stepEnabled() const {
    if (isReadOnly())
        return StepNone;
    return StepUpEnabled | StepDownEnabled;
}

} // namespace dlv
