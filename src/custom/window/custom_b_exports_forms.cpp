/*
 * Builds three export windows and runs their exports straight from the button handlers. Each
 * constructor lays out its controls with the cb and analyses helpers and ends with FormCreate;
 * FormShow then sets the default period, warehouse list, target folder or starting text. A handler
 * reads the controls, passes the values with m_conn to an exporter or analyser, and hands the
 * result to the clipboard, the target folder or a mail. The controls get the window as parent, so
 * Qt deletes them with it, while the connection is only borrowed and must outlive the window.
 */
#include "custom/window/custom_b_exports_forms.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "analyses/kod_nevek.h"
#include "analyses/window/ablak_reszek.h"
#include "analyses/window/kereso_mezok.h"
#include "custom/analysers/eladas_elemzo.h"
#include "custom/analysers/havi_statisztika.h"
#include "custom/exports/arjegy_dbf.h"
#include "custom/exports/felvasarlasi_jegy.h"
#include "custom/window/custom_b_reszek.h"
#include "data/ini_funct_dates.h"
#include "data/ini_funct_settings.h"
#include "data/windows/ini_funct_widgets.h"
#include "platform/core/user_error.h"
#include "platform/ui/action_boundary.h"
#include "platform/ui/dialog_service.h"
#include "platform/widgets/file_dialogs.h"

