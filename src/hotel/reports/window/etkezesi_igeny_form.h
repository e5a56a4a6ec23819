#pragma once

// "Étkezési igény lista": the period and the meal list's preview, a group
// per day and inside it per meal kind with the partners' portions and the
// kind's total for the day.

#include <functional>
#include <memory>
#include <vector>

#include "hotel/reports/etkezesi_igeny.h"
#include "hotel/reports/window/idoszak_lista_form.h"

class QAction;
class QDateEdit;

namespace platform::report {
class Report;
class MemoryDataSource;
} // namespace platform::report

namespace hotel {

// The meal list as an A4 portrait report over its rows.
struct EtkezesiIgenyRiport {
    EtkezesiIgenyRiport();
    EtkezesiIgenyRiport(EtkezesiIgenyRiport&&) noexcept;
    ~EtkezesiIgenyRiport();
    std::unique_ptr<platform::report::MemoryDataSource> adat;
    std::unique_ptr<platform::report::Report> report;
};
EtkezesiIgenyRiport etkezesiIgenyRiport(TDM& dm, const std::vector<EtkezesiIgenySor>& sorok, const QDate& datum1,
                                        const QDate& datum2);

} // namespace hotel

class TEGYEDI_57_etkezesi_igeny_listaForm : public HotelIdoszakListaForm {
    Q_OBJECT
public:
    explicit TEGYEDI_57_etkezesi_igeny_listaForm(TDM& dm, QWidget* parent = nullptr);

    // Shows the report; unset: its preview, modally.
    std::function<void(platform::report::Report&)> elonezetMutat;
    void ElonezetExecute();

protected:
    void FormShow() override;
};
