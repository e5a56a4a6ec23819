// One workstation of the hand-over print test: runs the hand-over print job
// once the test says "go". Every list it prints is reported on standard
// output as "PRINT <key>"; a print takes the milliseconds of the first
// argument, so that the two workstations' jobs overlap.

#include <chrono>
#include <iostream>
#include <memory>
#include <thread>

#define LUMARO_WORKSTATION_SIDE
#include "data/dm.h"
#include "data/ini_funct_print.h"
#include "data/services.h"
#include "support/workstations.h"

namespace {

class SlowPrinter : public IniFunct::DocumentPrinter {
public:
    explicit SlowPrinter(int ms) : m_ms(ms) {}
    void print(const IniFunct::PrintRequest& request) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(m_ms));
        std::cout << "PRINT " << request.kod << std::endl;
    }

private:
    int m_ms;
};

} // namespace

int main(int argc, char** argv)
{
    return testsupport::runWorkstation(
        argc, argv,
        [](TDM&, const QStringList& args) {
            app::services().printer = std::make_shared<SlowPrinter>(args.value(0).toInt());
            return 0;
        },
        [](TDM& dm, const QStringList&) {
            const int n = dm.dunel_volt_atadasijegyzek_nyomtato_automata();
            std::cout << "DONE " << n << std::endl;
            return 0;
        });
}
