/*
 * Asks which parts of a quote to print and hands the answer back as one ArajanlatOpciok. Valasztas
 * drives a round: exec shows the window, showEvent applies the user's look and ticks the boxes,
 * and OK or Cancel ends the loop. On OK, Opciok copies the boxes into the result. The choices live
 * only in the boxes, so they last until the next showing ticks them again.
 */
#include "printing/window/arajanlat_print_dialog_form.h"

#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "data/windows/ini_funct_forms.h"

namespace printing {

Tarajanlat_print_dialogForm::Tarajanlat_print_dialogForm(TDM& dm, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("arajanlat_print_dialogForm"));
    setWindowTitle(QStringLiteral("Árajánlat nyomtató ablak"));
    auto* fo = new QVBoxLayout(this);
    auto* cim = new QLabel(QStringLiteral("Árajánlat nyomtató ablak"), this);
    cim->setObjectName(QStringLiteral("Panel_cim"));
    QFont f = cim->font();
    f.setBold(true);
    cim->setFont(f);
    fo->addWidget(cim);
    auto* csoport = new QGroupBox(QStringLiteral(" Egyéb "), this);
    auto* cs = new QVBoxLayout(csoport);
    // Boxes are stacked in the group in the order of these calls. They start unticked, as a
    // QCheckBox does, so Opciok gives all false until the window has been shown once.
    auto doboz = [this, cs](const char* nev, const QString& felirat) {
        auto* c = new QCheckBox(felirat, this);
        c->setObjectName(QString::fromLatin1(nev));
        cs->addWidget(c);
        return c;
    };
    CheckBox_fedolap = doboz("CheckBox_fedolap", QStringLiteral("Ajánlat fedőlap megjelenítése"));
    CheckBox_osszegek_soronkent =
        doboz("CheckBox_osszegek_soronkent", QStringLiteral("Összegek tételsoronként megjelenítése"));
    CheckBox_reszosszegek = doboz("CheckBox_reszosszegek", QStringLiteral("Részösszegek megjelenítése"));
    CheckBox_szoveges_leiras = doboz("CheckBox_szoveges_leiras", QStringLiteral("Szöveges leírás megjelenítése"));
    fo->addWidget(csoport);

    Listazas = new QAction(QStringLiteral("Rendben"), this);
    Listazas->setObjectName(QStringLiteral("Listazas"));
    Kilepes = new QAction(QStringLiteral("Kilépés"), this);
    Kilepes->setObjectName(QStringLiteral("Kilepes"));
    Segitseg = new QAction(QStringLiteral("Segítség"), this);
    Segitseg->setObjectName(QStringLiteral("Segitseg"));
    Segitseg->setShortcut(QKeySequence(Qt::Key_F1));
    // F1 works only while its action belongs to a widget of the window.
    addAction(Segitseg);
    connect(Listazas, &QAction::triggered, this, &QDialog::accept);
    connect(Kilepes, &QAction::triggered, this, &QDialog::reject);
    // There is no help for this window: the key and the button do nothing.
    auto* gombok = new QHBoxLayout;
    auto gomb = [this, gombok](QAction* a, const char* nev) {
        auto* b = new QPushButton(a->text(), this);
        b->setObjectName(QString::fromLatin1(nev));
        // Push buttons in a QDialog are auto-default from the start; turning that off keeps Enter
        // from acting on them as a default button.
        b->setAutoDefault(false);
        // The click goes through the action, so button and action end in the same accept or
        // reject.
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        gombok->addWidget(b);
        return b;
    };
    ListazasButton = gomb(Listazas, "BitBtn_rendben");
    KilepesButton = gomb(Kilepes, "BitBtn_kilepes");
    SegitsegButton = gomb(Segitseg, "BitBtn_segitseg");
    fo->addLayout(gombok);
}

void Tarajanlat_print_dialogForm::showEvent(QShowEvent* e)
{
    IniFunct::SetFormAppearance(m_dm, this);
    for (QCheckBox* c : {CheckBox_fedolap, CheckBox_osszegek_soronkent, CheckBox_reszosszegek, CheckBox_szoveges_leiras})
        c->setChecked(true);
    QDialog::showEvent(e);
}

ArajanlatOpciok Tarajanlat_print_dialogForm::Opciok() const
{
    ArajanlatOpciok o;
    o.fedolap = CheckBox_fedolap->isChecked();
    o.osszegek_soronkent = CheckBox_osszegek_soronkent->isChecked();
    o.reszosszegek = CheckBox_reszosszegek->isChecked();
    o.szoveges_leiras = CheckBox_szoveges_leiras->isChecked();
    return o;
}

std::optional<ArajanlatOpciok> Tarajanlat_print_dialogForm::Valasztas()
{
    // Escape and the window's close button also count as Cancel. Hiding the window does not run
    // showEvent, so the boxes still hold the user's choice when Opciok reads them.
    if (exec() != QDialog::Accepted) return std::nullopt;
    return Opciok();
}

} // namespace printing
