/*
 * Shows the value of a stock at a chosen date and exports its item list to a spreadsheet. The two
 * date fields are the input of both buttons, and the calculation itself lies in LeltarErtekeles:
 * one click fetches the totals into four labels, the other fetches the list, asks for a file name
 * and writes it. The two clicks share no result, so the export works without the totals having
 * been asked for.
 */
#include "planning/stocktaking/window/leltar_dunelvolt_form.h"

#include <QtCore/QDate>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

#include "data/dm_fwd.h"
#include "data/windows/date_field.h"
#include "planning/stocktaking/leltar_ertekeles.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/file_dialogs.h"

using platform::Decimal;

namespace planning::stocktaking {

namespace {

// Swaps the decimal point for a comma, so 1234.50 is shown as 1234,50.
QString money(const Decimal& d) { return d.toString(2).replace(u'.', u','); }

} // namespace

// Keeps conn as a reference, so the connection has to outlive the window.
Tleltar_dunelvoltForm::Tleltar_dunelvoltForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_dm(dm)
    , m_conn(conn)
{
    setObjectName(QStringLiteral("leltar_dunelvoltForm"));
    setWindowTitle(QStringLiteral("leltar_dunelvoltForm"));
    const QString hint = QStringLiteral(
        "A megadott időszakban egyetlen egyszer sem mozgott\r\ntételek jeleníthetők meg a listázóval. Tehát azokat a\r\n"
        "tételeket mutatja ki ez a listázó, amelyek a megadott időszakban\r\nnem lettek bevételezve és eladva sem, továbbá "
        "van készletük.");
    auto* g = new QGridLayout(this);
    DateEdit_datum = dmwindows::dateField(this, QStringLiteral("DateEdit_datum"));
    DateEdit_hatar = dmwindows::dateField(this, QStringLiteral("DateEdit_hatar"));
    for (QDateEdit* d : {DateEdit_datum, DateEdit_hatar}) d->setToolTip(hint);
    g->addWidget(new QLabel(QStringLiteral("Készlet időpontja:"), this), 0, 0);
    g->addWidget(DateEdit_datum, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Elfakvő dátum határ:"), this), 1, 0);
    g->addWidget(DateEdit_hatar, 1, 1);
    Button_osszegek = new QPushButton(QStringLiteral("Összegek (1.)"), this);
    Button_osszegek->setObjectName(QStringLiteral("Button_osszegek"));
    Button_export = new QPushButton(QStringLiteral("Lista export (2.)"), this);
    Button_export->setObjectName(QStringLiteral("Button_export"));
    g->addWidget(Button_osszegek, 2, 0);
    g->addWidget(Button_export, 2, 1);
    const QStringList titles{QStringLiteral("tetelszám"), QStringLiteral("keszlet_ertek"), QStringLiteral("keszlet_ertek_fifo"),
                             QStringLiteral("keszlet_ertek_utolsobesz")};
    // Runs parallel to titles, and the addresses let the loop fill the members themselves. Rows 3
    // to 6 of the grid are used up this way, so another total also means moving the progress bar
    // from row 7.
    QLabel** values[] = {&Label_tetelszam, &Label_ertek, &Label_fifo, &Label_utolsobesz};
    for (int i = 0; i < 4; ++i) {
        g->addWidget(new QLabel(titles[i], this), 3 + i, 0);
        *values[i] = new QLabel(this);
        (*values[i])->setObjectName(QStringLiteral("Label_") + titles[i]);
        g->addWidget(*values[i], 3 + i, 1);
    }
    ProgressBar1 = new QProgressBar(this);
    g->addWidget(ProgressBar1, 7, 0, 1, 2);
    // Only a default: whoever creates the window may put another function here before the export
    // is clicked.
    fileChooser = [this] {
        return platform::ui::saveFileName(this, QStringLiteral("Lista export"), QStringLiteral("Lista export"),
                                          QStringLiteral("Excel munkafüzet (*.xlsx)"));
    };
    connect(Button_osszegek, &QPushButton::clicked, this, &Tleltar_dunelvoltForm::OsszegekClick);
    connect(Button_export, &QPushButton::clicked, this, &Tleltar_dunelvoltForm::ExportClick);
    // Comes last, when the widgets and connections are in place.
    FormCreate();
}

// Both default dates come from one reading of today, so they cannot fall on different sides of
// midnight. The labels are emptied because totals from an earlier showing would not belong to the
// new dates.
void Tleltar_dunelvoltForm::FormShow()
{
    const QDate ma = QDate::currentDate();
    DateEdit_datum->setDate(LeltarErtekeles::alapDatum(ma));
    DateEdit_hatar->setDate(LeltarErtekeles::alapHatar(ma));
    for (QLabel* l : {Label_tetelszam, Label_ertek, Label_fifo, Label_utolsobesz}) l->clear();
    ProgressBar1->reset();
}

// The dates are read at the click. Changing them afterwards leaves the old totals standing until
// the next click.
void Tleltar_dunelvoltForm::OsszegekClick()
{
    const ErtekelesOsszeg o
        = LeltarErtekeles::osszegek(m_conn, DateEdit_datum->date(), DateEdit_hatar->date());
    Label_tetelszam->setText(QString::number(o.tetel));
    Label_ertek->setText(money(o.keszletErtek));
    Label_fifo->setText(money(o.keszletErtekFifo));
    Label_utolsobesz->setText(money(o.keszletErtekUtolsoBesz));
}

// The list is read before the file name is asked for, so it holds the state at the click, however
// long the dialog stays open.
void Tleltar_dunelvoltForm::ExportClick()
{
    const QList<ErtekelesSor> sorok
        = LeltarErtekeles::lista(m_conn, DateEdit_datum->date(), DateEdit_hatar->date());
    // An unset chooser is treated like a cancelled dialog: nothing is written.
    QString path = fileChooser ? fileChooser() : QString();
    if (path.isEmpty()) return;
    // "lista" becomes "lista.xlsx", while "LISTA.XLSX" stays as typed.
    if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) path += QStringLiteral(".xlsx");
    // The maximum has to be set first, since a progress bar ignores a value outside its range: 250
    // would have no effect while the maximum is still 100.
    ProgressBar1->setMaximum(int(sorok.size()));
    ProgressBar1->setValue(int(sorok.size()));
    QString error;
    if (!LeltarErtekeles::export_(sorok, path, &error)) {
        platform::ui::showError(error);
        return;
    }
    platform::ui::showMessage(QStringLiteral("A lista exportálása elkészült: %1 tétel.").arg(sorok.size()));
}

} // namespace planning::stocktaking
