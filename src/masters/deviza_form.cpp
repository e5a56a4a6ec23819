#include "masters/deviza_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

#include "platform/ui/action_boundary.h"
#include "platform/widgets/field_binder.h"

using master::MasterProfile;

const QVariantList& TDevizaForm::KerekitesErtekek()
{
    static const QVariantList values = {0, 1, 2, -50, -500};
    return values;
}

const QStringList& TDevizaForm::KerekitesNevek()
{
    static const QStringList names = {QStringLiteral("egészre"), QStringLiteral("egy tizedes"),
                                      QStringLiteral("két tizedes"), QStringLiteral("5 egységre"),
                                      QStringLiteral("5 egységre (csak készpénzes fizetéskor)")};
    return names;
}

MasterProfile TDevizaForm::Profile()
{
    MasterProfile p;
    p.formName = QStringLiteral("DevizaForm");
    p.caption = QStringLiteral("Deviza törzs");
    p.queryName = QStringLiteral("DevizaZQuery");
    p.sql = {QStringLiteral("select *"), QStringLiteral("  from deviza")};
    for (int i = 2; i <= 9; ++i) p.sql << QString();
    p.sql << QStringLiteral("  order by nev");
    p.orderLine = 10;
    p.table = QStringLiteral("deviza");
    p.keyField = QStringLiteral("nev");
    p.rightsKey = QStringLiteral("fizmod");
    p.logCategory = QStringLiteral("DEVIZA");
    p.logFields = {QStringLiteral("nev")};
    p.mandatory = {{QStringLiteral("nev"), QStringLiteral("A deviza kód mező nem maradhat üresen!")}};
    p.reportNumber = 2;
    p.reportTitle = QStringLiteral("Deviza törzs");
    p.reportSubtitle = QStringLiteral("/ a lista magyarnyelvű megnevezés alfebetikus sorrendjében készült /");
    p.reportColumns = {{QStringLiteral("Deviza kód"), QStringLiteral("nev")},
                       {QStringLiteral("Megjegyzés"), QStringLiteral("megjegyzes")}};
    p.helpPage = 315;
    p.lookupTable = QStringLiteral("deviza");
    p.firstField = QStringLiteral("nev");
    p.columns = master::gridColumns({{QStringLiteral("nev"), QStringLiteral("Deviza kód")},
                                     {QStringLiteral("megjegyzes"), QStringLiteral("Megjegyzés")}});
    return p;
}

TDevizaForm::TDevizaForm(QWidget* parent, platform::db::Connection* conn)
    : masters::MasterWindow(Profile(), {}, parent, conn)
{
    auto& q = editor().query();
    // This list has no export.
    PopupMenu->removeAction(Export);
    Export->setEnabled(false);
    FirstField = new QLineEdit(this);
    FirstField->setObjectName(QStringLiteral("FirstField"));
    platform::ui::bindLineEdit(FirstField, &q, QStringLiteral("nev"));
    addEditRow(QStringLiteral("Deviza kód:"), FirstField, QStringLiteral("nev"));
    MegjegyzesEdit = new QLineEdit(this);
    MegjegyzesEdit->setObjectName(QStringLiteral("MegjegyzesEdit"));
    platform::ui::bindLineEdit(MegjegyzesEdit, &q, QStringLiteral("megjegyzes"));
    addEditRow(QStringLiteral("Megjegyzés:"), MegjegyzesEdit, QStringLiteral("megjegyzes"));
    KerekitesCombo = new QComboBox(this);
    KerekitesCombo->setObjectName(QStringLiteral("KerekitesCombo"));
    KerekitesCombo->setEditable(false);
    platform::ui::bindValueCombo(KerekitesCombo, &q, QStringLiteral("bizonylat_vegosszeg_kerekites"), KerekitesNevek(),
                                 KerekitesErtekek());
    addEditRow(QStringLiteral("Bizonylat végösszeg-kerekítés tizedes jegyei:"), KerekitesCombo,
               QStringLiteral("bizonylat_vegosszeg_kerekites"));
}

pick::PickResult TDevizaForm::pickRow(const pick::PickRequest& request)
{
    pick::PickRequest rest = request;
    m_kezdoKod = rest.presets.take(QStringLiteral("KezdoKod")).toString();
    const pick::PickResult r = masters::MasterWindow::pickRow(rest);
    m_kezdoKod.clear();
    return r;
}

void TDevizaForm::FormShow()
{
    masters::MasterWindow::FormShow();
    if (editor().KivalasztoMod && !m_kezdoKod.isEmpty())
        platform::ui::runAction([this] {
            editor().query().locate(QStringLiteral("nev"), m_kezdoKod,
                                    platform::db::LocateOptions(platform::db::LocateOption::CaseInsensitive)
                                        | platform::db::LocateOption::PartialKey);
        });
}
