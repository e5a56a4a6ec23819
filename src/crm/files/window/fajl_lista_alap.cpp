/*
 * Shows rows read from the file store in a table and runs the user's actions on the current one.
 * refreshList() is the hub: it asks the derived window for rows through readRows(), fill() puts
 * them into m_rows and the table, and updateActions() sets the buttons from the rights of the
 * current row. Table row i and m_rows[i] must describe the same stored row, since currentRow()
 * goes by index. The derived constructor lays out the table and the actions made here. m_busy is
 * set while a file opens, and open() and remove() then do nothing.
 */
#include "crm/files/window/fajl_lista_alap.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTableWidget>

#include "crm/files/fajl_megnyitas.h"
#include "crm/files/window/fajl_dialogok.h"
#include "crm/files/window/fajl_window_parts.h"
#include "data/dm_fwd.h"
#include "data/ini_funct_settings.h"
#include "data/message_box.h"
#include "data/windows/column_actions.h"
#include "platform/ui/action_boundary.h"

using platform::ui::runAction;

namespace {

// The list's columns: title and the store's sort column.
struct Oszlop {
    const char* cim;
    const char* rendezes;
};
// The array index is the table's column number: the header, headerClicked() and the sort indicator
// follow this order, while fill() writes its cells by fixed numbers 0 to 6, so a moved or added
// entry needs a matching change there.
const Oszlop kOszlopok[] = {{"Fájlnév", "nev"},
                            {"Kiterjesztés", "kiterjesztes"},
                            {"Betöltve", "betoltve"},
                            {"Utoljára módosítva", "modositva"},
                            {"Méret (Byte)", "file_size_byte"},
                            {"Méret (KByte)", "file_size_kb"},
                            {"Leírás", "leiras"}};

// "1 234 567": digits grouped by three with blanks, whatever the locale.
QString grouped(qint64 v)
{
    QString digits = QString::number(v < 0 ? -v : v);
    // Inserts from the right, so the positions still to come stay valid: 1234567 gets a blank at
    // 4, then at 1, giving 1 234 567, and 123456 stops before index 0, so no blank leads. The sign
    // goes on afterwards and is not counted as a digit.
    for (int i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(' '));
    return v < 0 ? QLatin1Char('-') + digits : digits;
}

QString listDateText(const QDateTime& dt)
{
    return dt.isValid() ? dt.toString(QStringLiteral("yyyy.MM.dd. HH:mm")) : QString();
}

} // namespace

FajlListaAlap::FajlListaAlap(TDM& dm, platform::db::Connection& conn, QWidget* parent)
    : LumaroForm(dm, parent), m_conn(conn)
{
    FileDBGrid = new QTableWidget(this);
    FileDBGrid->setObjectName(QStringLiteral("FileDBGrid"));
    FileDBGrid->setColumnCount(int(std::size(kOszlopok)));
    QStringList titles;
    for (const Oszlop& o : kOszlopok) titles << QString::fromUtf8(o.cim);
    FileDBGrid->setHorizontalHeaderLabels(titles);
    FileDBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FileDBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    FileDBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FileDBGrid->verticalHeader()->hide();
    FileDBGrid->horizontalHeader()->setStretchLastSection(true);
    FileDBGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
    AddLayoutGrid(FileDBGrid);

    addWindowAction(Megnyitas, "Megnyitas", QStringLiteral("Megnyitás"));
    addWindowAction(UjFajl, "UjFajl", QStringLiteral("Új fájl betárolása"));
    addWindowAction(Torles, "Torles", QStringLiteral("Törlés"));
    addWindowAction(Masolat, "Masolat", QStringLiteral("Másolat készítés"));
    addWindowAction(Tulajdonsagok, "Tulajdonsagok", QStringLiteral("Tulajdonságok"));
    addWindowAction(OszlopKarbantartas, "OszlopKarbantartas", QStringLiteral("Táblázat oszlopainak karbantartása"));
    addWindowAction(OszlopMentes, "OszlopMentes", QStringLiteral("Táblázat oszlopbeállításainak mentése"));
    addWindowAction(Kilepes, "Kilepes", QStringLiteral("Kilépés"));
    addWindowAction(Segitseg, "Segitseg", QStringLiteral("Segítség"));
    Segitseg->setEnabled(false);
    for (QAction* a : {Megnyitas, UjFajl, Torles, Masolat, OszlopKarbantartas, OszlopMentes, Tulajdonsagok})
        FileDBGrid->addAction(a);

    connect(Megnyitas, &QAction::triggered, this, [this] { runAction([this] { open(); }); });
    connect(UjFajl, &QAction::triggered, this, [this] {
        runAction([this] {
            if (storeNew()) refreshList();
        });
    });
    connect(Torles, &QAction::triggered, this, [this] { runAction([this] { remove(); }); });
    connect(Masolat, &QAction::triggered, this, [this] { runAction([this] { copyOut(); }); });
    connect(Tulajdonsagok, &QAction::triggered, this, [this] { runAction([this] { properties(); }); });
    dmwindows::wireColumnActions(this, OszlopKarbantartas, OszlopMentes, FileDBGrid);
    connect(Kilepes, &QAction::triggered, this, [this] { reject(); });
    // Double-click or Enter on a row.
    connect(FileDBGrid, &QAbstractItemView::activated, this, [this] {
        if (Megnyitas->isEnabled()) Megnyitas->trigger();
    });
    connect(FileDBGrid, &QTableWidget::currentCellChanged, this, [this] { updateActions(); });
    connect(FileDBGrid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { runAction([this, section] { headerClicked(section); }); });
}

