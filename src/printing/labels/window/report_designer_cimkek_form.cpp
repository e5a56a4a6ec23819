/*
 * Configures the generic master window as a list of stored label layouts whose chosen row's key
 * can be handed back as text. The static profile feeds the base constructor, and Valasztas wraps
 * the base's pickRow in the pick-mode flag.
 */
#include "printing/labels/window/report_designer_cimkek_form.h"

#include <QtGui/QAction>

#include "printing/labels/cimke_adatok.h"

namespace printing::labels {

// Static because it is evaluated in the constructor's initializer list, before the object exists.
master::MasterProfile TReportDesigner_CimkekForm::Profile()
{
    auto p = master::tableProfile(QStringLiteral("ReportDesigner_CimkekForm"), QStringLiteral("Címke nyomtatványok"),
                                  QStringLiteral("CimkekZQuery"), QStringLiteral("_cimke_fej"), {},
                                  QStringLiteral("CÍMKE TÖRZS"));
    p.sql = CimkeRegiszterSql();
    p.orderLine = 10;
    p.logFields = {QStringLiteral("name"), QStringLiteral("kod")};
    p.columns = master::gridColumns({
        {QStringLiteral("name"), QStringLiteral("Címke név")},
        {QStringLiteral("pageheight"), QStringLiteral("Lap magasság")},
        {QStringLiteral("pagewidth"), QStringLiteral("Lap szélesség")},
        {QStringLiteral("columns"), QStringLiteral("Hasábok")},
        {QStringLiteral("labelheight"), QStringLiteral("Címke magasság")},
        {QStringLiteral("labelwidth"), QStringLiteral("Címke szélesség")},
    });
    return p;
}

TReportDesigner_CimkekForm::TReportDesigner_CimkekForm(TDM& dm, QWidget* parent, platform::db::Connection* conn)
    : master::MasterForm(dm, Profile(), {}, parent, conn)
{
    // The layouts are made in the designer: here they are only chosen or deleted.
    for (QAction* a : {Ujtetel, Rogzites, Visszavonas, Kinyit, Becsuk})
        if (a) a->setVisible(false);
}

QString TReportDesigner_CimkekForm::Valasztas()
{
    // Cleared before the window opens, so that a key from an earlier pick is not read while this
    // one is running.
    ValasztottKod.clear();
    Valaszt = true;
    const pick::PickResult r = pickRow({});
    // The flag covers just the pickRow call, so a later ordinary showing is not in pick mode.
    Valaszt = false;
    ValasztottKod = r.KivalasztottKod;
    return ValasztottKod;
}

} // namespace printing::labels
