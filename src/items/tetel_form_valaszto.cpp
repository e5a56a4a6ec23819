#include "items/tetel_form_valaszto.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>

#include "data/dm.h"
#include "platform/widgets/field_binder.h"

namespace items {

TTetelForm_::TTetelForm_(TDM& dm, QWidget* parent) : TTetelForm(dm, parent), m_dm(dm)
{
    setObjectName(QStringLiteral("TetelForm_"));
    setWindowTitle(QStringLiteral("Tételtörzs"));
    TetelTorzs& t = torzs();
    // Its own statement file, and the side grid by free stock only.
    t.sqlFajlNev = QStringLiteral("TetelForm__TetelZQuery.SQL");
    t.csakSzabadKeszletOldalt = true;

    // The packaging unit: typed, or chosen from the values already used.
    DBComboBox_csomagolasi_egyseg = new QComboBox(TabSheet_adatok);
    DBComboBox_csomagolasi_egyseg->setObjectName(QStringLiteral("DBComboBox_csomagolasi_egyseg"));
    DBComboBox_csomagolasi_egyseg->setEditable(true);
    DBComboBox_csomagolasi_egyseg->setToolTip(QStringLiteral("Csomagolási egység"));
    DBComboBox_csomagolasi_egyseg->lineEdit()->setMaxLength(15);
    platform::ui::bindLineEdit(DBComboBox_csomagolasi_egyseg->lineEdit(), &t.TetelZQuery(),
                               QStringLiteral("csomagolasi_egyseg"));
    if (auto* adatok = qobject_cast<QFormLayout*>(TabSheet_adatok->layout()))
        adatok->addRow(QStringLiteral("Csom. egys.:"), DBComboBox_csomagolasi_egyseg);

    // After the item window's own reaction to the row.
    connect(&t.TetelZQuery(), &platform::db::Dataset::currentChanged, this, [this](int) { fulak(); });
    fulak();
}

void TTetelForm_::fulak()
{
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet_termekdij), false);
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet_tulajdonsagok), true);
}

void TTetelForm_::FormShow()
{
    TTetelForm::FormShow();
    const QString current = DBComboBox_csomagolasi_egyseg->lineEdit()->text();
    DBComboBox_csomagolasi_egyseg->blockSignals(true);
    DBComboBox_csomagolasi_egyseg->clear();
    DBComboBox_csomagolasi_egyseg->addItems(m_dm.GetSQLResultList(QStringLiteral(
        "SELECT csomagolasi_egyseg FROM tetel GROUP BY csomagolasi_egyseg ORDER BY csomagolasi_egyseg")));
    DBComboBox_csomagolasi_egyseg->setEditText(current);
    DBComboBox_csomagolasi_egyseg->blockSignals(false);
    fulak();
}

QString TTetelForm_::kapcsoltValasztas(const QString& kod)
{
    TetelPickKeres k;
    k.KeresettKod = kod.toInt();
    k.TeljesTetelInfo = false;
    return tetelKivalasztas(k).KivalasztottKod;
}

} // namespace items