namespace custom {

namespace {

// The ticket table as the clipboard export copies it.
class JegyExportRows : public IniFunct::ExportRows {
public:
    // Keeps a reference, not a copy, so the table must outlive this object. NyomtatasExecute meets
    // this by building the table as a local and passing a temporary of this class to the export
    // call.
    explicit JegyExportRows(const JegyTabla& t) : m_t(t) {}
    int columnCount() const override { return int(m_t.cimek.size()); }
    QString columnLabel(int column) const override { return m_t.cimek.value(column); }
    bool isTextColumn(int column) const override { return m_t.szovegOszlop.value(column); }
    int rowCount() const override { return int(m_t.sorok.size()); }
    // The row is not range checked here, so callers must stay below rowCount(); a column past the
    // end of a row gives an empty text through value().
    QString text(int row, int column) const override { return m_t.sorok[size_t(row)].value(column); }

private:
    const JegyTabla& m_t;
};

// The ticket export's progress bar and row label.
class JegyProgress : public IniFunct::ExportProgress {
public:
    JegyProgress(QProgressBar* bar, QLabel* label) : m_bar(bar), m_label(label) {}
    void start(const QString&, int rowCount) override
    {
        // The range goes first so that the value 0 falls inside it. A table without rows gives the
        // range 0 to 0, which Qt shows as a busy bar.
        m_bar->setRange(0, rowCount);
        m_bar->setValue(0);
    }
    void step(int row) override
    {
        m_bar->setValue(row);
        m_label->setText(QString::number(row));
    }
    // Nothing to do at the end: the bar keeps its last value, and NyomtatasExecute clears the
    // label itself.
    void finish() override {}

private:
    QProgressBar* m_bar;
    QLabel* m_label;
};

} // namespace

// ---------------------------------------------------------------- purchase tickets

TEGYEDI_71_felvasarloi_jegy_exporterForm::TEGYEDI_71_felvasarloi_jegy_exporterForm(TDM& dm, platform::db::Connection& conn,
                                                                                   QWidget* parent)
    : LumaroForm(dm, parent)
    , m_conn(conn)
{
    // Must come before any control is placed, because it creates the window's main column that the
    // rows below are added to.
    auto* outer = cbAblak(this, QStringLiteral("EGYEDI_71_felvasarloi_jegy_exporterForm"),
                          QStringLiteral("Felvásárlási jegyek exportalás (Sopar Kft.)"));
    auto* sor = new QHBoxLayout;
    outer->addLayout(sor);
    auto* bal = new QVBoxLayout;
    sor->addLayout(bal);
    // Fills both date members by reference; FormShow and NyomtatasExecute use them without a null
    // check.
    cbIdoszak(this, bal, QStringLiteral("Kelte:"), DateTimePicker1, DateTimePicker2);
    CheckBox_headinsert = new QCheckBox(QStringLiteral("Fejrész beillesztése"), this);
    CheckBox_headinsert->setObjectName(QStringLiteral("CheckBox_headinsert"));
    CheckBox_headinsert->setChecked(true);
    bal->addWidget(CheckBox_headinsert);
    ProgressBar_odt = new QProgressBar(this);
    ProgressBar_odt->setObjectName(QStringLiteral("ProgressBar_odt"));
    bal->addWidget(ProgressBar_odt);
    Label_sorszam = new QLabel(this);
    Label_sorszam->setObjectName(QStringLiteral("Label_sorszam"));
    bal->addWidget(Label_sorszam);
    bal->addStretch();
    CheckListBox_raktar_kod = analyses::addCheckList(this, sor, QStringLiteral(" Raktárak "), QStringLiteral("CheckListBox_raktar_kod"));
    // The action members are null until these two calls have set them, so the button row, which is
    // handed their current values, has to come after.
    analyses::ablakAkcio(this, Nyomtatas, "Nyomtatas", QStringLiteral("Exportálás a vágólapra"), [this] { NyomtatasExecute(); });
    analyses::segitsegKilepes(this, Segitseg, Kilepes, 0);
    analyses::addGombsor(this, outer, {Nyomtatas, Segitseg, Kilepes});
    resize(770, 225);
    FormCreate();
}

TEGYEDI_71_felvasarloi_jegy_exporterForm::~TEGYEDI_71_felvasarloi_jegy_exporterForm() = default;

void TEGYEDI_71_felvasarloi_jegy_exporterForm::FormShow()
{
    // Each call puts the period back to the whole current year, so a period picked earlier is not
    // kept.
    cbEgeszEv(DateTimePicker1, DateTimePicker2);
    // The rows kept here and the list box are filled together and matched against each other in
    // raktarak(), so neither may be refilled alone.
    m_raktarak = analyses::raktarakFeltolt(m_conn, CheckListBox_raktar_kod, nullptr);
}

// Takes the rows whose box is ticked at this moment and collects their codes. With the warehouses
// of codes 3 and 7 ticked the result is {3, 7}; with nothing ticked it is empty, which the export
// treats as a missing choice.
QList<int> TEGYEDI_71_felvasarloi_jegy_exporterForm::raktarak() const
{
    QList<int> out;
    for (const analyses::JeloltSor& r : cbJeloltRaktarak(m_raktarak, CheckListBox_raktar_kod)) out << r.kod;
    return out;
}

void TEGYEDI_71_felvasarloi_jegy_exporterForm::NyomtatasExecute()
{
    const QList<int> r = raktarak();
    // Without a warehouse the export stops before the database is read, and the focus goes to the
    // list so that the user can tick one.
    if (r.isEmpty()) {
        cbRaktarKell(formDataModule(), CheckListBox_raktar_kod);
        return;
    }
    // The whole table is in memory before the copying starts. It has to live until the export call
    // returns, since the export rows only refer to it.
    const JegyTabla t = FelvasarlasiJegyExport(m_conn).build(DateTimePicker1->date(), DateTimePicker2->date(), r);
    {
        JegyProgress progress(ProgressBar_odt, Label_sorszam);
        IniFunct::ExportQueryToClipboard(JegyExportRows(t), CheckBox_headinsert->isChecked(), QString(), &progress);
    }
    // Removes the last row number that the progress steps wrote; the bar is left as it stands.
    Label_sorszam->clear();
    platform::ui::showMessage(jegyExportKesz());
}

// ---------------------------------------------------------------- price list

Ttoviksarlen_fajl_exportForm::Ttoviksarlen_fajl_exportForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_conn(conn)
{
    // The last argument keeps this window above the others.
    auto* outer = cbAblak(this, QStringLiteral("toviksarlen_fajl_exportForm"), QStringLiteral("Tovik Sarlen fájl készítés"), true);
    auto* sor = new QHBoxLayout;
    outer->addLayout(sor);
    sor->addWidget(new QLabel(QStringLiteral("Célkönyvtár:"), this));
    DirectoryEdit_Mini_Fajl = new QLineEdit(this);
    DirectoryEdit_Mini_Fajl->setObjectName(QStringLiteral("DirectoryEdit_Mini_Fajl"));
    sor->addWidget(DirectoryEdit_Mini_Fajl, 1);
    KonyvtarValaszto = new QPushButton(QStringLiteral("..."), this);
    KonyvtarValaszto->setObjectName(QStringLiteral("KonyvtarValaszto"));
    sor->addWidget(KonyvtarValaszto);
    connect(KonyvtarValaszto, &QPushButton::clicked, this, platform::ui::guarded([this] {
        const QString f = platform::ui::existingDirectory(this, QStringLiteral("Tovik Sarlen"), QStringLiteral("Célkönyvtár:"));
        // An empty answer leaves the folder already in the box untouched.
        if (!f.isEmpty()) DirectoryEdit_Mini_Fajl->setText(f);
    }));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setPlainText(arjegyInformacio().join(u'\n'));
    outer->addWidget(Memo1, 1);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // Hidden until StartExecute shows it for the length of a run.
    ProgressBar1->hide();
    outer->addWidget(ProgressBar1);
    analyses::ablakAkcio(this, Start, "Start", QStringLiteral("Fájl elkészítése"), [this] { StartExecute(); });
    analyses::segitsegKilepes(this, Segitseg, Kilepes, 426);
    analyses::addGombsor(this, outer, {Start, Segitseg, Kilepes});
    resize(520, 300);
    FormCreate();
}

// Each call replaces the folder in the box with the data folder, including one chosen earlier.
void Ttoviksarlen_fajl_exportForm::FormShow() { DirectoryEdit_Mini_Fajl->setText(IniFunct::DataDir()); }

void Ttoviksarlen_fajl_exportForm::StartExecute()
{
    // With all three actions off, a second run cannot be started, nor the window left through
    // Kilepes, while the export works.
    for (QAction* a : {Start, Segitseg, Kilepes}) a->setEnabled(false);
    ProgressBar1->show();
    // Undoes the lines above when the method is left, also by an exception from run(), so a failed
    // export cannot leave the actions off or the bar showing.
    struct Vissza {
        Ttoviksarlen_fajl_exportForm* f;
        ~Vissza()
        {
            for (QAction* a : {f->Start, f->Segitseg, f->Kilepes}) a->setEnabled(true);
            f->ProgressBar1->hide();
        }
    } vissza{this};
    // The row count is known only inside run(), so the callback sets the range again at each
    // report. A report of 50 out of 200 puts the bar at a quarter.
    ArjegyExport(m_conn).run(DirectoryEdit_Mini_Fajl->text().trimmed(), QDate::currentDate(), [this](int pos, int count) {
        ProgressBar1->setRange(0, count);
        ProgressBar1->setValue(pos);
    });
}

// ---------------------------------------------------------------- monthly statistics

T_68_adatok_kuldese_sorvaneForm::T_68_adatok_kuldese_sorvaneForm(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : LumaroForm(dm, parent)
    , m_conn(conn)
{
    auto* outer = cbAblak(this, QStringLiteral("_68_adatok_kuldese_sorvaneForm"), haviStatisztikaCim(), true);
    auto* sor = new QHBoxLayout;
    outer->addLayout(sor);
    sor->addWidget(new QLabel(QStringLiteral("Időszak:"), this));
    // The boxes are made one by one because cbIdoszak would name them DateTimePicker1 and
    // DateTimePicker2.
    DateEdit1 = cbDatum(this, sor, "DateEdit1");
    DateEdit2 = cbDatum(this, sor, "DateEdit2");
    sor->addStretch();
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    outer->addWidget(Memo1, 1);
    BitBtn1 = new QPushButton(haviGombFelirat(), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    outer->addWidget(BitBtn1);
    connect(BitBtn1, &QPushButton::clicked, this, platform::ui::guarded([this] { BitBtn1Click(); }));
    resize(600, 420);
    FormCreate();
}

void T_68_adatok_kuldese_sorvaneForm::FormShow()
{
    // The default period is derived from today's date by haviIdoszak, and the memo goes back to
    // its starting text, replacing the lines of an earlier run.
    const HaviIdoszak p = haviIdoszak(QDate::currentDate());
    DateEdit1->setDate(p.tol);
    DateEdit2->setDate(p.ig);
    Memo1->setPlainText(haviKezdoSzoveg().join(u'\n'));
}

// Collects the statistics for the two dates, shows them and then mails them. If collecting throws,
// the memo keeps its old text and no mail is started.
void T_68_adatok_kuldese_sorvaneForm::BitBtn1Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QStringList sorok;
    {
        // Qt stacks override cursors, so each set needs one restore. The destructor does it at the
        // end of this block, also on an exception, and so before the mail step begins.
        struct Kurzor {
            ~Kurzor() { QApplication::restoreOverrideCursor(); }
        } kurzor;
        sorok = HaviStatisztika(m_conn).szoveg({DateEdit1->date(), DateEdit2->date()});
    }
    Memo1->setPlainText(sorok.join(u'\n'));
    // The mail is made from the collected lines themselves, not read back from the memo.
    haviLevelKuldes(m_conn, sorok);
}

} // namespace custom
