// The data module's changes to printed document bands: the language labels'
// places and properties.

#include "data/dm.h"
#include "data/print_support.h"
#include "data/ini_funct_themes.h"
#include "platform/report/report.h"

// ---------------------------------------------------------------- printed document bands

bool PrintSupportService::RefresReports_bizonylat_item(int bizonylatFajta, platform::report::Band& band)
{
    using platform::report::mmToPx;
    using platform::report::pxToMm;
    const platform::report::Report& report = band.report();
    // The width between the margins: a page 210 mm wide with margins of 10 mm leaves 190. The plan
    // works in pixels, so measures are converted on the way in and back again below.
    const double widthMm = report.pageSize().width() - report.margins.left - report.margins.right;
    // Labels that are switched off are not offered to the plan.
    std::vector<TReportLabelState> labels;
    for (const auto& c : band.controls())
        if (c->kind == platform::report::ControlKind::Label && c->enabled)
            labels.push_back({c->name, c->tag, true, mmToPx(c->geometry.left()), mmToPx(c->geometry.width())});
    for (const TReportLabelPlacement& step : Reports_bizonylatPlan(m_dm, bizonylatFajta, mmToPx(widthMm), labels)) {
        platform::report::Control* c = band.control(step.name);
        // A step for a control that the band does not have is passed over.
        if (!c) continue;
        c->enabled = step.enabled;
        // A label that the plan switches off keeps its old place, caption and font.
        if (!step.enabled) continue;
        c->geometry.moveLeft(pxToMm(step.left));
        c->geometry.setWidth(pxToMm(step.width));
        // An empty caption or font name in the step means that the label's own stays.
        if (!step.caption.isEmpty()) c->caption = step.caption;
        if (!step.fontName.isEmpty()) c->font.setFamily(step.fontName);
    }
    return true;
}

bool PrintSupportService::CopyReports_bizonylat_items_prop(platform::report::Band& from, platform::report::Band& to)
{
    // Labels are paired by tag, not by name, and a label in `from` serves every label in `to` with
    // the same tag. Labels without a partner are left as they are.
    for (const auto& a : from.controls())
        if (a->kind == platform::report::ControlKind::Label)
            for (const auto& b : to.controls())
                if (b->kind == platform::report::ControlKind::Label && b->tag == a->tag)
                    IniFunct::CopyQRLabelLayout(*a, *b);
    return true;
}

bool PrintSupportService::MoveReports_bizonylat_items(platform::report::Band& child, platform::report::Band& band)
{
    // The names are collected first because moving a control changes the list being walked.
    // Controls other than labels stay in the child band, which is then switched off as a whole.
    QStringList names;
    for (const auto& c : child.controls())
        if (c->kind == platform::report::ControlKind::Label) names << c->name;
    for (const QString& name : names) child.moveControlTo(name, band);
    child.enabled = false;
    return true;
}

// The printed document bands are PrintSupportService's.
bool TDM::RefresReports_bizonylat_item(int bizonylatFajta, platform::report::Band& band)
{
    return printSupportOf(*this).RefresReports_bizonylat_item(bizonylatFajta, band);
}

bool TDM::CopyReports_bizonylat_items_prop(platform::report::Band& from, platform::report::Band& to)
{
    return printSupportOf(*this).CopyReports_bizonylat_items_prop(from, to);
}

bool TDM::MoveReports_bizonylat_items(platform::report::Band& child, platform::report::Band& band)
{
    return printSupportOf(*this).MoveReports_bizonylat_items(child, band);
}