std::unique_ptr<crm::FajlTar> FajlListaAlap::tar() const
{
    return std::make_unique<crm::FajlTar>(m_conn, IniFunct::MainTable.UserId,
                                          crm::fajlTarMaxBytes());
}

// The pointer goes into m_rows and dies with the next fill() or FormClose(), so take what is
// needed before a dialog or refresh. The range check covers moments when the table and m_rows
// differ in length.
const crm::FajlSor* FajlListaAlap::currentRow() const
{
    const int r = FileDBGrid->currentRow();
    return r >= 0 && r < int(m_rows.size()) ? &m_rows[size_t(r)] : nullptr;
}

int FajlListaAlap::currentKod() const
{
    const crm::FajlSor* row = currentRow();
    return row ? row->kod : 0;
}

void FajlListaAlap::locate(int kod)
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].kod == kod) {
            FileDBGrid->setCurrentCell(int(i), 0);
            return;
        }
}

void FajlListaAlap::setSort(const QString& column, bool descending)
{
    m_sortColumn = column;
    m_descending = descending;
}

void FajlListaAlap::refreshList()
{
    // Taken before fill() replaces m_rows. The key links the old list to the new one: a row that
    // sorting moved from 2 to 5 is current again at 5.
    const int keep = currentKod();
    fill(readRows(*tar()));
    if (keep) locate(keep);
    if (FileDBGrid->currentRow() < 0 && !m_rows.empty()) FileDBGrid->setCurrentCell(0, 0);
    int section = 0;
    for (size_t i = 0; i < std::size(kOszlopok); ++i)
        if (m_sortColumn == QLatin1String(kOszlopok[i].rendezes)) section = int(i);
    FileDBGrid->horizontalHeader()->setSortIndicatorShown(true);
    FileDBGrid->horizontalHeader()->setSortIndicator(section, m_descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    // Needed although currentCellChanged also calls it: when the current cell keeps its position
    // no signal comes, yet another stored row may now stand there.
    updateActions();
}

void FajlListaAlap::fill(const std::vector<crm::FajlSor>& rows)
{
    // Set before the table changes, because shrinking it can emit currentCellChanged, and
    // updateActions() then looks up its row here.
    m_rows = rows;
    FileDBGrid->clearContents();
    FileDBGrid->setRowCount(int(rows.size()));
    const QIcon folder = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon file = style()->standardIcon(QStyle::SP_FileIcon);
    for (int i = 0; i < int(rows.size()); ++i) {
        const crm::FajlSor& f = rows[size_t(i)];
        auto* name = new QTableWidgetItem(f.nev);
        name->setIcon(f.mappa == 1 ? folder : file);
        FileDBGrid->setItem(i, 0, name);
        FileDBGrid->setItem(i, 1, new QTableWidgetItem(f.kiterjesztes));
        FileDBGrid->setItem(i, 2, new QTableWidgetItem(listDateText(f.betoltve)));
        FileDBGrid->setItem(i, 3, new QTableWidgetItem(listDateText(f.modositva)));
        const bool isFile = f.mappa != 1;
        auto* bytes = new QTableWidgetItem(isFile ? grouped(f.file_size_byte) + QStringLiteral(" Byte") : QString());
        bytes->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        FileDBGrid->setItem(i, 4, bytes);
        // Whole kilobytes, rounded down: 1023 bytes show as 0 KByte and 2500 as 2 KByte.
        auto* kb = new QTableWidgetItem(isFile ? grouped(f.file_size_byte / 1024) + QStringLiteral(" KByte") : QString());
        kb->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        FileDBGrid->setItem(i, 5, kb);
        FileDBGrid->setItem(i, 6, new QTableWidgetItem(f.leiras));
    }
}

void FajlListaAlap::headerClicked(int section)
{
    if (section < 0 || section >= int(std::size(kOszlopok))) return;
    const QString column = QString::fromLatin1(kOszlopok[section].rendezes);
    // With nev ascending, a click on Fájlnév turns it to descending; a click on Leírás then sorts
    // leiras ascending, as a newly chosen column starts that way.
    if (column == m_sortColumn) m_descending = !m_descending;
    else m_descending = false;
    m_sortColumn = column;
    refreshList();
}

void FajlListaAlap::updateActions()
{
    const crm::FajlSor* row = currentRow();
    const auto j = row ? crm::FajlTar::rights(*row, IniFunct::MainTable.UserId) : crm::FajlJogok{};
    // Nothing else starts while an opened file's program runs.
    Megnyitas->setEnabled(!m_busy && row && j.olvasas);
    Masolat->setEnabled(!m_busy && row && j.olvasas && row->mappa != 1);
    Torles->setEnabled(!m_busy && row && j.torles);
    Tulajdonsagok->setEnabled(!m_busy && row);
    if (m_busy) UjFajl->setEnabled(false);
}

void FajlListaAlap::open()
{
    const crm::FajlSor* row = currentRow();
    if (!row || m_busy) return;
    if (row->mappa == 1) {
        openFolder(row->kod);
        return;
    }
    const int kod = row->kod;
    m_busy = true;
    updateActions();
    crm::MegnyitasEredmeny e;
    {
        // Clears m_busy also when megnyitas() throws; otherwise the row actions would stay off.
        // Being declared before the store, it runs after the store is gone, and the block ends
        // before the messages below appear.
        struct Done {
            FajlListaAlap* w;
            ~Done()
            {
                w->m_busy = false;
                w->updateActions();
            }
        } done{this};
        auto store = tar();
        e = crm::megnyitas(*store, kod);
    }
    if (e.kimenet == crm::MegnyitasEredmeny::Hiba) {
        IniFunct::ShowBox(e.uzenet, IniFunct::DialogCaption());
    } else if (e.kimenet == crm::MegnyitasEredmeny::Elutasitva) {
        // The edit is not lost: the user may keep it as a file of their own.
        const auto answer = IniFunct::ShowBox(e.uzenet + QStringLiteral("\n\nElmenti a módosított fájlt másolatként?"),
                                              IniFunct::DialogCaption(),
                                              platform::ui::DialogButton::Yes | platform::ui::DialogButton::No);
        if (answer == platform::ui::DialogButton::Yes) {
            Tfile_masolat_keszitesForm copy(formDataModule(), m_conn, this);
            copy.Kod = kod;
            copy.Tartalom = e.tartalom;
            // The flag, not the length of Tartalom, says that content is given, so an edit down to
            // zero bytes can be told from none.
            copy.VanTartalom = true;
            copy.JavasoltNev = e.fajlnev;
            copy.exec();
        }
    }
    refreshList();
}

void FajlListaAlap::remove()
{
    const crm::FajlSor* row = currentRow();
    if (!row || m_busy) return;
    // A copy, as the questions below run an event loop and row points into m_rows.
    const crm::FajlSor target = *row;
    const bool folder = target.mappa == 1;
    const QString caption = QStringLiteral("Figyelmeztetés az adatok végeleges törlésére");
    using platform::ui::DialogButton;
    if (IniFunct::ShowBox(QStringLiteral("Biztos benne, hogy törölni akarja a kijelölt ")
                              + (folder ? QStringLiteral("mappát") : QStringLiteral("fájlt")) + QLatin1Char('?'),
                          caption, DialogButton::Yes | DialogButton::No)
        != DialogButton::Yes)
        return;
    auto store = tar();
    // The second question comes for a folder with children: a file or an empty folder is deleted
    // after one yes, a full one after two, and a no at either leaves the store untouched.
    if (folder && store->childCount(target.kod) > 0
        && IniFunct::ShowBox(QStringLiteral("A mappa teljes tartalmát is törölni fogja! Folytatja a törlést?"), caption,
                             DialogButton::Yes | DialogButton::No)
            != DialogButton::Yes)
        return;
    {
        crm::FajlWaitCursor wait;
        store->remove(target.kod);
    }
    // Comes before the refresh, since the store window rebuilds its tree here and the list read
    // next depends on the folder left selected there.
    afterDelete(folder);
    refreshList();
}

void FajlListaAlap::copyOut()
{
    const int kod = currentKod();
    if (!kod) return;
    Tfile_masolat_keszitesForm copy(formDataModule(), m_conn, this);
    copy.Kod = kod;
    copy.exec();
}

// Serves both the current row and the folder chosen in the tree; the caller refreshes what it
// shows when true comes back. Key 0, the value for no selection, ends it without a dialog.
bool FajlListaAlap::showProperties(int kod)
{
    if (!kod) return false;
    Tfile_Tar_tulajdonsagokForm p(formDataModule(), m_conn, this);
    p.Kod = kod;
    return p.exec() == QDialog::Accepted;
}

void FajlListaAlap::properties()
{
    if (showProperties(currentKod())) refreshList();
}

void FajlListaAlap::FormClose()
{
    // Emptied before the table, so a currentCellChanged fired while the rows go finds no row and
    // switches the row actions off.
    m_rows.clear();
    FileDBGrid->setRowCount(0);
}
