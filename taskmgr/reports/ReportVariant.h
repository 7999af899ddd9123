// What the two builds' reports differ by: the paper, and the US build's completion-date lines
// and date pictures. Each build's variant unit defines buildReportVariant().
#pragma once

#include "platform/report/ReportDesc.h"

struct ReportVariant {
    dlv::Paper paper = dlv::Paper::A4;
    // The US build: Letter frames, "Completed On:" in seven more reports, its date pictures.
    bool us = false;
};

// The build's own settings (taskmgr/variant/VariantA4.cpp or VariantLetter.cpp).
const ReportVariant& buildReportVariant();
// The settings the reports use: the build's, unless a test put others in place.
const ReportVariant& reportVariant();
void setReportVariant(const ReportVariant* v); // nullptr: the build's again
