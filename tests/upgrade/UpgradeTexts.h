// The upgraders' messages as the user reads them ("caption" newline "text"), for the tests.
#pragma once

#include <QString>

namespace upgradetest {

// Joins caption and text with one newline, the form in which TestConversion::shown() renders
// recorded messages, so expected and shown lists compare as plain strings. Blanks, bars and
// spelling therefore count, and a changed message must be changed here to the letter.
inline QString shownAs(const QString& caption, const QString& text) {
    return caption + QLatin1Char('\n') + text;
}

// Both programs end a conversion with this same text, so a 1.5 file taken through both shows it
// twice.
inline const QString kSuccess =
    shownAs(QStringLiteral("Data Conversion for Dolvan v2.2"),
            QStringLiteral(
                " Data Conversion Successful! | | Your old task list will now work properly| with "
                "Dolvan v2.2. "));
inline const QString kNotV15 = shownAs(
    QStringLiteral("v1.5 Data Conversion"),
    QStringLiteral(" Task List Data Tested... | | This is not a v1.5 data file. | Proceding with "
                   "v2.2 data test... | "));
inline const QString kNotRequired = shownAs(
    QStringLiteral("v2.2 Data Conversion"),
    QStringLiteral(" Task List Data Tested... | | Conversion Is Not Required. | Dolvan v2.2 is "
                   "Ready to Use | "));
// Stands for error 90 and carries no number; other errors go through failed().
inline const QString kDamaged =
    shownAs(QStringLiteral("Data Conversion Not Performed"),
            QStringLiteral(" Task List Data Tested... | | Data file is damaged and | will not be "
                           "converted.| Contact Corvane Software| for assistance. "));

// The failure road for errors other than 90 names the error.
inline QString failed(int code, const QString& errorText) {
    // The code fills %1 and the text %2: failed(5, "Access Denied") gives "Error #5 - Access
    // Denied."
    return shownAs(QStringLiteral("Data Conversion Not Performed"),
                   QStringLiteral(" Task List Data Tested... | | The data was not converted: | "
                                  "Error #%1 - %2.| Your task file is unchanged.| Contact "
                                  "Corvane Software| for assistance. ")
                       .arg(code)
                       .arg(errorText));
}

// Only the opening sentence depends on the code, for instance 3 gives "failed| with exit code 3.";
// the caption and the closing advice are shared by all three cases.
inline QString secondStageFailed(int exitCode) {
    // -1: it could not be started; -2: it crashed.
    const QString what =
        exitCode == -1 ? QStringLiteral(" The v2.2 data conversion (upgrade22) could not be run. ")
        : exitCode == -2
            ? QStringLiteral(" The v2.2 data conversion (upgrade22) failed| and ended abnormally. ")
            : QStringLiteral(" The v2.2 data conversion (upgrade22) failed| with exit code %1. ")
                  .arg(exitCode);
    return shownAs(QStringLiteral("Data Conversion Not Completed"),
                   what + QStringLiteral("| | Your task list will not work properly| with Dolvan "
                                         "v2.2 until upgrade22| has converted it. "));
}

} // namespace upgradetest
