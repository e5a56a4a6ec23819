#pragma once

#include <QtCore/QHash>
#include <QtCore/QVariantMap>

#include "data/windows/lumaro_form.h"

class QComboBox;
class QLabel;
class QListWidget;
class QTableWidget;
class QTabWidget;
class TDM;

// "Felhasználónkénti működési beállítások": one user's row of the per-user
// settings, his master-table rights and, when the global switches ask for
// them, his allowed movement types and warehouses (these two are written at
// once). Every write is an administrator's.
class TAlap_mukodesiForm : public LumaroForm {
    Q_OBJECT
public:
    explicit TAlap_mukodesiForm(TDM& dm, QWidget* parent = nullptr);

    void BetoltesExecute();
    void MentesExecute();
    void VisszavonasExecute();
    // The rights buttons: every right on (1), off (0), or swapped.
    void JogokBeallitasa(int mod);

    QWidget* control(const QString& column) const { return m_controls.value(column); }
    QLabel* nameOf(const QString& column) const { return m_names.value(column); }
    bool isChanged() const { return m_changed; }
    QString loadedUser() const { return m_userId; }

    QComboBox* RxLookupEditUserId = nullptr;
    QLabel* FejLabel = nullptr;
    QTabWidget* PageControl = nullptr;
    QTableWidget* TorzsJogGrid = nullptr;
    QListWidget* MozgasnemEngedelyezett = nullptr;
    QListWidget* MozgasnemEngedelyezheto = nullptr;
    QListWidget* RaktarEngedelyezett = nullptr;
    QListWidget* RaktarEngedelyezheto = nullptr;
    QAction* Mentes = nullptr;
    QAction* Visszavonas = nullptr;
    QAction* Kilepes = nullptr;
    QAction* Betoltes = nullptr;

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildPage(QWidget* page, int index);
    void showRow();
    void collect();
    void showName(const QString& column);
    void setChanged(bool on);
    void reloadPermissions();
    // Allows/withdraws in the movement-type (`raktar` false) or warehouse list.
    void permission(bool raktar, bool all, bool allow);
    int userKod() const;

    TDM& m_dm;
    QHash<QString, QWidget*> m_controls;
    QHash<QString, QLabel*> m_names; // the name beside each code column
    QVariantMap m_row;
    QString m_userId;
    bool m_loading = false;
    bool m_changed = false;
};
