#include "masters/iso_statusz_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

#include "platform/widgets/field_binder.h"

using master::MasterProfile;

MasterProfile TISO_statuszForm::Profile()
{
    MasterProfile p;
    p.formName = QStringLiteral("ISO_statuszForm");
    p.caption = QStringLiteral("Szállítók ISO besorolási státuszai");
    p.queryName = QStringLiteral("ISO_statuszZQuery");
    p.sql = {QStringLiteral("select *"), QStringLiteral("  from ISO_statusz"), QStringLiteral("  where (kod <> 0)")};
    for (int i = 0; i < 8; ++i) p.sql << QString();
    p.orderLine = 10;
    p.table = QStringLiteral("iso_statusz");
    p.rightsKey = QStringLiteral("iso");
    p.logCategory = QStringLiteral("ISO STÁTUSZ");
    p.logFields = {QStringLiteral("Lang_%1"), QStringLiteral("kod")};
    p.mandatory = {{QStringLiteral("lang_0000040e"), QStringLiteral("A státusz leírása mező nem maradhat üresen!")}};
    p.reportNumber = 5;
    p.reportTitle = QStringLiteral("Szállítók ISO besorolási státuszai");
    p.reportSubtitle = QStringLiteral("/ a lista magyarnyelvű státusz leírás alfebetikus sorrendjében készült /");
    p.reportColumns = {{QStringLiteral("Státusz leírása"), QStringLiteral("lang_0000040e")},
                       {QStringLiteral("Státusz leírása (angolul)"), QStringLiteral("lang_00000409")},
                       {QStringLiteral("Státusz leírása (németül)"), QStringLiteral("lang_00000407")},
                       {QStringLiteral("Engedélyezett"), QStringLiteral("engedely_szoveg")}};
    p.helpPage = 311;
    p.lookupTable = QStringLiteral("iso_statusz");
    p.multilingual = true;
    p.firstField = QStringLiteral("lang_0000040e");
    p.calcFields = {{QStringLiteral("engedely_szoveg"), platform::db::FieldType::String}};
    p.columns = master::gridColumns({
        {QStringLiteral("lang_0000040e"), QStringLiteral("Státusz leírása")},
        {QStringLiteral("lang_00000409"), QStringLiteral("Státusz leírása (angolul)")},
        {QStringLiteral("lang_00000407"), QStringLiteral("Státusz leírása (németül)")},
        {QStringLiteral("engedely_szoveg"), QStringLiteral("Engedély")},
    });
    return p;
}

master::MasterHooks TISO_statuszForm::Hooks()
{
    master::MasterHooks h;
    h.calcFields = [](platform::db::Dataset& ds) {
        ds.fieldByName(QStringLiteral("engedely_szoveg"))
            .setValue(ds.fieldByName(QStringLiteral("engedely")).asInteger() == 1 ? QStringLiteral("Engedélyezett")
                                                                                    : QStringLiteral("-"));
    };
    return h;
}

TISO_statuszForm::TISO_statuszForm(QWidget* parent, platform::db::Connection* conn)
    : masters::MasterWindow(Profile(), Hooks(), parent, conn)
{
    // This list has no export.
    PopupMenu->removeAction(Export);
    Export->setEnabled(false);
    FirstField = addNameRow(QStringLiteral("Státusz leírása:"), NyelvButton);
    EngedelyCheck = addCheckRow(QStringLiteral("Engedély"), QStringLiteral("engedely"), QStringLiteral("EngedelyCheck"));
}
