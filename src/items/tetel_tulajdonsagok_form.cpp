#include "items/tetel_tulajdonsagok_form.h"

#include <QtWidgets/QLineEdit>

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/field_binder.h"

using master::MasterProfile;

MasterProfile Ttetel_tulajdonsagokForm::Profile()
{
    MasterProfile p;
    p.formName = QStringLiteral("tetel_tulajdonsagokForm");
    p.caption = QStringLiteral("Tétel tulajdonságok");
    p.queryName = QStringLiteral("tetel_tulajdonsagokZQuery");
    // The placeholder row 0 is never listed; line 10 takes the order.
    p.sql = {QStringLiteral("select *"), QStringLiteral("  from tetel_tulajdonsagok"), QStringLiteral("  where kod <> 0")};
    for (int i = 0; i < 7; ++i) p.sql << QString();
    p.sql << QStringLiteral("  order by tulajdonsag");
    p.orderLine = 10;
    p.table = QStringLiteral("tetel_tulajdonsagok");
    p.rightsKey = QStringLiteral("afa");
    p.logCategory = QStringLiteral("TÉTEL TULAJDONSÁG");
    p.logFields = {QStringLiteral("tulajdonsag"), QStringLiteral("ertek_maszk"), QStringLiteral("kod")};
    p.reportNumber = 3;
    p.reportTitle = QStringLiteral("Tétel tulajdonságok");
    p.reportSubtitle = QStringLiteral("/ a lista név sorrendben készült /");
    p.reportColumns = {{QStringLiteral("Tulajdonság"), QStringLiteral("tulajdonsag")},
                       {QStringLiteral("Megjegyzés"), QStringLiteral("megjegyzes")}};
    p.helpPage = 183;
    p.laterForm = true;
    p.firstField = QStringLiteral("tulajdonsag");
    p.columns = master::gridColumns({{QStringLiteral("tulajdonsag"), QStringLiteral("Tulajdonság"), 380}});
    return p;
}

master::MasterHooks Ttetel_tulajdonsagokForm::Hooks(bool* elofordulasokTorlese)
{
    master::MasterHooks h;
    h.pickExtras = [](master::MasterEditor& ed) {
        return QVariantMap{
            {QStringLiteral("KivalasztottMaszk"), ed.query().fieldByName(QStringLiteral("ertek_maszk")).asString()}};
    };
    // Asked after the right, before the standard question; nothing is
    // deleted until both are answered.
    h.undeletableRow = [elofordulasokTorlese](master::MasterEditor& ed) {
        *elofordulasokTorlese = false;
        const platform::db::Result r =
            ed.connection().exec(QStringLiteral("SELECT count(*) FROM tetel_tulajdonsag WHERE tulajdonsag_kod = $1"),
                                 {ed.query().fieldByName(QStringLiteral("kod")).value()});
        const qint64 n = r.rowCount() > 0 && !r.isNull(0, 0) ? r.asInteger(0, 0) : 0;
        if (n <= 0) return QString();
        if (platform::ui::askQuestion(QStringLiteral("Ez a tulajdonság ") + QString::number(n)
                                          + QStringLiteral(" tételnél használatban van!\nTörölni kívánja ezeket az "
                                                           "előfordulásokat is?"),
                                      QStringLiteral("Használatban lévő tulajdonság"))
            != platform::ui::DialogButton::Yes)
            throw platform::db::SilentAbort();
        *elofordulasokTorlese = true;
        return QString();
    };
    h.beforeDelete = [elofordulasokTorlese](master::MasterEditor& ed, platform::db::Connection& conn) {
        if (!*elofordulasokTorlese) return;
        *elofordulasokTorlese = false;
        conn.exec(QStringLiteral("DELETE FROM tetel_tulajdonsag WHERE tulajdonsag_kod = $1"),
                  {ed.query().fieldByName(QStringLiteral("kod")).value()});
    };
    return h;
}

Ttetel_tulajdonsagokForm::Ttetel_tulajdonsagokForm(QWidget* parent, platform::db::Connection* conn)
    : master::MasterForm(Profile(), Hooks(&m_elofordulasokTorlese), parent, conn)
{
    auto& q = editor().query();
    TulajdonsagEdit = new QLineEdit(this);
    TulajdonsagEdit->setObjectName(QStringLiteral("FirstField"));
    platform::ui::bindLineEdit(TulajdonsagEdit, &q, QStringLiteral("tulajdonsag"));
    addEditRow(QStringLiteral("Tulajdonság:"), TulajdonsagEdit, QStringLiteral("tulajdonsag"));
    MegjegyzesEdit = new QLineEdit(this);
    MegjegyzesEdit->setObjectName(QStringLiteral("MegjegyzesEdit"));
    platform::ui::bindLineEdit(MegjegyzesEdit, &q, QStringLiteral("megjegyzes"));
    addEditRow(QStringLiteral("Megjegyzés:"), MegjegyzesEdit, QStringLiteral("megjegyzes"));
    KodEdit = new QLineEdit(this);
    KodEdit->setObjectName(QStringLiteral("KodEdit"));
    KodEdit->setReadOnly(true);
    KodEdit->setFocusPolicy(Qt::NoFocus);
    platform::ui::bindLineEdit(KodEdit, &q, QStringLiteral("kod"));
    addEditRow(QStringLiteral("Kód:"), KodEdit, QStringLiteral("kod"));
    connect(&editor(), &master::MasterEditor::picked, this,
            [this] { KivalasztottMaszk = editor().KivalasztottExtras.value(QStringLiteral("KivalasztottMaszk")).toString(); });
}
