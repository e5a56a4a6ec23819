#include "items/tetel_form_valaszto.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

#include "items/rules/item_reads.h"
#include "items/tetel_alrekord_fulek.h"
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

    // The sales unit is a package here, and the warranty sits on the data tab.
    auto* egyeb = qobject_cast<QFormLayout*>(TabSheet_egyeb->layout());
    if (auto* ertEgyseg = TabSheet_egyeb->findChild<QLineEdit*>(QStringLiteral("DBEdit_min_ert_egyseg")); egyeb && ertEgyseg)
        if (auto* felirat = qobject_cast<QLabel*>(egyeb->labelForField(ertEgyseg)))
            felirat->setText(QStringLiteral("Értékesítési egységcsomag:"));
    auto* garancia = TabSheet_egyeb->findChild<QLineEdit*>(QStringLiteral("DBEdit_garancia"));
    auto* adatokLayout = qobject_cast<QFormLayout*>(TabSheet_adatok->layout());
    if (egyeb && garancia && adatokLayout) {
        const QFormLayout::TakeRowResult sor = egyeb->takeRow(garancia);
        QWidget* felirat = sor.labelItem ? sor.labelItem->widget() : nullptr;
        delete sor.labelItem;
        delete sor.fieldItem;
        garancia->setParent(TabSheet_adatok);
        if (felirat) {
            felirat->setParent(TabSheet_adatok);
            adatokLayout->addRow(felirat, garancia);
        } else {
            adatokLayout->addRow(garancia);
        }
    }

    // No reverse-charge key here: its row goes, and with it the colouring
    // that follows the row.
    masodikWebboltDobozok = false;
    if (auto* forditott = TabSheet_egyeb->findChild<QPushButton*>(QStringLiteral("Button_forditottado_kulcs"))) {
        disconnect(&t.TetelZQuery(), nullptr, forditott, nullptr);
        if (auto* kulcs = TabSheet_egyeb->findChild<QLineEdit*>(QStringLiteral("DBEdit_forditottado_kulcs")); egyeb && kulcs)
            for (int sor = 0; sor < egyeb->rowCount(); ++sor) {
                QLayoutItem* mezo = egyeb->itemAt(sor, QFormLayout::FieldRole);
                if (mezo && mezo->layout() && mezo->layout()->indexOf(kulcs) >= 0) {
                    egyeb->setRowVisible(sor, false);
                    break;
                }
            }
    }
    // Its own links cannot choose an item: that would open this window
    // again from inside itself.
    Alrekordok->alrekord(AlrekordFajta::Kapcsolt).kapcsoltValaszthato = false;
    // Nor the warehouse tool's test window.
    PopupMenu->removeAction(Atrako);
    Atrako->setVisible(false);
    Atrako->setEnabled(false);

    // The note and the web text are kept in Hungarian only here.
    for (QToolButton* b : {SpeedButton_megjegyzes, SpeedButton_leiras}) {
        b->setEnabled(false);
        b->hide();
    }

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
    DBComboBox_csomagolasi_egyseg->addItems(items::csomagolasiEgysegek(m_dm));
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
