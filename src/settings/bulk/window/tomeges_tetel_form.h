#pragma once

// The bulk item tools' windows: the shared filter panel, the list preview
// and the run frame (confirmation, progress, "Megszakítás"), around the
// rules of settings/bulk; each window adds its own controls on top.

#include <array>
#include <memory>

#include "data/tetel_csoportos_modositas.h"
#include "data/windows/lumaro_form.h"
#include "items/csoportos_modosito_form.h"
#include "settings/bulk/tomeges_futas.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QVBoxLayout;

namespace items {
class SzurtLista;
struct SzurtListaOszlop;
}

namespace bulk {

class TTomegesTetelForm : public LumaroForm {
    Q_OBJECT
public:
    ~TTomegesTetelForm() override;

    // The panel's filters as the controls hold them.
    CsoportosSzurok szurok() const;

    void Elonezet_();
    void Inditas_();
    void Megszakitas_() { Leallitas = true; }

    std::array<int, 6> FajtaSzuroKod{};
    int BeszallitoSzuroKod = 0;
    bool Leallitas = false;

    items::TetelSzuroVezerlok Szurok;

    QAction* Nyomtatas = nullptr;
    QAction* Inditas = nullptr;
    QAction* Megszakitas = nullptr;
    QAction* Segitseg = nullptr;
    QAction* Kilepes = nullptr;

protected:
    struct Profil {
        QString name;       // object name
        QString cim;        // the window's and the report's title
        QString inditasCim; // the start action's caption
        int sugoOldal = 0;
        int riport = 0;     // stored layout number
        bool nevSzurok = true;
        std::vector<std::pair<int, std::pair<QString, QString>>> oszlopok; // tag, caption, field (6-8 added)
    };
    TTomegesTetelForm(TDM& dm, const Profil& profil, QWidget* parent);
    TDM& m_dm;
    QVBoxLayout* sajatPanel() { return m_sajatPanel; }

    // The tool's part: the input check before the preview and before a run
    // (`futas`; throws platform::UserError), the
    // list's statement, its own filter parts, the question, the waiting
    // text, and the run itself.
    virtual void ellenoriz(bool futas) {}
    virtual QString listaSql(QVariantList& params) = 0;
    virtual QStringList szuroReszek(const QStringList& tipus, const QStringList& akcios, const QStringList& engkot) = 0;
    virtual QString kerdes() const = 0;
    virtual QString folyamatFejlec() const = 0;
    // Asked before the run, after the confirmation; false ends the run.
    virtual bool futhat() { return true; }
    virtual Futas futtat(const std::function<bool(int, int)>& halad) = 0;
    virtual void futasUtan() {}

    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QList<QWidget*> m_zarolt;

private:
    void befejez();
    void beszallitoValasztas();
    void fajtaValasztas();

    Profil m_profil;
    std::unique_ptr<items::SzurtLista> m_lista;
    QVBoxLayout* m_sajatPanel = nullptr;
    QString m_sor2Cim, m_sor3Cim, m_sor4Cim;
    bool m_dbCimke = false;
    bool m_inditasVolt = true;
};

} // namespace bulk
